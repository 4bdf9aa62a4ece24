/*
 * Checks the text of the debug panel, which F2 shows and which is read back after a drawn frame.
 * The panel gathers its lines from the states on the stack, so a level's lines stay there under a
 * pause screen, and a level can append lines of its own.
 */
#include "GameplayFixtures.h"
#include "states/CIngamePauseState.h"

#include <gmock/gmock.h>
#include <IGUIStaticText.h>
#include <ITimer.h>
#include <Keycodes.h>

#include <string>

using testing::HasSubstr;

namespace {

class DebugPanelTest : public test::LevelTest {
protected:
  //! The panel's text after the next frame, once its refresh period has passed.
  std::wstring panelAfterAFrame() {
    irr::ITimer* timer = _device->getTimer();
    // The panel rebuilds its text only once its refresh period has passed, so the clock jumps 1000
    // ms ahead. Otherwise the frame could leave the old text standing.
    timer->setTime(timer->getTime() + 1000);
    test::runFrame(*_engine);
    return _engine->getDebugPanel()->getText();
  }
};

TEST_F(DebugPanelTest, ShowsTheEnemyFleetsBatteriesAlsoUnderThePauseScreen) {
  input().tap(irr::KEY_F2, 0);
  EXPECT_THAT(panelAfterAFrame(), HasSubstr(L"Batteries, enemy fleet: 0\n"));
  fleet().addStaticBattery();
  fleet().addStaticBattery();
  EXPECT_THAT(panelAfterAFrame(), HasSubstr(L"Batteries, enemy fleet: 2\n"));

  _engine->pushState(new CIngamePauseState());
  const std::wstring paused = panelAfterAFrame();
  EXPECT_THAT(paused, HasSubstr(L"Batteries, enemy fleet: 2\n"));
  // A missing stack heading would give npos, the largest value, and fail here. Missing batteries
  // would pass, but the check above rules that out.
  EXPECT_LT(paused.find(L"States, top first:"), paused.find(L"Batteries")) << "after the stack";
}

//! A level with a fleet of its own, as a game's level adds one.
class CTwoFleetLevel : public CDummyPlayState {
public:
  void appendDebugLines(std::wostream& out) const override {
    // The base writes first, which puts the allies' line right after the enemy fleet's.
    CDummyPlayState::appendDebugLines(out);
    out << L"Batteries, allies: 5\n";
  }
};

class OwnFleetPanelTest : public test::GameplayEngineTest {};

TEST_F(OwnFleetPanelTest, ALevelAddsItsOwnFleetsLines) {
  _engine->pushState(new CTwoFleetLevel());
  _engine->processPending();
  test::CUserInput(_device).tap(irr::KEY_F2, 0);
  test::runFrame(*_engine);
  const std::wstring text = _engine->getDebugPanel()->getText();
  EXPECT_THAT(text, HasSubstr(L"Batteries, enemy fleet: 0\nBatteries, allies: 5\n"));
}

} // namespace
