#ifndef IVROMEL_LEVELS_PILOTINPUT_H
#define IVROMEL_LEVELS_PILOTINPUT_H

#include "events/NPlayerInput.h"
#include "events/StickSteering.h"
#include "levels/CCombat.h"

// The player's input as the engine's bindings read it, for a level that plays a combat: the
// presses of a frame gathered with gatherPilotPresses, then, for each tick the frame runs,
// pilotInputFor. Engine is CGameEngine (a template so that the level kit does not link the
// engine's core).

//! Adds the presses the bindings saw this frame (a mode change, a missile) to pressed, which
//! keeps them until a tick takes them.
template <class Engine> void gatherPilotPresses(Engine& engine, SPilotInput& pressed) {
  pressed.ModeUp = pressed.ModeUp || engine.getCachedState(NPlayerInput::ModeUp).isPressed();
  pressed.ModeDown = pressed.ModeDown || engine.getCachedState(NPlayerInput::ModeDown).isPressed();
  pressed.Missile = pressed.Missile || engine.getCachedState(NPlayerInput::Shoot2).isPressed();
}

//! The input of one tick: the presses gathered (then cleared, so that each counts once) and
//! what is held now, the four directions, the gun and the stick.
template <class Engine> SPilotInput pilotInputFor(Engine& engine, SPilotInput& pressed) {
  SPilotInput input = pressed;
  pressed = SPilotInput();
  input.Left = engine.getCachedState(NPlayerInput::Left).isDown();
  input.Right = engine.getCachedState(NPlayerInput::Right).isDown();
  input.Forward = engine.getCachedState(NPlayerInput::Forward).isDown();
  input.Backward = engine.getCachedState(NPlayerInput::Backward).isDown();
  input.Shoot = engine.getCachedState(NPlayerInput::Shoot).isDown();
  input.Stick = NStickSteering::now();
  return input;
}

#endif
