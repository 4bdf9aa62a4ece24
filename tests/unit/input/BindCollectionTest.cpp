/*
 * Checks how a collection maps an action and slot number to an input descriptor, and how that map
 * turns polled keys into per-action state. The first tests cover lookups, overwriting and copying
 * alone. The BindStates tests feed key events into shared key state, call updateStates with a
 * hand-picked time and then read the resulting SCachedState, so the order feed, update, check
 * matters. The DefaultBindings tests depend on the shared key name table: addDefaultBindings gives
 * different results before and after fillKeyNames.
 */
#include "events/CBindCollectionPlayer.h"

#include "corvane/logging/ELogLevel.h"
#include "events/NPlayerInput.h"
#include "InputNames.h"
#include "platform/KeyState.h"
#include "support/LogCapture.h"
#include "unit/input/InputEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <irrTypes.h>
#include <Keycodes.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace NPlayerInput;
using ::testing::ElementsAre;

namespace {

using test::joyButtonBind;
using test::keyBind;

std::vector<TBindId> idsOf(const CBindCollectionPlayer& c) {
  std::vector<TBindId> ids;
  for (const auto& entry : c.getBinds())
    ids.push_back(entry.first);
  return ids;
}

void press(irr::EKEY_CODE code, bool down) { irr::feedKeyState(test::keyEvent(code, down)); }

TEST(PlayerActions, DisplayNames) {
  std::vector<std::wstring> names(actionNames.begin(), actionNames.end());
  EXPECT_THAT(names,
              ElementsAre(L"Left", L"Right", L"Forward", L"Backward", L"Shoot", L"shoot2", L"Mode up", L"Mode down"));
  EXPECT_EQ(7, ModeDown);
}

TEST(BindCollection, GetDescriptorCreatesAnUnknownEntryThatFindIdThenFinds) {
  CBindCollectionPlayer c;
  TBindId found(Left, 0);
  EXPECT_FALSE(c.findId(CBindDescriptor(), found));
  EXPECT_EQ(TBindId(Left, 0), found);

  c.setBind(TBindId(Left, 0), keyBind(irr::KEY_LEFT));
  // Asking for a missing id stores an unknown descriptor under it. The search below then finds
  // 4/1, where the same search failed on the empty collection.
  EXPECT_TRUE(c.getDescriptor(TBindId(Shoot, 1)).isUnknown());
  EXPECT_THAT(idsOf(c), ElementsAre(TBindId(Left, 0), TBindId(Shoot, 1)));
  EXPECT_TRUE(c.findId(CBindDescriptor(), found));
  EXPECT_EQ(TBindId(Shoot, 1), found);
}

TEST(BindCollection, SetBindOverwritesAndReturnsTheStoredDescriptor) {
  CBindCollectionPlayer c;
  c.setBind(TBindId(Forward, 0), keyBind(irr::KEY_UP));
  CBindDescriptor& stored = c.setBind(TBindId(Forward, 0), keyBind(irr::KEY_KEY_W));
  EXPECT_EQ(1u, c.getBinds().size());
  // Equal addresses show that setBind returns the stored object and not a copy, so the setKey call
  // below changes the collection itself.
  EXPECT_EQ(&stored, &c.getDescriptor(TBindId(Forward, 0)));
  EXPECT_EQ(keyBind(irr::KEY_KEY_W), stored);
  stored.setKey(irr::KEY_KEY_S);
  EXPECT_EQ(keyBind(irr::KEY_KEY_S), c.getDescriptor(TBindId(Forward, 0)));
}

TEST(BindCollection, FindIdsWalksInIdOrderUpToTheLimit) {
  CBindCollectionPlayer c;
  // The insertion order differs from the id order. Space sits at 2/1, 4/0 and 7/1, so a search
  // yields 2/1 first, a limit of 2 stops after 4/0, and a limit of 10 returns all three.
  c.setBind(TBindId(Shoot, 0), keyBind(irr::KEY_SPACE));
  c.setBind(TBindId(Forward, 1), keyBind(irr::KEY_SPACE));
  c.setBind(TBindId(Right, 0), keyBind(irr::KEY_RIGHT));
  c.setBind(TBindId(ModeDown, 1), keyBind(irr::KEY_SPACE));

  TBindId found(Left, 0);
  EXPECT_TRUE(c.findId(keyBind(irr::KEY_SPACE), found));
  EXPECT_EQ(TBindId(Forward, 1), found);
  EXPECT_THAT(c.findIds(keyBind(irr::KEY_SPACE), 2), ElementsAre(TBindId(Forward, 1), TBindId(Shoot, 0)));
  EXPECT_EQ(3u, c.findIds(keyBind(irr::KEY_SPACE), 10).size());
  EXPECT_TRUE(c.findIds(keyBind(irr::KEY_SPACE), 0).empty());
  EXPECT_FALSE(c.findId(keyBind(irr::KEY_LEFT), found));
  EXPECT_EQ(TBindId(Forward, 1), found);
}

TEST(BindCollection, CopiesAreIndependent) {
  CBindCollectionPlayer source;
  source.setBind(TBindId(Left, 0), keyBind(irr::KEY_LEFT));
  CBindCollectionPlayer copy(source);
  EXPECT_EQ(source, copy);
  copy.setBind(TBindId(Left, 0), keyBind(irr::KEY_KEY_A));
  // This lookup inserts an entry in the copy; the source must still hold one.
  copy.getDescriptor(TBindId(Right, 1));
  EXPECT_EQ(keyBind(irr::KEY_LEFT), source.getDescriptor(TBindId(Left, 0)));
  EXPECT_EQ(1u, source.getBinds().size());

  CBindCollectionPlayer assigned;
  // The source lacks this entry, so assignment has to drop it and not merge.
  assigned.setBind(TBindId(ModeUp, 1), keyBind(irr::KEY_KEY_Z));
  assigned = source;
  EXPECT_EQ(source, assigned);
  EXPECT_THAT(idsOf(assigned), ElementsAre(TBindId(Left, 0)));
}

class BindStates : public ::testing::Test {
protected:
  // Key state outlives a test, so a key left down by one would otherwise look held in the next.
  void SetUp() override { irr::clearKeyStates(); }
  CBindCollectionPlayer _bindings;
  std::map<EId, SCachedState> _states;
};

TEST_F(BindStates, KeySlotsFeedTheirActionsState) {
  _bindings.setBind(TBindId(Left, 0), keyBind(irr::KEY_LEFT));
  _bindings.setBind(TBindId(Right, 0), keyBind(irr::KEY_RIGHT));

  press(irr::KEY_LEFT, true);
  // isPressed holds just for the update in which the key went down; at 116 the key is still down
  // but the press is over.
  _bindings.updateStates(100, _states);
  EXPECT_TRUE(_states[Left].isPressed());
  EXPECT_FALSE(_states[Right].isDown());
  EXPECT_EQ(0u, _states[Right].Flags);

  _bindings.updateStates(116, _states);
  EXPECT_TRUE(_states[Left].isDown());
  EXPECT_FALSE(_states[Left].isPressed());

  press(irr::KEY_LEFT, false);
  _bindings.updateStates(132, _states);
  EXPECT_FALSE(_states[Left].isDown());
  EXPECT_EQ(132u, _states[Left].TimeOfLastStateChange);
  EXPECT_EQ(2u, _states.size());
}

TEST_F(BindStates, ActionsBoundToOtherKindsGetAZeroState) {
  _bindings.setBind(TBindId(Shoot, 0), joyButtonBind(2));
  _bindings.getDescriptor(TBindId(Shoot2, 1));
  // Neither slot reads as down, so nothing changes and the time 5000 is not recorded, yet both
  // actions still get an entry.
  _bindings.updateStates(5000, _states);
  ASSERT_EQ(2u, _states.size());
  for (const auto& entry : _states) {
    EXPECT_EQ(0u, entry.second.Flags);
    EXPECT_EQ(0u, entry.second.TimeOfLastStateChange);
    EXPECT_EQ(0u, entry.second.LastStateDuration);
  }
}

// Two keys on one action: the action is held while either key is held, and changes once.
TEST_F(BindStates, TwoKeySlotsOfOneActionCombine) {
  _bindings.setBind(TBindId(Forward, 0), keyBind(irr::KEY_UP));
  _bindings.setBind(TBindId(Forward, 1), keyBind(irr::KEY_KEY_W));
  _bindings.setBind(TBindId(Backward, 1), joyButtonBind(0));
  _bindings.setBind(TBindId(Backward, 0), keyBind(irr::KEY_DOWN));
  SCachedState& forward = _states[Forward];

  struct {
    bool Up, W;
    // Bit 0 means down and bit 1 means changed in this update: 3 is a fresh press, 1 a hold, 2 a
    // release and 0 idle.
    irr::u32 Flags;
  } frames[] = {
      {true, false, 3},  // only the slot-0 key: pressed
      {true, false, 1},  // and held
      {true, true, 1},   // the second key joins: still one hold
      {false, true, 1},  // the first lets go: held by the second
      {false, false, 2}, // both up: released
      {false, true, 3},  // only the slot-1 key
      {false, true, 1},  {false, false, 2}, {false, false, 0},
  };
  irr::u32 now = 1000;
  for (const auto& f : frames) {
    press(irr::KEY_UP, f.Up);
    press(irr::KEY_KEY_W, f.W);
    _bindings.updateStates(now, _states);
    EXPECT_EQ(f.Flags, forward.Flags) << "at " << now;
    now += 100;
  }
  // The nine frames run from 1000 to 1800. The last change is the release in the eighth, at 1700;
  // the idle frame after it leaves the time alone.
  EXPECT_EQ(1700u, forward.TimeOfLastStateChange);

  // A held slot-0 key with a joystick button in the other slot works as well.
  press(irr::KEY_DOWN, true);
  _bindings.updateStates(now, _states);
  EXPECT_TRUE(_states[Backward].isPressed());
}

TEST_F(BindStates, TheHeldSlotsRepeatIntervalApplies) {
  CBindDescriptor slow = keyBind(irr::KEY_UP), fast = keyBind(irr::KEY_KEY_W);
  slow.setRepeatInterval(1000);
  fast.setRepeatInterval(10);
  _bindings.setBind(TBindId(Forward, 0), slow);
  _bindings.setBind(TBindId(Forward, 1), fast);

  press(irr::KEY_KEY_W, true);
  _bindings.updateStates(100, _states);
  // The held key is in slot 1, so its interval of 10 counts and not the 1000 of slot 0. The field
  // holds the interval itself, not 100 + 10.
  EXPECT_EQ(10u, _states[Forward].NextRepeatTime);
}

class DefaultBindings : public test::LoggedTest {};

TEST_F(DefaultBindings, WithFilledTablesEachActionGetsItsKey) {
  fillKeyNames();
  fillInputTypeNames();
  clearLog();
  CBindCollectionPlayer c;
  c.addDefaultBindings();
  EXPECT_TRUE(records().empty());

  const std::pair<TBindId, unsigned> expected[] = {
      {{Left, 0}, 0x25},  {{Right, 0}, 0x27},  {{Forward, 0}, 0x26}, {{Backward, 0}, 0x28},
      {{Shoot, 0}, 0x51}, {{Shoot2, 0}, 0x44}, {{ModeUp, 0}, 0x5A},  {{ModeDown, 0}, 0x45},
  };
  // The loop walks the expected list and the binds in step, so the list must be in id order.
  // Stopping here on a wrong size keeps the iterator from passing the end.
  ASSERT_EQ(8u, c.getBinds().size());
  auto it = c.getBinds().begin();
  for (const auto& e : expected) {
    EXPECT_EQ(e.first, it->first);
    EXPECT_EQ(keyBind(static_cast<irr::EKEY_CODE>(e.second)), it->second);
    ++it;
  }
}

// With no key names, all eight defaults come out as equal unknown descriptors. The first takes 0/0
// and the other seven are refused as duplicates of it. The key table must still be empty when this
// test starts.
TEST_F(DefaultBindings, WithAnEmptyKeyTableOnlyTheFirstUnknownIsBound) {
  CBindCollectionPlayer c;
  c.addDefaultBindings();
  EXPECT_THAT(idsOf(c), ElementsAre(TBindId(Left, 0)));
  EXPECT_TRUE(c.getBinds().begin()->second.isUnknown());
  ASSERT_EQ(7u, records().size());
  for (const test::SLogRecord& r : records()) {
    EXPECT_EQ(cvn::Error, r.Level);
    EXPECT_THAT(r.Texts, ElementsAre("Descriptor already registered with id ", "0", "/", "0"));
  }
}

TEST_F(DefaultBindings, AKeyAlreadyBoundElsewhereIsReportedAndSkipped) {
  fillKeyNames();
  CBindCollectionPlayer c;
  // Q is the default key of Shoot, so that default is refused and Shoot gets no slot. One existing
  // bind plus seven defaults makes eight.
  c.setBind(TBindId(Forward, 1), keyBind(irr::KEY_KEY_Q));
  c.addDefaultBindings();
  EXPECT_EQ(8u, c.getBinds().size());
  EXPECT_EQ(0u, c.getBinds().count(TBindId(Shoot, 0)));
  EXPECT_THAT(texts(cvn::Error), ElementsAre("Descriptor already registered with id 2/1"));
}

} // namespace
