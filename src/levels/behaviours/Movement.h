#ifndef IVROMEL_LEVELS_BEHAVIOURS_MOVEMENT_H
#define IVROMEL_LEVELS_BEHAVIOURS_MOVEMENT_H

#include <irrTypes.h>
#include <vector3d.h>

//! How a gunboat moves: it comes up the arena to stand Hold units ahead of the player, however
//! far the player goes, and meanwhile weaves from side to side round its own lane or strafes,
//! sliding towards the player's lane.
struct SGunboatMove {
  enum EStyle { Weave, Strafe };
  EStyle Style = Weave;
  //! Its speed along the arena and sideways, in units a second.
  irr::f32 Speed = 12.f;
  irr::f32 SideSpeed = 10.f;
  //! How far ahead of the player it keeps.
  irr::f32 Hold = 90.f;
  //! Half the width of its weave, and the seconds one weave takes.
  irr::f32 Amplitude = 10.f;
  irr::f32 PeriodSeconds = 4.f;
};

//! Where a gunboat is after tickMs: lane is the x it weaves round, clockMs its time in play
//! (advanced by this call).
irr::core::vector3df moveGunboat(const SGunboatMove& move, const irr::core::vector3df& at, irr::f32 lane,
                                 irr::u32& clockMs, irr::u32 tickMs, const irr::core::vector3df& player);

//! A drone or a mine closes slowly on the player: at Speed, its heading turning at most
//! TurnDegrees a second, so that a player who moves keeps ahead of it.
struct SHoming {
  irr::f32 Speed = 14.f;
  irr::f32 TurnDegrees = 90.f;
};

//! Moves a homing enemy on for tickMs: heading is its unit heading, turned towards the player.
irr::core::vector3df moveHoming(const SHoming& homing, const irr::core::vector3df& at, irr::core::vector3df& heading,
                                irr::u32 tickMs, const irr::core::vector3df& player);

#endif
