/*
 * Offers the choices of a paused game as a column of buttons and turns each into a call on the
 * engine. load builds the tab and stores it in _mainTab, which draw uses unchecked, so load has to
 * come first.
 */
#include "states/CIngamePauseState.h"

#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "GuiIds.h"
#include "states/CMenuState.h"
#include "states/MenuLayout.h"

#include <IGUIEnvironment.h>
#include <IGUITabControl.h>
#include <ISceneManager.h>

CIngamePauseState::CIngamePauseState() : IGameState("Pause", true, true, true, false, true) {}

CIngamePauseState::~CIngamePauseState() = default;

bool CIngamePauseState::load(irr::scene::ISceneManager* sceneManager) {
  if (!IGameState::load(sceneManager))
    return false;
  irr::gui::IGUIEnvironment* gui = getGUIEnvironment();
  irr::gui::IGUITab* tab = gui->addTab(irr::core::recti(0, 0, 0, 0), nullptr, -1);
  // The tab starts at 40 percent of its parent's width and height and reaches the far corner: in a
  // parent of 800 x 600 it spans (320, 240) to (800, 600).
  tab->setRelativePositionProportional(irr::core::rectf(0.4f, 0.4f, 1.f, 1.f));

  addButtonColumn(gui, tab,
                  {{NGuiId::PauseBackToGame, L"Back to game", L"Back to game"},
                   {NGuiId::PauseOptions, L"Options", L"Go to options"},
                   {NGuiId::PauseAbortGame, L"Abort game", L"Go back to main menu"},
                   {NGuiId::PauseQuitGame, L"Quit game", L"Exits game"}});

  _mainTab = tab;
  return true;
}

void CIngamePauseState::unload() { IGameState::unload(); }

bool CIngamePauseState::OnEvent(const irr::SEvent& event) {
  if (event.EventType == irr::EET_KEY_INPUT_EVENT) {
    // Only the press counts; acting on the release too would pop a second state.
    if (event.KeyInput.PressedDown && event.KeyInput.Key == irr::KEY_ESCAPE)
      _engine->popState();
    return false;
  }
  // Past this test the event is a button click, for which Irrlicht sets Caller to the button, so
  // the switch below reads its id directly.
  if (event.EventType != irr::EET_GUI_EVENT || event.GUIEvent.EventType != irr::gui::EGET_BUTTON_CLICKED)
    return false;
  cvn::Logger::log(cvn::Notice) << "button clicked";
  switch (event.GUIEvent.Caller->getID()) {
  case NGuiId::PauseBackToGame:
    _engine->popState();
    break;
  case NGuiId::PauseOptions:
    _engine->openOptions();
    break;
  case NGuiId::PauseAbortGame:
    cvn::Logger::log(cvn::Notice) << "Exiting game from singleplayer state";
    // The menu is made anew instead of popping back to an earlier one.
    _engine->resetState(new CMenuState());
    break;
  case NGuiId::PauseQuitGame:
    cvn::Logger::log(cvn::Notice) << "Exiting game from singleplayer state";
    _engine->quit();
    break;
  default:
    break;
  }
  return false;
}

void CIngamePauseState::draw() { _mainTab->draw(); }
