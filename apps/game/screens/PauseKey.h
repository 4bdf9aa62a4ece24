#ifndef IVROMEL_GAME_SCREENS_PAUSEKEY_H
#define IVROMEL_GAME_SCREENS_PAUSEKEY_H

#include "events/CBindDescriptor.h"

#include <IEventReceiver.h>

//! The input that pauses a level besides Escape: the settings' pause binding,
//! set at start-up and by the options screen's Save. None until then.
const CBindDescriptor& gamePauseKey();
void setGamePauseKey(const CBindDescriptor& key);
//! The pause input's second slot (the gamepad's), set the same way. None until then.
const CBindDescriptor& gamePausePadButton();
void setGamePausePadButton(const CBindDescriptor& button);

//! Whether event presses either pause input (a key or joystick button going down).
bool pressesPauseKey(const irr::SEvent& event);

#endif
