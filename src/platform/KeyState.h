#ifndef IVROMEL_PLATFORM_KEYSTATE_H
#define IVROMEL_PLATFORM_KEYSTATE_H

#include <irrTypes.h>
#include <Keycodes.h>

namespace irr {
struct SEvent;
}

// A process-wide table of held keys, joystick buttons and joystick axes, fed with the device's
// key and stock joystick events. The engine feeds it with every event before any handler can
// consume one, and clears it when it creates a device.

namespace irr {

//! Whether the key is held down now, as far as the key events fed so far tell.
bool isKeyPressed(EKEY_CODE key);

//! Whether any joystick holds that button now, as its last stock event told.
bool isJoystickButtonPressed(u16 button);

//! An axis (0 to 5) from -32768 to 32767, of the joystick that moves it furthest from the
//! centre as their last stock events told; 0 for another axis or without a joystick.
s16 getJoystickAxis(u32 axis);

//! Records a key event (press or release) or a stock joystick event (its held buttons and
//! axes); every other event, a joystick notification included, is ignored.
void feedKeyState(const SEvent& event);

//! Forgets every held key and every joystick's buttons and axes.
void clearKeyStates();

} // namespace irr

#endif
