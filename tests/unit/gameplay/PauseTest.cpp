/*
 * Drives the pause menu with simulated keys and clicks, then checks its layout, its log records
 * and the state left on top. A key or click only requests a state change, which the engine carries
 * out in processPending(), so the tests send input, process, and then look at getTopState().
 * Quitting differs: the engine stops running within the click itself. States are compared by
 * pointer with _pause and _level, which shows that the same object came back and not a new one of
 * the same type.
 */
#include "corvane/logging/ELogLevel.h"
#include "corvane/text/WideText.h"
#include "GameplayFixtures.h"
#include "GuiIds.h"
#include "states/CIngamePauseState.h"
#include "states/CMenuState.h"
#include "states/COptionsState.h"

#include <gmock/gmock.h>
#include <IGUIElement.h>

#include <algorithm>
#include <string>
#include <vector>

using irr::core::recti;
using ::testing::ElementsAre;

namespace {

//! The pause menu over the test level, opened by Escape.
class PauseTest : public test::LevelTest {
protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The tap leaves a request behind; without the processing after it the level would still be on
    // top and the cast below would give null.
    input().tap(irr::KEY_ESCAPE, 0);
    _engine->processPending();
    _pause = dynamic_cast<CIngamePauseState*>(_engine->getTopState());
    ASSERT_NE(_pause, nullptr);
    // Drops the records of opening the menu, so that the tests find just what their own input
    // logs.
    clearLog();
  }

  irr::gui::IGUIElement* element(irr::s32 id) { return _gui->getRootGUIElement()->getElementFromId(id, true); }
  void click(irr::s32 id) { input().clickElement(_gui, id); }

  CIngamePauseState* _pause = nullptr;
};

TEST_F(PauseTest, FourButtonsStandInALeaningColumnOnATabFromTheScreensMiddle) {
  irr::gui::IGUIElement* tab = _pause->getMainTab();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->getType(), irr::gui::EGUIET_TAB);
  EXPECT_EQ(tab->getParent(), _gui->getRootGUIElement());
  EXPECT_EQ(tab->getAbsolutePosition(), recti(409, 307, 1024, 768));
  EXPECT_TRUE(_engine->isCursorVisible());

  // Each row lies 5 to the right of and 42 below the one before, which is the 32 of a button's
  // height and a gap of 10: tops at 0, 42, 84 and 126.
  struct {
    irr::s32 Id;
    recti Rect;
    const wchar_t* Caption;
    const wchar_t* ToolTip;
  } buttons[] = {{71, recti(0, 0, 180, 32), L"Back to game", L"Back to game"},
                 {11, recti(5, 42, 185, 74), L"Options", L"Go to options"},
                 {70, recti(10, 84, 190, 116), L"Abort game", L"Go back to main menu"},
                 {14, recti(15, 126, 195, 158), L"Quit game", L"Exits game"}};
  // Has to stop the test on a wrong count, since the loop below steps the child iterator without
  // looking for the end.
  ASSERT_EQ(tab->getChildren().size(), 4u);
  auto child = tab->getChildren().begin();
  for (const auto& expected : buttons) {
    SCOPED_TRACE(expected.Id);
    irr::gui::IGUIElement* button = *child++;
    EXPECT_EQ(button->getID(), expected.Id) << "in the order of the table";
    EXPECT_EQ(button->getType(), irr::gui::EGUIET_BUTTON);
    EXPECT_EQ(button->getRelativePosition(), expected.Rect);
    // Converting both sides compares the characters; two wchar_t pointers would be compared as
    // addresses.
    EXPECT_EQ(cvn::toUtf8(button->getText()), cvn::toUtf8(expected.Caption));
    EXPECT_EQ(cvn::toUtf8(button->getToolTipText().c_str()), cvn::toUtf8(expected.ToolTip));
  }
}

TEST_F(PauseTest, EscapeReleasedDoesNothingAndPressedGoesBackToTheSameLevel) {
  input().key(irr::KEY_ESCAPE, 0, false);
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), _pause);

  input().key(irr::KEY_ESCAPE, 0, true);
  EXPECT_TRUE(texts().empty()) << "Escape is not taken: " << testing::PrintToString(texts());
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), _level);
  EXPECT_TRUE(logged(cvn::Notice, "Popping state [Pause]"));
  const std::vector<std::string> all = texts();
  // One press must lead to one pop; a second would take the level off the stack too.
  EXPECT_EQ(std::count(all.begin(), all.end(), "Trying to pop state "), 1);
  EXPECT_FALSE(_engine->isCursorVisible());
}

TEST_F(PauseTest, BackToGameReturnsToTheSameLevel) {
  click(NGuiId::PauseBackToGame);
  EXPECT_TRUE(logged(cvn::Notice, "button clicked"));
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), _level);
}

// After the next processing of requests exactly one state is left: popping it
// empties the stack.
TEST_F(PauseTest, AbortGameLeavesOneNewMainMenuAndTheGameRuns) {
  CGameEngine& engine = *_engine;
  click(NGuiId::PauseAbortGame);
  const int clicked = indexOf("button clicked");
  ASSERT_GE(clicked, 0);
  // The search starts at the click's record, and the exit text must directly follow it: with the
  // click at 0 it has to be at 1.
  EXPECT_EQ(indexOf("Exiting game from singleplayer state", clicked), clicked + 1);
  engine.processPending();
  CMenuState* menu = dynamic_cast<CMenuState*>(engine.getTopState());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isLoaded());
  EXPECT_TRUE(engine.isRunning());

  // Clears the log so that the warning checked below can come only from this pop.
  clearLog();
  engine.popState();
  engine.processPending();
  EXPECT_EQ(engine.getTopState(), nullptr);
  EXPECT_TRUE(logged(cvn::Warning, "User asked to leave game")) << "the stack ran empty";
}

TEST_F(PauseTest, QuitGameStopsTheLoop) {
  click(NGuiId::PauseQuitGame);
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("User asked to leave game"));
  EXPECT_LT(indexOf("button clicked"), indexOf("Exiting game from singleplayer state"));
  // No processPending() comes before this, so the click alone must have stopped the engine.
  EXPECT_FALSE(_engine->isRunning());
}

TEST_F(PauseTest, OptionsOpensTheOptionsOverThePause) {
  click(NGuiId::PauseOptions);
  EXPECT_TRUE(logged(cvn::Notice, "button clicked"));
  _engine->processPending();
  ASSERT_NE(dynamic_cast<COptionState*>(_engine->getTopState()), nullptr);
  // The pause state has stayed on the stack underneath, so popping the options uncovers the same
  // object.
  _engine->popState();
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), _pause);
}

TEST_F(PauseTest, ClickingTheTabBesideTheButtonsChangesNothing) {
  test::CUserInput mouse = input();
  // The tab spans 409 to 1024 and 307 to 768, so the point is on it, but the buttons end at 409 +
  // 195 = 604 across and 307 + 158 = 465 down.
  mouse.click(irr::core::position2di(900, 700));
  EXPECT_FALSE(logged(cvn::Notice, "button clicked"));
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), _pause);
}

} // namespace
