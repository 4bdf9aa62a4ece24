/*
 * Drives SCachedState through sequences of update calls, each giving the current time, a
 * descriptor that may carry a repeat interval, and whether the input is down. The state derives
 * its flags, the length of the last state, a count of quick changes and the next repeat time from
 * these calls alone. Each expectation depends on the updates before it, so the calls within a test
 * cannot be reordered.
 */
#include "events/SCachedState.h"

#include "events/CBindDescriptor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

// Without an interval, isPressed is true only on the update where the input goes down.
const CBindDescriptor noRepeat;

TEST(CachedState, StartsAtZero) {
  const SCachedState s;
  EXPECT_EQ(0u, s.NextRepeatTime);
  EXPECT_EQ(0u, s.LastStateDuration);
  EXPECT_EQ(0u, s.TimeOfLastStateChange);
  EXPECT_EQ(0u, s.Flags);
  EXPECT_EQ(0, s.QuickChangeCount);
  EXPECT_FALSE(s.isDown());
  EXPECT_FALSE(s.isPressed());
  EXPECT_EQ(60u, SCachedState::QuickChangeDelay);
}

TEST(CachedState, PressHoldRelease) {
  SCachedState s;
  s.update(1000, noRepeat, true);
  // Down is 1 and Changed is 2. A press sets both (3), holding leaves 1, the release gives 2 and
  // staying up gives 0.
  EXPECT_EQ(3u, s.Flags);
  EXPECT_TRUE(s.isPressed());
  EXPECT_TRUE(s.isDown());
  EXPECT_EQ(1000u, s.TimeOfLastStateChange);
  // A fresh state counts as up since time 0, so the first press ends a state of 1000 ms.
  EXPECT_EQ(1000u, s.LastStateDuration);
  EXPECT_EQ(0, s.QuickChangeCount);

  s.update(1016, noRepeat, true);
  EXPECT_EQ(1u, s.Flags);
  EXPECT_FALSE(s.isPressed());
  EXPECT_TRUE(s.isDown());
  EXPECT_EQ(1000u, s.TimeOfLastStateChange);

  s.update(1030, noRepeat, false);
  EXPECT_EQ(2u, s.Flags);
  EXPECT_FALSE(s.isPressed());
  EXPECT_FALSE(s.isDown());
  EXPECT_TRUE(s.hasFlags(SCachedState::Changed));
  EXPECT_EQ(1030u, s.TimeOfLastStateChange);
  // Held from 1000 to 1030. The update at 1016 changed nothing, so it did not restart the
  // measurement.
  EXPECT_EQ(30u, s.LastStateDuration);

  s.update(1046, noRepeat, false);
  EXPECT_EQ(0u, s.Flags);
}

// A change counts as quick when the state it ends and the state before that both lasted less than
// 60 ms. At 10100 these are 50 and 50, so the count becomes 1; at 10159 they are 59 and 50, so it
// becomes 2. At 10219 the ending state lasted exactly 60, which resets the count, and at 10239
// that same 60 is the earlier state and still blocks it.
TEST(CachedState, QuickChangesCountUntilAStateLasts60Ms) {
  SCachedState s;
  s.update(10000, noRepeat, true); // after a long idle period
  EXPECT_FALSE(s.hasFlags(SCachedState::QuickChange));
  s.update(10050, noRepeat, false); // the idle period before the press was long
  EXPECT_FALSE(s.hasFlags(SCachedState::QuickChange));
  EXPECT_EQ(0, s.QuickChangeCount);
  s.update(10100, noRepeat, true);
  EXPECT_EQ(SCachedState::Down | SCachedState::Changed | SCachedState::QuickChange, s.Flags);
  EXPECT_EQ(1, s.QuickChangeCount);
  EXPECT_TRUE(s.hasQuickChanges(1));
  EXPECT_FALSE(s.hasQuickChanges(2));
  s.update(10159, noRepeat, false); // 59 ms: still quick
  EXPECT_EQ(2, s.QuickChangeCount);
  s.update(10200, noRepeat, false); // no change: the flags clear, the count stays
  EXPECT_EQ(0u, s.Flags);
  EXPECT_EQ(2, s.QuickChangeCount);
  s.update(10219, noRepeat, true); // released for 60 ms: the run ends
  EXPECT_FALSE(s.hasFlags(SCachedState::QuickChange));
  EXPECT_EQ(0, s.QuickChangeCount);
  s.update(10239, noRepeat, false); // the state before this one lasted 60 ms
  EXPECT_EQ(0, s.QuickChangeCount);
  s.update(10259, noRepeat, true);
  EXPECT_EQ(1, s.QuickChangeCount);
}

TEST(CachedState, AChangeAt30OnAFreshStateIsQuick) {
  SCachedState s;
  // Both times start at 0, so the state that ends here lasted 30 ms and the one before it 0, which
  // makes the very first press quick.
  s.update(30, noRepeat, true);
  EXPECT_TRUE(s.hasFlags(SCachedState::QuickChange));
  EXPECT_EQ(1, s.QuickChangeCount);
  // The test is count >= argument, so zero and negative arguments hold for every count.
  EXPECT_TRUE(s.hasQuickChanges(0));
  EXPECT_TRUE(s.hasQuickChanges(-5));
}

TEST(CachedState, RepeatIntervalFiresOneStepPerUpdateWhileHeld) {
  CBindDescriptor repeating;
  repeating.setRepeatInterval(100);
  SCachedState s;
  s.update(1000, repeating, true);
  // The repeat time starts at 0 and advances by the interval, not from the current time: 0 + 100
  // here, then 200 at 1016. After a long idle period a held input therefore repeats on each update
  // until it has caught up.
  EXPECT_EQ(100u, s.NextRepeatTime);
  EXPECT_TRUE(s.isPressed());
  // Far behind: one interval per update, each one a repeat.
  s.update(1016, repeating, true);
  EXPECT_EQ(200u, s.NextRepeatTime);
  EXPECT_TRUE(s.isPressed());
  EXPECT_EQ(1000u, s.TimeOfLastStateChange);

  SCachedState caughtUp;
  caughtUp.NextRepeatTime = 2000;
  caughtUp.update(1000, repeating, true);
  caughtUp.update(1500, repeating, true);
  EXPECT_FALSE(caughtUp.isPressed());
  caughtUp.update(2000, repeating, true); // not strictly past
  EXPECT_FALSE(caughtUp.isPressed());
  caughtUp.update(2001, repeating, true);
  EXPECT_TRUE(caughtUp.isPressed());
  // The step is added to the due time 2000, not to 2001, so late updates do not shift the rhythm.
  EXPECT_EQ(2100u, caughtUp.NextRepeatTime);
  // Released: no repeat.
  caughtUp.update(2500, repeating, false);
  caughtUp.update(2600, repeating, false);
  EXPECT_EQ(0u, caughtUp.Flags);
  EXPECT_EQ(2100u, caughtUp.NextRepeatTime);
}

TEST(CachedStateDeathTest, TimeMustNotGoBackwards) {
  SCachedState s;
  s.update(500, noRepeat, true);
  EXPECT_DEATH(s.update(499, noRepeat, true),
               HasSubstr("(TimeOfLastStateChange <= currentTime) && \"Current time should be bigger than last time\""));
}

} // namespace
