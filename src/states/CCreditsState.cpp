/*
 * Shows a fixed text in one edit box and asks the engine to leave on the first key press. load
 * makes the box and stores it as the main tab; draw and onResume use it without a check, so load
 * has to come first. Leaving is only a request to the engine, and _leaving keeps it to one per
 * load.
 */
#include "states/CCreditsState.h"

#include "CGameEngine.h"
#include "GuiIds.h"
#include "states/MenuLayout.h"

#include <EGUIAlignment.h>
#include <IGUIEnvironment.h>
#include <ISceneManager.h>

const wchar_t* const CCreditsState::Text = L"=== Staff === \n"
                                           L"\n"
                                           L"Project lead (lead coder and chief of the project)\n"
                                           L"Web team (webmaster)\n"
                                           L"Composer (music)\n"
                                           L"Designer (game designer)\n"
                                           L"HUD artist (HUD designer)\n";

CCreditsState::CCreditsState()
    : IGameState("Credits", true, true, false, true, true), _creditsBox(nullptr), _leaving(false) {}

bool CCreditsState::load(irr::scene::ISceneManager* sceneManager) {
  if (!IGameState::load(sceneManager))
    return false;
  // Cleared here as well as in the constructor, so that a state loaded a second time can be left
  // again.
  _leaving = false;
  _creditsBox =
      sceneManager->getGUIEnvironment()->addEditBox(Text, irr::core::recti(200, 0, 500, 300), true, nullptr, -1);
  // The proportional rectangle replaces the pixel one given above, so that the box scales with its
  // parent.
  _creditsBox->setRelativePositionProportional(CentralScreenRect);
  _creditsBox->setTextAlignment(irr::gui::EGUIA_CENTER, irr::gui::EGUIA_CENTER);
  _mainTab = _creditsBox;
  return true;
}

void CCreditsState::unload() { IGameState::unload(); }

void CCreditsState::draw() { _creditsBox->draw(); }

void CCreditsState::update(const irr::u32&) {}

void CCreditsState::onResume() { _creditsBox->setVisible(true); }

void CCreditsState::onPause() {}

bool CCreditsState::OnEvent(const irr::SEvent& event) {
  switch (event.EventType) {
  case irr::EET_KEY_INPUT_EVENT:
    if (event.KeyInput.PressedDown && !_leaving) {
      _leaving = true;
      _engine->popState();
    }
    return false;
  case irr::EET_GUI_EVENT:
    return event.GUIEvent.EventType == irr::gui::EGET_ELEMENT_CLOSED && event.GUIEvent.Caller &&
           event.GUIEvent.Caller->getID() == NGuiId::CreditsClosed;
  default:
    return false;
  }
}
