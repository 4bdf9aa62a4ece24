#ifndef IVROMEL_PLATFORM_CJOYSTICKBUTTONS_H
#define IVROMEL_PLATFORM_CJOYSTICKBUTTONS_H

#include <IEventReceiver.h>

#include <map>
#include <vector>

// Stock Irrlicht reports joysticks as a bit mask of held buttons, posted on every poll. The
// bindings want one notification per button change instead: an irr::EET_JOYSTICK_INPUT_EVENT
// that carries a kind (pressed or released) and a button number. Such notifications are made
// and read only through the functions below; a stock joystick event is never a notification.

namespace irr {

//! Kinds of joystick notification.
enum EJOYSTICK_EVENT_KIND { EJEK_BUTTON_PRESSED = 2, EJEK_BUTTON_RELEASED = 3 };

//! A joystick notification of that kind for that button of that joystick. buttonStates is the
//! mask of held buttons after the change.
SEvent makeJoystickButtonEvent(s32 kind, u16 button, u8 joystick, u32 buttonStates);

//! For a joystick notification, writes its kind and button number and returns true;
//! returns false for every other event, including stock joystick events.
bool getJoystickButtonEvent(const SEvent& event, s32& kind, u16& button);

} // namespace irr

//! Turns the successive button masks of stock joystick events into per-button notifications.
class CJoystickButtons {
public:
  //! For a stock joystick event, appends to notifications one notification per button whose
  //! state differs from that joystick's previous mask (every joystick starts with none held),
  //! in button order, and returns true. Any other event, a notification included, returns false.
  bool process(const irr::SEvent& event, std::vector<irr::SEvent>& notifications);

  //! Forgets every joystick's mask (a new device starts afresh).
  void clear();

private:
  std::map<irr::u8, irr::u32> _masks;
};

#endif
