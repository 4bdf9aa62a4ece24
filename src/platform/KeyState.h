#ifndef IVROMEL_PLATFORM_KEYSTATE_H
#define IVROMEL_PLATFORM_KEYSTATE_H

#include <Keycodes.h>

namespace irr {
struct SEvent;
}

// A process-wide table of held keys, fed with the device's key events. The engine feeds it
// with every event before any handler can consume one, and clears it when it creates a device.

namespace irr {

//! Whether the key is held down now, as far as the key events fed so far tell.
bool isKeyPressed(EKEY_CODE key);

//! Records a key event (press or release); every other event is ignored.
void feedKeyState(const SEvent& event);

//! Forgets every held key.
void clearKeyStates();

} // namespace irr

#endif
