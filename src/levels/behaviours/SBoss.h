#ifndef IVROMEL_LEVELS_BEHAVIOURS_SBOSS_H
#define IVROMEL_LEVELS_BEHAVIOURS_SBOSS_H

#include "levels/behaviours/SFirePattern.h"

#include <irrTypes.h>
#include <vector3d.h>

#include <cstddef>
#include <vector>

//! A gun of a boss: a part of it that is shot off on its own.
struct SBossGun {
  //! From the hull's centre, as the player sees it: x to the right, z away from the player.
  irr::core::vector3df Offset;
  irr::s32 Life = 60;
  irr::s32 Score = 200;
  SFirePattern Pattern;
  irr::u32 IntervalMs = 1500;
};

//! A stage of a boss's attack, from the moment its life (hull and guns together) falls to
//! Below of what it was.
struct SBossPhase {
  irr::f32 Below = 1.f;
  //! Times the guns' fire rate.
  irr::f32 FireRate = 1.f;
  //! Its sideways speed, in units a second, and how far ahead of the player it keeps.
  irr::f32 Speed = 6.f;
  irr::f32 Hold = 120.f;
  //! The hull's own gun, silent while HullIntervalMs is 0.
  SFirePattern HullPattern;
  irr::u32 HullIntervalMs = 0;
};

//! What a level file says of a boss beyond what any enemy has (its hull's life, score, shots).
struct SBossSpec {
  std::vector<SBossGun> Guns;
  //! In falling order of Below, the first one's 1.
  std::vector<SBossPhase> Phases{SBossPhase()};
};

//! A boss flies in from beyond the far end, then keeps ahead of the player and swings from side
//! to side; its hull cannot be hurt while a gun stands, and its attack changes phase as its
//! life goes down. These are the steps its kind's behaviours take.
namespace boss {

//! Where it comes from, and how fast.
constexpr irr::f32 EntryZ = 250.f;
constexpr irr::f32 EntrySpeed = 30.f;
//! Its hull's radius, and a gun's.
constexpr irr::f32 HullRadius = 7.f;
constexpr irr::f32 GunRadius = 3.f;

//! The phase for the part of its life left (0 to 1): the last one whose Below that is at or under.
std::size_t phaseAt(const SBossSpec& plan, irr::f32 left);

//! Flies it in until it holds ahead of the player: true once it is there.
bool flyIn(irr::core::vector3df& position, irr::u32 tickMs, const irr::core::vector3df& player,
           const SBossPhase& phase);

//! One tick of its attack flight: swingMs is its time since it arrived, lane the x it swings
//! round, and it keeps every gun (and the hull) inside the arena.
void swing(const SBossSpec& plan, const SBossPhase& phase, irr::core::vector3df& position, irr::f32 lane,
           irr::u32 swingMs, irr::u32 tickMs, const irr::core::vector3df& player);

} // namespace boss

#endif
