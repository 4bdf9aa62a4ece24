/*
 * Turns the successive states of each joystick into menu key presses. keysOf() compares an event
 * with what it remembered of that joystick: a button counts when it goes down, a direction when it
 * changes or its repeat is due. The stick is read only when the hat is centred. The memory is kept
 * up during a level too, so that a button still held on the way out does not press a menu.
 */
#include "game/input/CGamepadKeys.h"

#include "game/input/GamepadButtons.h"
#include "platform/CJoystickButtons.h"

#include <cstdlib>

namespace {

const irr::EKEY_CODE NoDirection = irr::KEY_KEY_CODES_COUNT;

//! The hat's direction: the library gives hundredths of a degree clockwise from up, 65535 centred.
irr::EKEY_CODE hatDirection(irr::u16 pov) {
  if (pov >= 36000)
    return NoDirection;
  const irr::EKEY_CODE ways[] = {irr::KEY_UP, irr::KEY_RIGHT, irr::KEY_DOWN, irr::KEY_LEFT};
  // Half a quarter is added so that each arrow sits in the middle of its range: 31500 becomes
  // 36000, way 4, which wraps to up.
  return ways[((pov + 4500) / 9000) % 4];
}

//! The stick's direction with hysteresis: it keeps pointing where it pointed until it rests.
irr::EKEY_CODE stickDirection(irr::s16 x, irr::s16 y, irr::EKEY_CODE before) {
  const int ax = std::abs(static_cast<int>(x)), ay = std::abs(static_cast<int>(y));
  // Between the two thresholds the earlier direction stays: after right, X at 12000 is still
  // right, but from rest it is nothing.
  if (ax < CGamepadKeys::PushedAxis && ay < CGamepadKeys::PushedAxis)
    return before != NoDirection && (ax >= CGamepadKeys::RestingAxis || ay >= CGamepadKeys::RestingAxis) ? before
                                                                                                         : NoDirection;
  if (ax > ay)
    return x < 0 ? irr::KEY_LEFT : irr::KEY_RIGHT;
  return y < 0 ? irr::KEY_UP : irr::KEY_DOWN;
}

} // namespace

std::vector<irr::EKEY_CODE> CGamepadKeys::keysOf(const irr::SEvent& event, bool inLevel, irr::u32 nowMs) {
  std::vector<irr::EKEY_CODE> keys;
  irr::s32 kind = 0;
  irr::u16 number = 0;
  if (event.EventType != irr::EET_JOYSTICK_INPUT_EVENT || irr::getJoystickButtonEvent(event, kind, number))
    return keys;
  const irr::SEvent::SJoystickEvent& joystick = event.JoystickEvent;
  SPad& pad = _pads[joystick.Joystick];
  const irr::u32 pressed = joystick.ButtonStates & ~pad.Buttons;
  pad.Buttons = joystick.ButtonStates;
  irr::EKEY_CODE direction = hatDirection(joystick.POV);
  if (direction == NoDirection)
    direction = stickDirection(joystick.Axis[0], joystick.Axis[1], pad.Direction);
  const bool turned = direction != pad.Direction && direction != NoDirection;
  pad.Direction = direction;
  bool repeated = false;
  // Pushed at 1000 ms, a direction repeats with the first event from 1400 on, then 150 ms or more
  // after each repeat.
  if (turned)
    pad.NextRepeatMs = nowMs + RepeatDelayMs;
  else if (direction != NoDirection && nowMs >= pad.NextRepeatMs) {
    repeated = true;
    pad.NextRepeatMs = nowMs + RepeatMs;
  }

  const auto isPressed = [pressed](irr::u16 button) { return (pressed >> button) & 1u; };
  if (inLevel)
    return keys;
  if (turned || repeated)
    keys.push_back(direction);
  if (isPressed(NGamepad::PressButton))
    keys.push_back(irr::KEY_RETURN);
  if (isPressed(NGamepad::BackButton))
    keys.push_back(irr::KEY_ESCAPE);
  return keys;
}
