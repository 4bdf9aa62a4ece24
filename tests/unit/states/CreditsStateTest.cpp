/*
 * Drives the credits screen with simulated keys and clicks and checks how it opens, what it shows
 * and how it closes. State changes are queued and take effect in processPending, so a test sends
 * its input, processes the queue and then reads getTopState. The two fixtures differ in who gets
 * the device's events: the first installs a CTopStateReceiver, whose OtherResults can be
 * inspected, and the second hands them to the engine itself. Both key suites take their parameters
 * from SKeyCase.
 */
#include "corvane/logging/ELogLevel.h"
#include "corvane/text/WideText.h"
#include "GuiIds.h"
#include "InputNames.h"
#include "states/CCreditsState.h"
#include "states/CMenuState.h"
#include "support/EngineFixtures.h"
#include "support/EngineProbe.h"
#include "support/StateInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <IGUIElement.h>

#include <regex>
#include <string>

namespace {

using irr::core::recti;

//! The main menu with the credits pushed over it, both loaded by the stack.
class CreditsTest : public test::NullEngineTest {
protected:
  void SetUp() override {
    fillKeyNames();
    fillInputTypeNames();
    NullEngineTest::SetUp();
    _device->setEventReceiver(&_receiver);
    // The pushed states belong to the stack from here on, so the fixture deletes neither. _credits
    // may still be compared once a pop has been processed, but no longer dereferenced.
    _menu = new CMenuState;
    _engine->pushState(_menu);
    _engine->processPending();
    _credits = new CCreditsState;
    _engine->pushState(_credits);
    _engine->processPending();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without the
    // credits on top.
    ASSERT_EQ(_engine->getTopState(), _credits);
    clearLog();
  }

  test::CUserInput input() { return test::CUserInput(_device); }

  test::CTopStateReceiver _receiver;
  CMenuState* _menu = nullptr;
  CCreditsState* _credits = nullptr;
};

TEST_F(CreditsTest, BoxCoversTheMiddleOfTheScreenWithTheStaffList) {
  irr::gui::IGUIElement* box = _credits->getMainTab();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getType(), irr::gui::EGUIET_EDIT_BOX);
  EXPECT_EQ(box->getParent(), _gui->getRootGUIElement());
  EXPECT_EQ(box->getAbsolutePosition(), recti(160, 120, 640, 480));

  const std::string text = cvn::toUtf8(box->getText());
  // regex_match has to consume the entire text, so an extra line or a missing final newline fails.
  // [^\n()]+ accepts any non-empty name that stays on its line and holds no parentheses, while the
  // roles and their order are fixed.
  const std::regex staff("=== Staff === \n\n"
                         "[^\n()]+ \\(lead coder and chief of the project\\)\n"
                         "[^\n()]+ \\(webmaster\\)\n"
                         "[^\n()]+ \\(music\\)\n"
                         "[^\n()]+ \\(game designer\\)\n"
                         "[^\n()]+ \\(HUD designer\\)\n");
  EXPECT_TRUE(std::regex_match(text, staff)) << text;
}

// Name becomes part of the test's name through the lambda of the instantiation, so it must be
// unique within a suite and free of spaces and punctuation. Char is 0 for a key that types
// nothing, such as Escape.
struct SKeyCase {
  const char* Name;
  irr::EKEY_CODE Key;
  wchar_t Char;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SKeyCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const SKeyCase& key, std::ostream* out) { *out << key.Name; }

class CreditsKeyTest : public CreditsTest, public ::testing::WithParamInterface<SKeyCase> {};

TEST_P(CreditsKeyTest, PressReturnsToTheMenuWithoutTakingTheKey) {
  input().key(GetParam().Key, GetParam().Char, true);
  // ElementsAre(false) also fixes the count: a second recorded result would fail here just as a
  // true would.
  EXPECT_THAT(_receiver.OtherResults, ::testing::ElementsAre(false));
  EXPECT_EQ(_engine->getTopState(), _credits) << "the pop waits for the next frame";

  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), _menu);
  EXPECT_GE(indexOf("Popping state [Credits]"), 0);
  // Searching from the root needs no pointer into the popped state.
  EXPECT_EQ(test::findChild(_gui->getRootGUIElement(), irr::gui::EGUIET_EDIT_BOX), nullptr) << "the box is removed";
}

INSTANTIATE_TEST_SUITE_P(Keys, CreditsKeyTest,
                         ::testing::Values(SKeyCase{"Escape", irr::KEY_ESCAPE, 0},
                                           SKeyCase{"Letter", irr::KEY_KEY_A, L'a'},
                                           SKeyCase{"Space", irr::KEY_SPACE, L' '}),
                         [](const ::testing::TestParamInfo<SKeyCase>& info) { return info.param.Name; });

TEST_F(CreditsTest, ReleasesAndClicksLeaveTheCreditsOnTop) {
  test::CUserInput user = input();
  user.key(irr::KEY_KEY_A, L'a', false);
  // The first click lands inside the box, at (400, 300), the second at (10, 10), outside a box
  // that begins at (160, 120).
  user.click(_credits->getMainTab()->getAbsolutePosition().getCenter());
  user.click({10, 10});
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), _credits);
  EXPECT_EQ(indexOf("Trying to pop state "), -1);
}

TEST_F(CreditsTest, SeveralKeysInOneFrameLeaveOnlyTheCredits) {
  test::CUserInput user = input();
  user.key(irr::KEY_KEY_A, L'a', true);
  user.key(irr::KEY_KEY_S, L's', true);
  // One pop per press would remove the credits and then the menu as well, so the menu on top shows
  // that the extra presses took nothing more away.
  user.key(irr::KEY_KEY_A, L'a', true); // auto-repeat
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), _menu);
  EXPECT_FALSE(logged(cvn::Warning, "User asked to leave game"));
}

TEST_F(CreditsTest, ComingBackLaterLeavesOnTheFirstKeyAgain) {
  input().tap(irr::KEY_KEY_A, L'a');
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState(), _menu);

  input().clickElement(_gui, NGuiId::MenuCredits);
  _engine->processPending();
  // The menu creates this state itself, so the test has no pointer to compare with and checks the
  // type instead.
  ASSERT_NE(dynamic_cast<CCreditsState*>(_engine->getTopState()), nullptr);
  input().tap(irr::KEY_KEY_B, L'b');
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), _menu);
}

} // namespace

namespace {

//! The main menu, with the engine receiving the device's events as in the game.
class CreditsFromTheMenuTest : public test::NullEngineTest, public ::testing::WithParamInterface<SKeyCase> {
protected:
  void SetUp() override {
    NullEngineTest::SetUp();
    _device->setEventReceiver(_engine);
    _menu = new CMenuState;
    _engine->pushState(_menu);
    _engine->processPending();
    clearLog();
  }

  void TearDown() override {
    // Detached first, so that no event raised while the base fixture tears down can reach the
    // engine.
    _device->setEventReceiver(nullptr);
    NullEngineTest::TearDown();
  }

  CMenuState* _menu = nullptr;
};

// The click leaves the keyboard focus on the menu's "Credits" button; the key
// that closes the credits must not reach that button once the menu is back.
TEST_P(CreditsFromTheMenuTest, TheKeyThatClosesTheCreditsDoesNotOpenThemAgain) {
  test::CUserInput user(_device);
  user.clickElement(_gui, NGuiId::MenuCredits);
  _engine->processPending();
  ASSERT_NE(dynamic_cast<CCreditsState*>(_engine->getTopState()), nullptr);

  // Press and release are processed in separate rounds, so the release arrives when the menu is
  // already back on top.
  user.key(GetParam().Key, GetParam().Char, true);
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState(), _menu);
  clearLog();
  user.key(GetParam().Key, GetParam().Char, false);
  _engine->processPending();

  EXPECT_EQ(_engine->getTopState(), _menu);
  // The log shows even a push that was tried without changing the top.
  EXPECT_EQ(indexOf("Trying to push state [Credits]"), -1);
  // The button still answers the mouse.
  user.clickElement(_gui, NGuiId::MenuCredits);
  _engine->processPending();
  EXPECT_NE(dynamic_cast<CCreditsState*>(_engine->getTopState()), nullptr);
}

// Return and Space are the keys that work a focused Irrlicht button, so they are the ones that
// could open the credits again.
INSTANTIATE_TEST_SUITE_P(Keys, CreditsFromTheMenuTest,
                         ::testing::Values(SKeyCase{"Return", irr::KEY_RETURN, L'\r'},
                                           SKeyCase{"Space", irr::KEY_SPACE, L' '}),
                         [](const ::testing::TestParamInfo<SKeyCase>& info) { return info.param.Name; });

} // namespace
