#ifndef IVROMEL_GAME_INPUT_GAMEPADBUTTONS_H
#define IVROMEL_GAME_INPUT_GAMEPADBUTTONS_H

#include "events/CBindDescriptor.h"
#include "events/NPlayerInput.h"

#include <irrTypes.h>

//! The gamepad's buttons as the game uses them by default, numbered as the device reports them
//! (on Linux the common pads give 0 to A, 1 to B, 2 to X, 3 to Y, 7 to Start). The left stick
//! steers; the action buttons sit in each action's second slot, the pause button in the pause
//! input's, and all of them can be rebound in the options.
namespace NGamepad {

//! Presses the framed button of a menu.
inline constexpr irr::u16 PressButton = 0;
//! Goes back from a menu (as Escape).
inline constexpr irr::u16 BackButton = 1;
//! Pauses a level and goes back to it: the pause input's second slot (Start).
inline constexpr irr::u16 PauseButton = 7;

struct SActionButton {
  NPlayerInput::EId Action;
  irr::u16 Button;
};

//! The actions a button does by default.
inline constexpr SActionButton ActionButtons[] = {
    {NPlayerInput::Shoot, 0},
    {NPlayerInput::Shoot2, 1},
    {NPlayerInput::ModeDown, 2},
    {NPlayerInput::ModeUp, 3},
};

//! The default button of an action's second slot: none for the steering, which is the stick's.
inline CBindDescriptor defaultButton(NPlayerInput::EId action) {
  CBindDescriptor desc;
  for (const SActionButton& row : ActionButtons)
    if (row.Action == action)
      desc.setJoystickButton(row.Button);
  return desc;
}

inline CBindDescriptor defaultPauseButton() {
  CBindDescriptor desc;
  desc.setJoystickButton(PauseButton);
  return desc;
}

} // namespace NGamepad

#endif
