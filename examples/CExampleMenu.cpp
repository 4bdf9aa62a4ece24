/*
 * Catches a click on the button whose id is MenuPlay, plays the click sound and pushes a new
 * CTurretYard; every other event goes on to CMenuState::OnEvent.
 */
#include "CExampleMenu.h"

#include "audio/SoundNames.h"
#include "CGameEngine.h"
#include "CTurretYard.h"
#include "GuiIds.h"

bool CExampleMenu::OnEvent(const irr::SEvent& event) {
  const bool playClicked = event.EventType == irr::EET_GUI_EVENT &&
                           event.GUIEvent.EventType == irr::gui::EGET_BUTTON_CLICKED && event.GUIEvent.Caller &&
                           event.GUIEvent.Caller->getID() == NGuiId::MenuPlay;
  if (!playClicked)
    return CMenuState::OnEvent(event);
  playEffect(audio::sounds::Click);
  _engine->pushState(new CTurretYard);
  return true;
}
