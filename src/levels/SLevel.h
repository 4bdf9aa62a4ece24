#ifndef IVROMEL_LEVELS_SLEVEL_H
#define IVROMEL_LEVELS_SLEVEL_H

#include <irrTypes.h>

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
