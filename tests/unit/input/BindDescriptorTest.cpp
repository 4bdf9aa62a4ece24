/*
 * Covers a single input descriptor: its kind and data, its text form, its polling, and
 * descriptorFromEvent, which builds one from an engine event. Name lookups read tables shared by
 * the whole process and filled by fillKeyNames and fillInputTypeNames. Some tests need those
 * tables empty and others fill them, so a test expecting them empty has to run before they are
 * filled in its process. Polling reads the shared input state that feedKeyState updates.
 */
#include "events/CBindDescriptor.h"

#include "corvane/logging/ELogLevel.h"
#include "events/EInputType.h"
#include "InputNames.h"
#include "platform/KeyState.h"
#include "support/LogCapture.h"
#include "unit/input/InputEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <IEventReceiver.h>

#include <string>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using test::joyButtonBind;
using test::keyBind;

TEST(BindDescriptor, EqualityComparesKindAndDataButNotTheRepeatInterval) {
  CBindDescriptor repeating = keyBind(irr::KEY_LEFT);
  // The interval is left out of equality, so two binds of the same key match even when they repeat
  // at different rates.
  repeating.setRepeatInterval(100);
  CBindDescriptor axis, otherAxis, pov;
  axis.setJoystickAxis(1, -1);
  otherAxis.setJoystickAxis(1, 1);
  pov.setJoystickPov(1);

  EXPECT_EQ(CBindDescriptor(), CBindDescriptor());
  EXPECT_EQ(keyBind(irr::KEY_LEFT), keyBind(irr::KEY_LEFT));
  EXPECT_EQ(repeating, keyBind(irr::KEY_LEFT));
  EXPECT_NE(keyBind(irr::KEY_LEFT), keyBind(irr::KEY_RIGHT));
  EXPECT_NE(keyBind(irr::KEY_LEFT), CBindDescriptor());
  EXPECT_EQ(joyButtonBind(3), joyButtonBind(3));
  EXPECT_NE(joyButtonBind(3), joyButtonBind(4));
  // Same number, different kinds.
  EXPECT_NE(joyButtonBind(1), pov);
  EXPECT_NE(joyButtonBind(irr::KEY_LBUTTON), keyBind(irr::KEY_LBUTTON));
  // Both use axis 1; the direction alone makes them differ.
  EXPECT_NE(axis, otherAxis);

  EXPECT_EQ(Key, repeating.getType());
  EXPECT_EQ(JoyButton, joyButtonBind(0).getType());
  EXPECT_EQ(JoyAxis, axis.getType());
  EXPECT_EQ(JoyPov, pov.getType());
  EXPECT_TRUE(CBindDescriptor().isUnknown());
}

TEST(BindDescriptor, SettersReplaceTheKindAndKeepTheRepeatInterval) {
  CBindDescriptor d = keyBind(irr::KEY_KEY_A);
  d.setRepeatInterval(250);
  // Changing the kind leaves the interval at 250; clearRepeatInterval is the call that removes it.
  d.setUnknown();
  EXPECT_TRUE(d.isUnknown());
  ASSERT_TRUE(d.hasRepeatInterval());
  EXPECT_EQ(250u, d.getRepeatInterval());
  d.clearRepeatInterval();
  EXPECT_FALSE(d.hasRepeatInterval());
  EXPECT_FALSE(CBindDescriptor().hasRepeatInterval());
}

TEST(BindDescriptor, KeyNamesNeedTheFilledTableAndMatchExactly) {
  CBindDescriptor d = keyBind(irr::KEY_KEY_Z);
  // A failed lookup also resets the descriptor: the Z bind is lost and it becomes unknown. A
  // caller that wants to keep the old bind must work on a copy.
  EXPECT_FALSE(d.setKeyName(L"left"));
  EXPECT_TRUE(d.isUnknown());
  EXPECT_TRUE(CBindDescriptor(L"left").isUnknown());

  fillKeyNames();
  EXPECT_TRUE(d.setKeyName(L"left"));
  EXPECT_EQ(keyBind(irr::KEY_LEFT), d);
  EXPECT_EQ(keyBind(irr::KEY_KEY_Z), CBindDescriptor(L"z"));
  EXPECT_FALSE(d.setKeyName(L"Left"));
  EXPECT_TRUE(d.isUnknown());
  EXPECT_TRUE(CBindDescriptor(L"hangul").isUnknown());
}

TEST(BindDescriptor, ToStringWithFilledTables) {
  fillKeyNames();
  fillInputTypeNames();
  CBindDescriptor axis, pov;
  axis.setJoystickAxis(0, 1);
  pov.setJoystickPov(9000);
  // The text is the kind name, a space and, for keys, the key name, which is why the other kinds
  // end in a space. KEY_RBUTTON has no entry in the key table, so it gives "Key Unknown" and
  // false.
  struct {
    CBindDescriptor Desc;
    const wchar_t* Text;
    bool Result;
  } cases[] = {
      {keyBind(irr::KEY_LEFT), L"Key left", true},
      {keyBind(irr::KEY_F10), L"Key f10", true},
      {keyBind(irr::KEY_RBUTTON), L"Key Unknown", false},
      {CBindDescriptor(), L"Unknown ", true},
      {joyButtonBind(5), L"JoyButton ", true},
      {axis, L"JoyAxis ", true},
      {pov, L"JoyPov ", true},
  };
  for (const auto& c : cases) {
    std::wstring out = L"previous text";
    EXPECT_EQ(c.Result, c.Desc.toString(out)) << std::string(c.Text, c.Text + std::wstring(c.Text).size());
    EXPECT_EQ(c.Text, out);
  }
}

TEST(BindDescriptor, ToStringWithEmptyTables) {
  std::wstring out = L"previous text";
  EXPECT_FALSE(keyBind(irr::KEY_LEFT).toString(out));
  EXPECT_EQ(L"Unknown", out);
  // Without the kind table even an unknown descriptor fails, and its text lacks the trailing space
  // seen when the table is filled.
  EXPECT_FALSE(CBindDescriptor().toString(out));
  EXPECT_EQ(L"Unknown", out);

  // Kind names alone are not enough for a key.
  fillInputTypeNames();
  EXPECT_FALSE(keyBind(irr::KEY_LEFT).toString(out));
  EXPECT_EQ(L"Key Unknown", out);
}

TEST(BindDescriptor, KeysAndJoystickButtonsAreThePolledInputs) {
  irr::clearKeyStates();
  irr::feedKeyState(test::keyEvent(irr::KEY_LEFT, true));
  // Button 2 held on the second joystick; a notification alone holds nothing.
  irr::feedKeyState(test::stockJoystickEvent(0x4, 1));
  irr::feedKeyState(test::joystickButton(irr::EJEK_BUTTON_PRESSED, 5));
  // A joystick button bind names no joystick, so button 2 (bit 0x4) on the second one counts as
  // down.
  const struct {
    CBindDescriptor Bind;
    bool Down;
  } polled[] = {
      {keyBind(irr::KEY_LEFT), true}, {keyBind(irr::KEY_RIGHT), false}, {joyButtonBind(2), true},
      {joyButtonBind(5), false},      {joyButtonBind(31), false},
  };
  for (const auto& entry : polled) {
    // Starting from the opposite value shows that poll wrote the result.
    bool down = !entry.Down;
    EXPECT_TRUE(entry.Bind.poll(down));
    EXPECT_EQ(entry.Down, down);
  }

  // The joystick lets the button go: its next stock event says so.
  irr::feedKeyState(test::stockJoystickEvent(0x0, 1));
  bool down = true;
  EXPECT_TRUE(joyButtonBind(2).poll(down));
  EXPECT_FALSE(down);

  CBindDescriptor axis;
  axis.setJoystickAxis(0, 1);
  // Kinds that cannot be polled return false and leave the flag as it was, which is tried with
  // both values.
  for (const CBindDescriptor& d : {CBindDescriptor(), axis}) {
    down = true;
    EXPECT_FALSE(d.poll(down));
    EXPECT_TRUE(down);
    down = false;
    EXPECT_FALSE(d.poll(down));
    EXPECT_FALSE(down);
  }
}

// 31 is the highest button accepted. With 32 the process must end and print the failed condition,
// so this relies on that check being compiled in.
TEST(BindDescriptorDeathTest, JoystickButtonsStopBelow32) {
  CBindDescriptor d;
  EXPECT_TRUE(d.setJoystickButton(31));
  EXPECT_DEATH(d.setJoystickButton(32), HasSubstr("button < irr::SEvent::SJoystickEvent::NUMBER_OF_BUTTONS"));
}

class DescriptorFromEvent : public test::LoggedTest {};

TEST_F(DescriptorFromEvent, KeyEventsOfBothDirections) {
  CBindDescriptor d;
  bool down = false;
  EXPECT_TRUE(descriptorFromEvent(test::keyEvent(irr::KEY_KEY_Q, true), d, down));
  EXPECT_EQ(keyBind(irr::KEY_KEY_Q), d);
  EXPECT_TRUE(down);
  // Releases yield a descriptor as well; the flag alone tells the direction.
  EXPECT_TRUE(descriptorFromEvent(test::keyEvent(irr::KEY_SPACE, false), d, down));
  EXPECT_EQ(keyBind(irr::KEY_SPACE), d);
  EXPECT_FALSE(down);
}

TEST_F(DescriptorFromEvent, JoystickButtonNotifications) {
  CBindDescriptor d;
  bool down = false;
  EXPECT_TRUE(descriptorFromEvent(test::joystickButton(irr::EJEK_BUTTON_PRESSED, 7), d, down));
  EXPECT_EQ(joyButtonBind(7), d);
  EXPECT_TRUE(down);
  EXPECT_TRUE(descriptorFromEvent(test::joystickButton(irr::EJEK_BUTTON_RELEASED, 31), d, down));
  EXPECT_EQ(joyButtonBind(31), d);
  EXPECT_FALSE(down);
  EXPECT_TRUE(records().empty());
}

TEST_F(DescriptorFromEvent, OtherEventsLeaveBothOutputsAlone) {
  // Joystick kinds other than pressed and released, and the stock event with buttons 0 and 2 held,
  // produce no descriptor.
  const irr::SEvent events[] = {
      test::joystickButton(4, 1), test::joystickButton(5, 1), test::joystickButton(0, 1), test::stockJoystickEvent(0x5),
      test::mouseClick(),         test::guiEvent(),           test::logEvent(),           test::userEvent(),
  };
  for (const irr::SEvent& e : events) {
    CBindDescriptor d = keyBind(irr::KEY_KEY_A);
    bool down = true;
    EXPECT_FALSE(descriptorFromEvent(e, d, down)) << e.EventType;
    EXPECT_EQ(keyBind(irr::KEY_KEY_A), d);
    EXPECT_TRUE(down);
  }
  EXPECT_TRUE(records().empty());
}

TEST_F(DescriptorFromEvent, ButtonsFrom32OnAreDroppedWithARecord) {
  // 32 is the first button out of range and 65535 the largest u16. The range has to be checked
  // before setJoystickButton is called, as that would end the process.
  for (irr::u16 button : {irr::u16(32), irr::u16(65535)}) {
    clearLog();
    CBindDescriptor d = keyBind(irr::KEY_KEY_A);
    bool down = false;
    EXPECT_FALSE(descriptorFromEvent(test::joystickButton(irr::EJEK_BUTTON_PRESSED, button), d, down));
    EXPECT_EQ(keyBind(irr::KEY_KEY_A), d);
    EXPECT_FALSE(down);
    ASSERT_EQ(1u, records().size());
    EXPECT_EQ(cvn::Warning, records()[0].Level);
    EXPECT_THAT(records()[0].Texts,
                ElementsAre("Joystick button ", std::to_string(button), " cannot be bound, event ignored"));
  }
}

} // namespace
