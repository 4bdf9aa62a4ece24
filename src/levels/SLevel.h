#ifndef IVROMEL_LEVELS_SLEVEL_H
#define IVROMEL_LEVELS_SLEVEL_H

#include "levels/behaviours/SBoss.h"
#include "levels/behaviours/SFirePattern.h"
#include "levels/behaviours/SPath.h"

#include <irrTypes.h>
#include <vector3d.h>

#include <memory>
#include <string>
#include <vector>

//! How many numbers of its own an enemy kind may read from a level file (see SEnemyKind::Params).
constexpr std::size_t MaxKindParams = 6;

//! One enemy as a level file places it.
struct SEnemySpec {
  //! Its row in the table of enemy kinds (levels/EnemyKinds.h).
  irr::u32 Kind = 0;
  //! Where it stands (y is 0), inside the arena.
  irr::f32 X = 0.f;
  irr::f32 Z = 0.f;
  irr::s32 Life = 1;
  //! Points for destroying it.
  irr::s32 Score = 0;
  //! Time between two shots.
  irr::u32 FireIntervalMs = 1000;
  //! It fires only at a player that close.
  irr::f32 Range = 100.f;
  //! Life a shot of it takes from the player.
  irr::s32 Damage = 0;
  //! Speed of its shots, in units per second.
  irr::f32 ShotSpeed = 0.f;
  //! The numbers of its kind's own, in the order of the kind's Params; the kind's defaults
  //! where the file gives none.
  irr::f32 Params[MaxKindParams] = {};
  //! How it fires each interval (its kind's pattern where the file gives none).
  SFirePattern Pattern;
  //! The chance, 0 to 1, that it leaves a pickup when destroyed.
  irr::f32 DropChance = 0.f;
  //! A flying enemy's course, shared by its formation, and its place in the formation.
  std::shared_ptr<const SPath> Path;
  irr::core::vector3df SlotOffset;
  irr::u32 SlotDelayMs = 0;
  //! A boss's guns and phases.
  std::shared_ptr<const SBossSpec> Boss;
};

//! A wave: the enemies that come at once, at its start time at the latest.
struct SWaveSpec {
  irr::u32 StartMs = 0;
  std::vector<SEnemySpec> Enemies;
};

//! A level as its Lua file describes it.
struct SLevel {
  //! The file it came from.
  std::string File;
  std::string Name;
  //! One of the generated skies: "day", "dusk" or "night".
  std::string Sky;
  //! In the order of the file, their start times never decreasing.
  std::vector<SWaveSpec> Waves;
};

#endif
