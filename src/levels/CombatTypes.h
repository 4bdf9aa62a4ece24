#ifndef IVROMEL_LEVELS_COMBATTYPES_H
#define IVROMEL_LEVELS_COMBATTYPES_H

#include "levels/Difficulty.h"
#include "levels/SLevel.h"

#include <irrTypes.h>
#include <vector3d.h>

#include <vector>

//! Every id the combat hands out (enemies, projectiles, pickups) is above this; 0 means none.
constexpr irr::u32 NoId = 0;

//! How many numbers an enemy's behaviours may keep from one tick to the next.
constexpr std::size_t EnemyMemory = 4;

//! An enemy in play: plain positions and numbers, no scene node. Its kind's behaviours move it
//! and make it fire; the combat hits and destroys it.
struct SEnemy {
  irr::u32 Id = NoId;
  //! Its row in the table of enemy kinds.
  irr::u32 Kind = 0;
  //! What the level file said of it, with the difficulty applied.
  SEnemySpec Placed;
  irr::core::vector3df Position;
  //! Where it was at the start of this tick: the combat sweeps it from there.
  irr::core::vector3df From;
  //! Its heading about the vertical, in degrees from +z towards +x, in [0, 360].
  irr::f32 Yaw = 0.f;
  irr::s32 Life = 1;
  //! Until it may fire again.
  irr::s32 ReloadMs = 0;
  //! Time since it came.
  irr::u32 AgeMs = 0;
  //! How far along its path it is, in the units its movement chooses (a path's time, in ms).
  irr::f32 PathTime = 0.f;
  //! A part of a bigger enemy (a boss's gun, its armour): the id of the whole, which moves it
  //! (its position is the whole's plus Offset, turned by the whole's Yaw). NoId for a whole.
  irr::u32 Parent = NoId;
  irr::core::vector3df Offset;
  //! Whether the player's shots can hurt it now (a boss's core while its guns stand).
  bool Vulnerable = true;
  //! A stage of its behaviour (a boss's phase); its behaviours count them.
  irr::u32 Phase = 0;
  //! Whatever else its behaviours keep.
  irr::f32 Memory[EnemyMemory] = {};
};

//! A shot a fire behaviour asks for: the combat makes the projectile.
struct SShot {
  //! Its row in the table of projectile kinds.
  irr::u32 Projectile = 0;
  irr::core::vector3df From;
  //! Its heading, of length 1, in the horizontal plane.
  irr::core::vector3df Direction{0.f, 0.f, 1.f};
  //! In units per second.
  irr::f32 Speed = 0.f;
  irr::s32 Damage = 0;
};

//! A bullet or a missile in flight, of either side.
struct SProjectile {
  irr::u32 Id = NoId;
  //! Its row in the table of projectile kinds.
  irr::u32 Kind = 0;
  bool FromPlayer = false;
  irr::core::vector3df Position;
  //! Where it was at the start of this tick.
  irr::core::vector3df From;
  //! Its heading, of length 1.
  irr::core::vector3df Direction{0.f, 0.f, 1.f};
  irr::f32 Speed = 0.f;
  irr::f32 Radius = 1.f;
  //! A shootable missile takes this much before it goes up.
  irr::s32 Life = 1;
  irr::s32 Damage = 0;
  irr::u32 AgeMs = 0;
  //! What a homing one chases: an enemy's id, PlayerTarget or NoId (it flies straight).
  irr::u32 Target = NoId;
  static constexpr irr::u32 PlayerTarget = 0xffffffffu;
};

//! Something the player picks up by flying through it (a power-up an enemy left).
struct SPickup {
  irr::u32 Id = NoId;
  //! What it is: a number its maker and its taker agree on.
  irr::u32 Kind = 0;
  irr::core::vector3df Position;
  //! Units per second.
  irr::core::vector3df Velocity;
  irr::f32 Radius = 3.f;
  irr::u32 AgeMs = 0;
  //! It goes away after this long (0: when it leaves the arena).
  irr::u32 LifetimeMs = 0;
};

//! What an enemy's behaviours see of the fight, each tick.
struct SCombatContext {
  irr::core::vector3df Player;
  //! The player's displacement this tick.
  irr::core::vector3df PlayerVelocity;
  //! The craft flies and can be hurt (not exploded, the level not over).
  bool PlayerInPlay = true;
  //! The combat's time at the end of this tick, and the tick's length.
  irr::u32 TimeMs = 0;
  irr::u32 TickMs = 0;
  SDifficultyScale Scale;
  //! Every enemy in play (the one moving among them), for parts that follow their whole.
  const std::vector<SEnemy>* Enemies = nullptr;
};

#endif
