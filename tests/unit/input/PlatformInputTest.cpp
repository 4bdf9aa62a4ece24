/*
 * Feeds hand-made events to the held-input state and to the button decoder, then checks what each
 * of them tells. The held state sits behind free functions and outlives a test: feedKeyState
 * writes it, the key, axis and button queries read it, so the tests that use it clear it first and
 * last. The decoder keeps its masks in its own object and turns each stock joystick event into one
 * notification per changed button. Those notifications are joystick events too, so the last tests
 * pin down how the two are told apart.
 */
#include "platform/CJoystickButtons.h"
#include "platform/KeyState.h"

#include "unit/input/InputEvents.h"

#include <gtest/gtest.h>
#include <IEventReceiver.h>

#include <tuple>
#include <vector>

namespace {

TEST(HeldKeys, FollowTheKeyEventsFed) {
  irr::clearKeyStates();
  EXPECT_FALSE(irr::isKeyPressed(irr::KEY_KEY_A));
  irr::feedKeyState(test::keyEvent(irr::KEY_KEY_A, true));
  irr::feedKeyState(test::keyEvent(irr::KEY_LEFT, true));
  irr::feedKeyState(test::keyEvent(irr::KEY_KEY_A, true)); // auto-repeat of a held key
  EXPECT_TRUE(irr::isKeyPressed(irr::KEY_KEY_A));
  EXPECT_TRUE(irr::isKeyPressed(irr::KEY_LEFT));
  EXPECT_FALSE(irr::isKeyPressed(irr::KEY_RIGHT));

  irr::feedKeyState(test::keyEvent(irr::KEY_KEY_A, false));
  EXPECT_FALSE(irr::isKeyPressed(irr::KEY_KEY_A));
  EXPECT_TRUE(irr::isKeyPressed(irr::KEY_LEFT));

  // Other events and the code past the last key change nothing.
  irr::feedKeyState(test::mouseClick());
  irr::feedKeyState(test::stockJoystickEvent(0xFFFFFFFF));
  irr::feedKeyState(test::keyEvent(irr::KEY_KEY_CODES_COUNT, true));
  // The query has to refuse the count as well, since an index equal to the number of keys lies
  // past a table of one slot per key.
  EXPECT_FALSE(irr::isKeyPressed(irr::KEY_KEY_CODES_COUNT));
  EXPECT_TRUE(irr::isKeyPressed(irr::KEY_LEFT));
  // LEFT is still held from the start. The sweep shows that neither the click, the all-ones
  // joystick mask nor the refused code marked another key as held.
  for (int k = 0; k < irr::KEY_KEY_CODES_COUNT; ++k)
    EXPECT_EQ(k == irr::KEY_LEFT, irr::isKeyPressed(static_cast<irr::EKEY_CODE>(k))) << k;

  irr::clearKeyStates();
  EXPECT_FALSE(irr::isKeyPressed(irr::KEY_LEFT));
}

TEST(HeldJoysticks, AxesAndButtonsAsTheLastStockEventsTold) {
  irr::clearKeyStates();
  irr::SEvent first = test::stockJoystickEvent(0x1, 0);
  first.JoystickEvent.Axis[0] = -9000;
  first.JoystickEvent.Axis[1] = 20000;
  // Axis 0 compares 9000 with 12000, so the second joystick wins; axis 1 compares 20000 with 300,
  // so the first does. The sign plays no part in the choice but is kept in the answer, as the -300
  // further down shows.
  irr::SEvent second = test::stockJoystickEvent(0x0, 1);
  second.JoystickEvent.Axis[0] = 12000;
  second.JoystickEvent.Axis[1] = -300;
  irr::feedKeyState(first);
  irr::feedKeyState(second);
  // Of two joysticks, the one further from the centre on that axis.
  EXPECT_EQ(12000, irr::getJoystickAxis(0));
  EXPECT_EQ(20000, irr::getJoystickAxis(1));
  EXPECT_EQ(0, irr::getJoystickAxis(2));
  EXPECT_EQ(0, irr::getJoystickAxis(irr::SEvent::SJoystickEvent::NUMBER_OF_AXES));
  // Only the first joystick holds button 0. The later event of the second, with an empty mask,
  // must not release it.
  EXPECT_TRUE(irr::isJoystickButtonPressed(0));
  EXPECT_FALSE(irr::isJoystickButtonPressed(1));

  // A notification carries kind and button in its axis slots: it moves no axis.
  irr::feedKeyState(irr::makeJoystickButtonEvent(irr::EJEK_BUTTON_PRESSED, 3, 1, 0x8));
  EXPECT_EQ(12000, irr::getJoystickAxis(0));
  // The notification's mask 0x8 has the bit of button 3 set, yet the button stays up: held buttons
  // follow stock events alone.
  EXPECT_FALSE(irr::isJoystickButtonPressed(3));

  // The first joystick comes back to the centre and lets its button go.
  irr::feedKeyState(test::stockJoystickEvent(0x0, 0));
  EXPECT_EQ(-300, irr::getJoystickAxis(1));
  EXPECT_FALSE(irr::isJoystickButtonPressed(0));

  irr::clearKeyStates();
  EXPECT_EQ(0, irr::getJoystickAxis(0));
}

typedef std::tuple<irr::s32, irr::u16, irr::u8, irr::u32> TNote; // kind, button, joystick, mask after

std::vector<TNote> notes(const std::vector<irr::SEvent>& events) {
  std::vector<TNote> out;
  for (const irr::SEvent& e : events) {
    irr::s32 kind = -1;
    irr::u16 button = 0;
    // Non-fatal checks, because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(irr::EET_JOYSTICK_INPUT_EVENT, e.EventType);
    EXPECT_TRUE(irr::getJoystickButtonEvent(e, kind, button));
    out.emplace_back(kind, button, e.JoystickEvent.Joystick, e.JoystickEvent.ButtonStates);
  }
  return out;
}

const irr::s32 P = irr::EJEK_BUTTON_PRESSED;
const irr::s32 R = irr::EJEK_BUTTON_RELEASED;

TEST(JoystickButtons, SuccessiveMasksBecomePerButtonChanges) {
  // One decoder takes all the rows in turn, so what a row expects depends on the rows before it.
  CJoystickButtons buttons;
  struct {
    irr::u32 Mask;
    irr::u8 Joystick;
    std::vector<TNote> Expected;
  } polls[] = {
      {0x0, 0, {}},
      {0x5, 0, {TNote(P, 0, 0, 0x1), TNote(P, 2, 0, 0x5)}},
      {0x5, 0, {}}, // posted again on the next poll: nothing new
      {0x4, 0, {TNote(R, 0, 0, 0x4)}},
      {0x1, 1, {TNote(P, 0, 1, 0x1)}}, // another joystick has its own mask
      {0x80000002, 0, {TNote(P, 1, 0, 0x6), TNote(R, 2, 0, 0x2), TNote(P, 31, 0, 0x80000002)}},
      {0x0, 1, {TNote(R, 0, 1, 0x0)}},
  };
  // Changes come in button order, and each note's mask holds the changes up to and including its
  // own. From 0x4 to 0x80000002: button 1 down gives 0x6, 2 up gives 0x2, 31 down gives
  // 0x80000002.
  for (const auto& poll : polls) {
    std::vector<irr::SEvent> out;
    // True means that the event was a stock one, not that something changed: the rows without
    // notes expect it too.
    EXPECT_TRUE(buttons.process(test::stockJoystickEvent(poll.Mask, poll.Joystick), out));
    EXPECT_EQ(poll.Expected, notes(out)) << "mask " << poll.Mask;
  }

  // Joystick 0 ended the table at 0x80000002. Only because the masks are forgotten does the same
  // mask give two presses again.
  buttons.clear();
  std::vector<irr::SEvent> out;
  buttons.process(test::stockJoystickEvent(0x80000002, 0), out);
  EXPECT_EQ(std::vector<TNote>({TNote(P, 1, 0, 0x2), TNote(P, 31, 0, 0x80000002)}), notes(out));
}

TEST(JoystickButtons, OnlyStockJoystickEventsAreProcessed) {
  CJoystickButtons buttons;
  std::vector<irr::SEvent> out;
  EXPECT_FALSE(buttons.process(test::keyEvent(irr::KEY_KEY_A, true), out));
  EXPECT_FALSE(buttons.process(test::mouseClick(), out));
  // A notification handed back is not taken for a mask.
  const irr::SEvent note = irr::makeJoystickButtonEvent(P, 3, 0, 0x8);
  EXPECT_FALSE(buttons.process(note, out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(buttons.process(test::stockJoystickEvent(0x8), out));
  EXPECT_EQ(1u, out.size());
}

TEST(JoystickButtons, NotificationsAreToldFromStockEvents) {
  irr::s32 kind = 0;
  irr::u16 button = 0;
  for (irr::u16 pov : {irr::u16(0), irr::u16(9000), irr::u16(35900), irr::u16(65535)})
    EXPECT_FALSE(irr::getJoystickButtonEvent(test::stockJoystickEvent(0x3, 0, pov), kind, button)) << pov;
  EXPECT_FALSE(irr::getJoystickButtonEvent(test::keyEvent(irr::KEY_KEY_A, true), kind, button));
  // Refused events leave both outputs as they were.
  EXPECT_EQ(0, kind);
  EXPECT_EQ(0, button);

  // Buttons from 32 up have no bit in the 32-bit mask but must still come back whole. 40000 and
  // 65535 do not fit a signed 16-bit axis slot as positive numbers, so they also test the way back
  // to unsigned.
  for (irr::u16 b : {irr::u16(0), irr::u16(31), irr::u16(32), irr::u16(40000), irr::u16(65535)}) {
    EXPECT_TRUE(irr::getJoystickButtonEvent(irr::makeJoystickButtonEvent(R, b, 2, 0), kind, button));
    EXPECT_EQ(R, kind);
    EXPECT_EQ(b, button);
  }
}

} // namespace
