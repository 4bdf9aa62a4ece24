#ifndef IVROMEL_LEVELS_BEHAVIOURS_MODEWEAPONS_H
#define IVROMEL_LEVELS_BEHAVIOURS_MODEWEAPONS_H

#include <irrTypes.h>
#include <vector3d.h>

#include <cstddef>
#include <vector>

//! What each of the craft's three modes is in a fight: the jet fast up and down the arena, with
//! a narrow gun that fires straight ahead; the walker quickest from side to side, with a wider
//! spread; the robot slow, with a heavy shot and a shield in front that stops part of what comes
//! at it from ahead.
struct SModeWeapon {
  const char* Mode;
  //! Times the mode's own speed, sideways and along the arena.
  irr::f32 SideFactor;
  irr::f32 AheadFactor;
  irr::u32 IntervalMs;
  irr::f32 ShotSpeed;
  irr::s32 Damage;
  //! Sideways distance between two parallel bullets of one pull.
  irr::f32 Spacing;
  //! Angle between two neighbouring bullets of a fan, in degrees (0: parallel).
  irr::f32 FanDegrees;
  //! Heat one pull of the trigger adds, whatever its bullets.
  irr::f32 Heat;
  //! Of a shot from ahead, within ShieldDegrees either side of straight ahead, this part
  //! gets through (1: no shield).
  irr::f32 FrontShield;
  irr::f32 ShieldDegrees;
  //! Bullets of one pull at weapon level 1; each level more adds one.
  irr::u32 Bullets;
};

//! One row per craft mode, in the order of the craft's modes: jet, walker, robot.
extern const SModeWeapon ModeWeapons[3];

//! A bullet of one pull: where it leaves from beside the muzzle, and its unit direction.
struct SGunShot {
  irr::core::vector3df Offset;
  irr::core::vector3df Direction;
};

//! The bullets of one pull of mode's gun at that weapon level, fired along +z.
std::vector<SGunShot> gunVolley(std::size_t mode, irr::u32 weaponLevel);

//! The damage that gets through the mode's shield of a shot of that damage, moving along
//! direction (a shot from ahead moves along -z).
irr::s32 shieldedDamage(std::size_t mode, irr::s32 damage, const irr::core::vector3df& direction);

#endif
