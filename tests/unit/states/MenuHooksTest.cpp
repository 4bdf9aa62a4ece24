// A program taking over the main menu's Play, Scores and craft buttons.
#include "corvane/logging/ELogLevel.h"
#include "corvane/text/WideText.h"
#include "GuiIds.h"
#include "states/CMenuState.h"
#include "support/EngineProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <IGUIButton.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// The hook lambdas capture this fixture, so what a button asks lands in _asked and _chosen, where
// a test reads it back.
class MenuHooksTest : public test::NullEngineTest {
protected:
  void SetUp() override {
    NullEngineTest::SetUp();
    _device->setEventReceiver(&_receiver);
  }
  void TearDown() override {
    // Hooks are set on the class and not on one menu, so they outlast any single menu. The
    // installed lambdas hold this fixture's address; empty hooks take their place before a later
    // test could call into a fixture that is gone.
    CMenuState::setHooks(SMenuHooks());
    NullEngineTest::TearDown();
  }

  //! Hooks that note what they are asked, Play and Scores pushing probes.
  void installNotingHooks() {
    SMenuHooks hooks;
    hooks.Play = [this]() -> IGameState* {
      _asked.push_back("play");
      // The flag is read when the hook runs and not at installation, so a test may still change it
      // afterwards.
      return PlayGivesAState ? new test::CProbeState("Hooked level") : nullptr;
    };
    hooks.Scores = [this]() -> IGameState* {
      _asked.push_back("scores");
      return new test::CProbeState("Hooked scores");
    };
    hooks.ChooseCraft = [this](irr::u32 craft) {
      _asked.push_back("craft " + std::to_string(craft));
      _chosen = craft;
    };
    // Closes the loop with ChooseCraft: a click writes _chosen, and the menu reads it back to
    // decide which button is pressed and what the caption says.
    hooks.ChosenCraft = [this] { return _chosen; };
    CMenuState::setHooks(hooks);
  }

  CMenuState* showMenu() {
    CMenuState* menu = new CMenuState;
    _engine->pushState(menu);
    // The push is applied here; before that the menu is not on the stack and its buttons cannot be
    // found.
    _engine->processPending();
    return menu;
  }

  irr::gui::IGUIElement* element(irr::s32 id) { return _gui->getRootGUIElement()->getElementFromId(id, true); }
  irr::gui::IGUIButton* button(irr::s32 id) { return static_cast<irr::gui::IGUIButton*>(element(id)); }
  // Needs hooks: without them the menu has no caption element and the lookup gives null.
  std::string caption() { return cvn::toUtf8(element(NGuiId::MenuCraftCaption)->getText()); }
  void click(irr::s32 id) { test::CUserInput(_device).clickElement(_gui, id); }
  bool lastClickConsumed() { return _receiver.guiEvents(irr::gui::EGET_BUTTON_CLICKED).back().Consumed; }

  test::CTopStateReceiver _receiver;
  std::vector<std::string> _asked;
  irr::u32 _chosen = 0;
  bool PlayGivesAState = true;
};

TEST_F(MenuHooksTest, WithoutHooksTheCraftButtonsArePlainAndNothingShowsAChoice) {
  showMenu();
  EXPECT_EQ(element(NGuiId::MenuCraftCaption), nullptr);
  EXPECT_FALSE(button(NGuiId::MenuYF19)->isPushButton());
  EXPECT_FALSE(button(NGuiId::MenuYF21)->isPushButton());
  click(NGuiId::MenuYF21);
  EXPECT_FALSE(button(NGuiId::MenuYF21)->isPressed());
}

TEST_F(MenuHooksTest, PlayAndScoresPushWhatTheHooksMake) {
  installNotingHooks();
  CMenuState* menu = showMenu();

  click(NGuiId::MenuScores);
  EXPECT_TRUE(lastClickConsumed());
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState()->getName(), "Hooked scores");
  _engine->popState();
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState(), menu);

  click(NGuiId::MenuPlay);
  EXPECT_TRUE(lastClickConsumed());
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState()->getName(), "Hooked level");
  EXPECT_FALSE(logged(cvn::Notice, "Trying to push state [Dummy play state]")) << "not the test level";
  // One entry for each click, in click order: pushing the state does not ask its hook a second
  // time.
  EXPECT_THAT(_asked, ElementsAre("scores", "play"));
}

TEST_F(MenuHooksTest, APlayHookWithoutALevelLeavesThePlayerInTheMenu) {
  installNotingHooks();
  PlayGivesAState = false;
  CMenuState* menu = showMenu();
  clearLog();
  click(NGuiId::MenuPlay);
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), menu);
  EXPECT_EQ(indexOf("Trying to push state [Dummy play state]"), -1);
  EXPECT_THAT(_asked, ElementsAre("play"));
}

TEST_F(MenuHooksTest, TheChosenCraftIsPressedAndNamedAlsoOnAMenuMadeLater) {
  installNotingHooks();
  // Set before the menu exists. Craft 1 is YF-21 and craft 0 is YF-19, so the second button must
  // come up pressed.
  _chosen = 1;
  showMenu();
  EXPECT_FALSE(button(NGuiId::MenuYF19)->isPressed());
  EXPECT_TRUE(button(NGuiId::MenuYF21)->isPressed());
  EXPECT_EQ(caption(), "Craft for the next game: YF-21");

  // Clicking the chosen one again keeps it chosen (a push button would let go).
  click(NGuiId::MenuYF21);
  EXPECT_TRUE(lastClickConsumed());
  EXPECT_TRUE(button(NGuiId::MenuYF21)->isPressed());
  click(NGuiId::MenuYF19);
  EXPECT_TRUE(button(NGuiId::MenuYF19)->isPressed());
  EXPECT_FALSE(button(NGuiId::MenuYF21)->isPressed());
  EXPECT_EQ(caption(), "Craft for the next game: YF-19");
  // A click on the craft already chosen is passed to the hook as well, hence "craft 1" although
  // _chosen was 1 from the start.
  EXPECT_THAT(_asked, ElementsAre("craft 1", "craft 0"));

  // As the pause screen's "Abort game" does: a new menu in place of the stack.
  _engine->resetState(new CMenuState);
  _engine->processPending();
  // The new menu has seen no click; its pressed button comes from ChosenCraft, which gives 0 after
  // the last choice.
  EXPECT_TRUE(button(NGuiId::MenuYF19)->isPressed());
  EXPECT_EQ(caption(), "Craft for the next game: YF-19");
  click(NGuiId::MenuPlay);
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState()->getName(), "Hooked level");
}

} // namespace
