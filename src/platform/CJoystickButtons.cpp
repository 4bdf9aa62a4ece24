#include "platform/CJoystickButtons.h"

#include <IEventReceiver.h>

namespace irr {

namespace {

// A notification is told from a stock joystick event by its POV: the library reports either an
// angle (0 to 35900) or 65535 (centred or absent), never this value. Its kind and button number
// travel in the first two axis slots; a notification carries no axis data.
const u16 NotificationTag = 0xFFFE;

} // namespace

SEvent makeJoystickButtonEvent(s32 kind, u16 button, u8 joystick, u32 buttonStates) {
  SEvent event;
  event.EventType = EET_JOYSTICK_INPUT_EVENT;
  SEvent::SJoystickEvent& j = event.JoystickEvent;
  j.ButtonStates = buttonStates;
  for (s16& axis : j.Axis)
    axis = 0;
  j.Axis[0] = static_cast<s16>(kind);
  j.Axis[1] = static_cast<s16>(button);
  j.POV = NotificationTag;
  j.Joystick = joystick;
  return event;
}

bool getJoystickButtonEvent(const SEvent& event, s32& kind, u16& button) {
  if (event.EventType != EET_JOYSTICK_INPUT_EVENT || event.JoystickEvent.POV != NotificationTag)
    return false;
  kind = event.JoystickEvent.Axis[0];
  button = static_cast<u16>(event.JoystickEvent.Axis[1]);
  return true;
}

} // namespace irr

bool CJoystickButtons::process(const irr::SEvent& event, std::vector<irr::SEvent>& notifications) {
  irr::s32 kind = 0;
  irr::u16 button = 0;
  if (event.EventType != irr::EET_JOYSTICK_INPUT_EVENT || irr::getJoystickButtonEvent(event, kind, button))
    return false;
  const irr::u8 joystick = event.JoystickEvent.Joystick;
  const irr::u32 mask = event.JoystickEvent.ButtonStates;
  irr::u32& previous = _masks[joystick];
  // Each notification carries the mask as it stands after its own change.
  irr::u32 current = previous;
  for (irr::u16 b = 0; b < irr::SEvent::SJoystickEvent::NUMBER_OF_BUTTONS; ++b) {
    const irr::u32 bit = 1u << b;
    if ((previous & bit) == (mask & bit))
      continue;
    current ^= bit;
    const irr::s32 k = (mask & bit) ? irr::EJEK_BUTTON_PRESSED : irr::EJEK_BUTTON_RELEASED;
    notifications.push_back(irr::makeJoystickButtonEvent(k, b, joystick, current));
  }
  previous = mask;
  return true;
}

void CJoystickButtons::clear() { _masks.clear(); }
