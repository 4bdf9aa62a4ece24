/*
 * Builds the Irrlicht events and descriptors that the input tests feed in or compare against.
 * Apart from joystickButton, which delegates, the event helpers fill in the fields of their own
 * event kind by hand, because a locally declared SEvent is not initialised. The descriptor helpers
 * set a kind on an empty descriptor and return it by value.
 */
#ifndef IVROMEL_TESTS_UNIT_INPUT_INPUTEVENTS_H
#define IVROMEL_TESTS_UNIT_INPUT_INPUTEVENTS_H

#include "events/CBindDescriptor.h"
#include "platform/CJoystickButtons.h"

#include <IEventReceiver.h>

namespace test {

inline irr::SEvent keyEvent(irr::EKEY_CODE key, bool down) {
  irr::SEvent e;
  e.EventType = irr::EET_KEY_INPUT_EVENT;
  e.KeyInput.Char = 0;
  e.KeyInput.Key = key;
  e.KeyInput.PressedDown = down;
  e.KeyInput.Shift = false;
  e.KeyInput.Control = false;
  return e;
}

//! A stock joystick event as the library posts it on every poll.
inline irr::SEvent stockJoystickEvent(irr::u32 buttons, irr::u8 joystick = 0, irr::u16 pov = 65535) {
  irr::SEvent e;
  e.EventType = irr::EET_JOYSTICK_INPUT_EVENT;
  // Bit n stands for button n, so 0x4 means button 2 is held.
  e.JoystickEvent.ButtonStates = buttons;
  for (irr::s16& axis : e.JoystickEvent.Axis)
    axis = 0;
  e.JoystickEvent.POV = pov;
  e.JoystickEvent.Joystick = joystick;
  return e;
}

// The kind is a plain integer, so tests can also pass values other than pressed and released.
inline irr::SEvent joystickButton(irr::s32 kind, irr::u16 button) {
  return irr::makeJoystickButtonEvent(kind, button, 0, 0);
}

inline irr::SEvent mouseClick() {
  irr::SEvent e;
  e.EventType = irr::EET_MOUSE_INPUT_EVENT;
  e.MouseInput.X = 10;
  e.MouseInput.Y = 10;
  e.MouseInput.Wheel = 0;
  e.MouseInput.Shift = false;
  e.MouseInput.Control = false;
  e.MouseInput.ButtonStates = irr::EMBSM_LEFT;
  e.MouseInput.Event = irr::EMIE_LMOUSE_PRESSED_DOWN;
  return e;
}

inline irr::SEvent guiEvent() {
  irr::SEvent e;
  e.EventType = irr::EET_GUI_EVENT;
  e.GUIEvent.Caller = 0;
  e.GUIEvent.Element = 0;
  e.GUIEvent.EventType = irr::gui::EGET_BUTTON_CLICKED;
  return e;
}

inline irr::SEvent logEvent() {
  irr::SEvent e;
  e.EventType = irr::EET_LOG_TEXT_EVENT;
  // The event stores a pointer; a string literal outlives it.
  e.LogEvent.Text = "text";
  e.LogEvent.Level = irr::ELL_WARNING;
  return e;
}

inline irr::SEvent userEvent() {
  irr::SEvent e;
  e.EventType = irr::EET_USER_EVENT;
  e.UserEvent.UserData1 = 2;
  e.UserEvent.UserData2 = 1;
  return e;
}

//! A descriptor bound to a key.
inline CBindDescriptor keyBind(irr::EKEY_CODE code) {
  CBindDescriptor d;
  d.setKey(code);
  return d;
}

//! A descriptor bound to a joystick button.
inline CBindDescriptor joyButtonBind(irr::u16 button) {
  CBindDescriptor d;
  // The button must be below 32; the setter ends the process at 32.
  d.setJoystickButton(button);
  return d;
}

} // namespace test

#endif
