/*
 * Turns a stream of events into state that can be asked for at any time: feedKeyState writes two
 * function-local statics, a bitset of keys and a map from joystick number to its latest event, and
 * the queries read them.
 */
#include "platform/KeyState.h"

#include "platform/CJoystickButtons.h"

#include <IEventReceiver.h>

#include <bitset>
#include <cstdlib>
#include <map>

namespace irr {

namespace {

std::bitset<KEY_KEY_CODES_COUNT>& heldKeys() {
  static std::bitset<KEY_KEY_CODES_COUNT> held;
  return held;
}

//! The last stock event of each joystick.
std::map<u8, SEvent::SJoystickEvent>& joysticks() {
  static std::map<u8, SEvent::SJoystickEvent> last;
  return last;
}

// The cast turns a negative code into a huge number, so one comparison rejects both ends. The
// bitset's test and set throw on an index past its size, hence the check before each.
bool inTable(EKEY_CODE key) { return static_cast<unsigned>(key) < static_cast<unsigned>(KEY_KEY_CODES_COUNT); }

} // namespace

bool isKeyPressed(EKEY_CODE key) { return inTable(key) && heldKeys().test(key); }

bool isJoystickButtonPressed(u16 button) {
  if (button >= SEvent::SJoystickEvent::NUMBER_OF_BUTTONS)
    return false;
  for (const auto& entry : joysticks())
    if (entry.second.IsButtonPressed(button))
      return true;
  return false;
}

s16 getJoystickAxis(u32 axis) {
  if (axis >= SEvent::SJoystickEvent::NUMBER_OF_AXES)
    return 0;
  s16 furthest = 0;
  // Compares magnitudes but keeps the sign: -300 and 200 give -300. On a tie the lower joystick
  // number wins.
  for (const auto& entry : joysticks())
    if (std::abs(entry.second.Axis[axis]) > std::abs(furthest))
      furthest = entry.second.Axis[axis];
  return furthest;
}

void feedKeyState(const SEvent& event) {
  s32 kind = 0;
  u16 button = 0;
  if (event.EventType == EET_JOYSTICK_INPUT_EVENT && !getJoystickButtonEvent(event, kind, button))
    joysticks()[event.JoystickEvent.Joystick] = event.JoystickEvent;
  if (event.EventType != EET_KEY_INPUT_EVENT || !inTable(event.KeyInput.Key))
    return;
  heldKeys().set(event.KeyInput.Key, event.KeyInput.PressedDown);
}

void clearKeyStates() {
  heldKeys().reset();
  joysticks().clear();
}

} // namespace irr
