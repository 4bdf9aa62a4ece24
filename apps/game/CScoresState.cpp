/*
 * Builds and shows the high-score screen: load() puts a sky behind a panel filled from the score
 * table, draw() renders the scene and then that panel over it, and OnEvent() pops the state at a
 * press.
 */
#include "game/CScoresState.h"

#include "CGameEngine.h"
#include "game/ScoreBook.h"
#include "game/ScoreScreen.h"

#include <IGUIEnvironment.h>
#include <IGUITabControl.h>
#include <ISceneManager.h>

namespace {

const irr::u32 PanelHeight = 420;

} // namespace

// Keeps a reference, not a copy: the score book must outlive the state.
CScoresState::CScoresState(const CScoreBook& scores)
    : IGameState("High scores", true, true, true, false, true), _scores(scores) {}

bool CScoresState::load(irr::scene::ISceneManager* sceneManager) {
  if (!IGameState::load(sceneManager))
    return false;
  _leaving = false;
  scorescreen::addSkyBackdrop(sceneManager);
  irr::gui::IGUIEnvironment* gui = sceneManager->getGUIEnvironment();
  irr::gui::IGUITab* panel = scorescreen::addPanel(gui, PanelHeight);
  const irr::s32 line = scorescreen::lineHeight(gui);
  scorescreen::addLine(gui, panel, 18, L"High scores", scorescreen::Heading);
  const irr::s32 below = scorescreen::addScoreTable(gui, panel, 18 + 2 * line, _scores.table());
  // With a line height of 20 the hint goes to 420 - 18 - 20 = 382; a below of 370 pushes it down
  // to 390.
  scorescreen::addLine(gui, panel, std::max(below + line, static_cast<irr::s32>(PanelHeight) - 18 - line),
                       L"Press any key to go back to the menu", scorescreen::Hint);
  _mainTab = panel;
  return true;
}

void CScoresState::draw() {
  _sceneManager->drawAll();
  _mainTab->draw();
}

bool CScoresState::OnEvent(const irr::SEvent& event) {
  const bool key = event.EventType == irr::EET_KEY_INPUT_EVENT && event.KeyInput.PressedDown;
  const bool click =
      event.EventType == irr::EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == irr::EMIE_LMOUSE_PRESSED_DOWN;
  if (!key && !click)
    return false;
  if (!_leaving) {
    _leaving = true;
    _engine->popState();
  }
  return true;
}
