#include "events/CBindDescriptor.h"

#include "platform/KeyState.h"
#include "support/LogCapture.h"
#include "unit/input/InputEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

CBindDescriptor key(irr::EKEY_CODE code) {
  CBindDescriptor d;
  d.setKey(code);
  return d;
}

CBindDescriptor joyButton(irr::u16 button) {
  CBindDescriptor d;
  d.setJoystickButton(button);
  return d;
}

TEST(BindDescriptor, EqualityComparesKindAndDataButNotTheRepeatInterval) {
  CBindDescriptor repeating = key(irr::KEY_LEFT);
  repeating.setRepeatInterval(100);
  CBindDescriptor axis, otherAxis, pov;
  axis.setJoystickAxis(1, -1);
  otherAxis.setJoystickAxis(1, 1);
  pov.setJoystickPov(1);

  EXPECT_EQ(CBindDescriptor(), CBindDescriptor());
  EXPECT_EQ(key(irr::KEY_LEFT), key(irr::KEY_LEFT));
  EXPECT_EQ(repeating, key(irr::KEY_LEFT));
  EXPECT_NE(key(irr::KEY_LEFT), key(irr::KEY_RIGHT));
  EXPECT_NE(key(irr::KEY_LEFT), CBindDescriptor());
  EXPECT_EQ(joyButton(3), joyButton(3));
  EXPECT_NE(joyButton(3), joyButton(4));
  // Same number, different kinds.
  EXPECT_NE(joyButton(1), pov);
  EXPECT_NE(joyButton(irr::KEY_LBUTTON), key(irr::KEY_LBUTTON));
  EXPECT_NE(axis, otherAxis);

  EXPECT_EQ(Key, repeating.getType());
  EXPECT_EQ(JoyButton, joyButton(0).getType());
  EXPECT_EQ(JoyAxis, axis.getType());
  EXPECT_EQ(JoyPov, pov.getType());
  EXPECT_TRUE(CBindDescriptor().isUnknown());
}

TEST(BindDescriptor, SettersReplaceTheKindAndKeepTheRepeatInterval) {
  CBindDescriptor d = key(irr::KEY_KEY_A);
  d.setRepeatInterval(250);
  d.setUnknown();
  EXPECT_TRUE(d.isUnknown());
  ASSERT_TRUE(d.hasRepeatInterval());
  EXPECT_EQ(250u, d.getRepeatInterval());
  d.clearRepeatInterval();
  EXPECT_FALSE(d.hasRepeatInterval());
  EXPECT_FALSE(CBindDescriptor().hasRepeatInterval());
}

TEST(BindDescriptor, KeyNamesNeedTheFilledTableAndMatchExactly) {
  CBindDescriptor d = key(irr::KEY_KEY_Z);
  EXPECT_FALSE(d.setKeyName(L"left"));
  EXPECT_TRUE(d.isUnknown());
  EXPECT_TRUE(CBindDescriptor(L"left").isUnknown());

  fillKeyNames();
  EXPECT_TRUE(d.setKeyName(L"left"));
  EXPECT_EQ(key(irr::KEY_LEFT), d);
  EXPECT_EQ(key(irr::KEY_KEY_Z), CBindDescriptor(L"z"));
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
  struct {
    CBindDescriptor Desc;
    const wchar_t* Text;
    bool Result;
  } cases[] = {
      {key(irr::KEY_LEFT), L"Key left", true},
      {key(irr::KEY_F10), L"Key f10", true},
      {key(irr::KEY_RBUTTON), L"Key Unknown", false},
      {CBindDescriptor(), L"Unknown ", true},
      {joyButton(5), L"JoyButton ", true},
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
  EXPECT_FALSE(key(irr::KEY_LEFT).toString(out));
  EXPECT_EQ(L"Unknown", out);
  EXPECT_FALSE(CBindDescriptor().toString(out));
  EXPECT_EQ(L"Unknown", out);

  // Kind names alone are not enough for a key.
  fillInputTypeNames();
  EXPECT_FALSE(key(irr::KEY_LEFT).toString(out));
  EXPECT_EQ(L"Key Unknown", out);
}

TEST(BindDescriptor, OnlyKeysCanBePolled) {
  irr::clearKeyStates();
  irr::feedKeyState(test::keyEvent(irr::KEY_LEFT, true));
  bool down = false;
  EXPECT_TRUE(key(irr::KEY_LEFT).poll(down));
  EXPECT_TRUE(down);
  EXPECT_TRUE(key(irr::KEY_RIGHT).poll(down));
  EXPECT_FALSE(down);

  CBindDescriptor axis;
  axis.setJoystickAxis(0, 1);
  for (const CBindDescriptor& d : {joyButton(0), CBindDescriptor(), axis}) {
    down = true;
    EXPECT_FALSE(d.poll(down));
    EXPECT_TRUE(down);
    down = false;
    EXPECT_FALSE(d.poll(down));
    EXPECT_FALSE(down);
  }
}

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
  EXPECT_EQ(key(irr::KEY_KEY_Q), d);
  EXPECT_TRUE(down);
  EXPECT_TRUE(descriptorFromEvent(test::keyEvent(irr::KEY_SPACE, false), d, down));
  EXPECT_EQ(key(irr::KEY_SPACE), d);
  EXPECT_FALSE(down);
}

TEST_F(DescriptorFromEvent, JoystickButtonNotifications) {
  CBindDescriptor d;
  bool down = false;
  EXPECT_TRUE(descriptorFromEvent(test::joystickButton(irr::EJEK_BUTTON_PRESSED, 7), d, down));
  EXPECT_EQ(joyButton(7), d);
  EXPECT_TRUE(down);
  EXPECT_TRUE(descriptorFromEvent(test::joystickButton(irr::EJEK_BUTTON_RELEASED, 31), d, down));
  EXPECT_EQ(joyButton(31), d);
  EXPECT_FALSE(down);
  EXPECT_TRUE(records().empty());
}

TEST_F(DescriptorFromEvent, OtherEventsLeaveBothOutputsAlone) {
  const irr::SEvent events[] = {
      test::joystickButton(4, 1), test::joystickButton(5, 1), test::joystickButton(0, 1), test::stockJoystickEvent(0x5),
      test::mouseClick(),         test::guiEvent(),           test::logEvent(),           test::userEvent(),
  };
  for (const irr::SEvent& e : events) {
    CBindDescriptor d = key(irr::KEY_KEY_A);
    bool down = true;
    EXPECT_FALSE(descriptorFromEvent(e, d, down)) << e.EventType;
    EXPECT_EQ(key(irr::KEY_KEY_A), d);
    EXPECT_TRUE(down);
  }
  EXPECT_TRUE(records().empty());
}

TEST_F(DescriptorFromEvent, ButtonsFrom32OnAreDroppedWithARecord) {
  for (irr::u16 button : {irr::u16(32), irr::u16(65535)}) {
    clearLog();
    CBindDescriptor d = key(irr::KEY_KEY_A);
    bool down = false;
    EXPECT_FALSE(descriptorFromEvent(test::joystickButton(irr::EJEK_BUTTON_PRESSED, button), d, down));
    EXPECT_EQ(key(irr::KEY_KEY_A), d);
    EXPECT_FALSE(down);
    ASSERT_EQ(1u, records().size());
    EXPECT_EQ(cvn::Warning, records()[0].Level);
    EXPECT_THAT(records()[0].Texts,
                ElementsAre("Joystick button ", std::to_string(button), " cannot be bound, event ignored"));
  }
}

} // namespace
