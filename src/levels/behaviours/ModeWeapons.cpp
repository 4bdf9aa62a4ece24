/*
 * Turns a craft mode and a weapon level into the bullets of one trigger pull, and works out how
 * much of an incoming shot gets past a mode's front shield. Both functions read one table row by
 * mode, and a mode above 2 uses the last row.
 */
#include "levels/behaviours/ModeWeapons.h"

#include <algorithm>
#include <cmath>

// Mode, sideways and ahead, interval, speed, damage, spacing, fan, heat, front shield, shield angle, bullets.
const SModeWeapon ModeWeapons[3] = {
    {"jet", 1.2f, 1.5f, 100, 1000.f, 5, 1.4f, 0.f, 10.f, 1.f, 0.f, 1},
    {"walker", 1.3f, 0.9f, 120, 800.f, 4, 0.6f, 7.f, 10.f, 1.f, 0.f, 2},
    {"robot", 0.55f, 0.6f, 260, 600.f, 16, 1.f, 3.f, 20.f, 0.35f, 50.f, 1},
};

std::vector<SGunShot> gunVolley(std::size_t mode, irr::u32 weaponLevel) {
  const SModeWeapon& gun = ModeWeapons[std::min<std::size_t>(mode, 2)];
  // Level 0 counts as level 1. The walker at level 3 fires 2 + 3 - 1 = 4 bullets.
  const irr::u32 bullets = gun.Bullets + std::max<irr::u32>(weaponLevel, 1) - 1;
  std::vector<SGunShot> volley;
  for (irr::u32 i = 0; i < bullets; ++i) {
    // Centres the volley on the muzzle: 4 bullets get slots -1.5, -0.5, 0.5 and 1.5.
    const irr::f32 slot = static_cast<irr::f32>(i) - static_cast<irr::f32>(bullets - 1) / 2.f;
    const irr::f32 yaw = slot * gun.FanDegrees * irr::core::DEGTORAD;
    volley.push_back(
        {irr::core::vector3df(slot * gun.Spacing, 0.f, 0.f), irr::core::vector3df(std::sin(yaw), 0.f, std::cos(yaw))});
  }
  return volley;
}

irr::s32 shieldedDamage(std::size_t mode, irr::s32 damage, const irr::core::vector3df& direction) {
  const SModeWeapon& gun = ModeWeapons[std::min<std::size_t>(mode, 2)];
  // Leaving early on zero or negative damage also keeps the minimum of 1 below from turning it
  // into a hit.
  if (gun.FrontShield >= 1.f || damage <= 0)
    return damage;
  irr::core::vector3df flat(direction.X, 0.f, direction.Z);
  if (flat.getLengthSQ() < 1e-9f)
    return damage;
  flat.normalize();
  // Coming from ahead is moving along -z: its angle from -z.
  const irr::f32 off = std::acos(std::clamp(-flat.Z, -1.f, 1.f)) * irr::core::RADTODEG;
  if (off > gun.ShieldDegrees)
    return damage;
  // A robot hit of 16 from ahead becomes 5.6, rounded to 6; a hit of 1 would round to 0, so it
  // stays 1.
  return std::max(1, static_cast<irr::s32>(std::lround(static_cast<irr::f32>(damage) * gun.FrontShield)));
}
