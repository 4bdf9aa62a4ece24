#ifndef IVROMEL_LEVELS_BEHAVIOURS_PATHFLIGHT_H
#define IVROMEL_LEVELS_BEHAVIOURS_PATHFLIGHT_H

#include "levels/behaviours/SPath.h"

#include <irrTypes.h>
#include <vector3d.h>

//! Where an enemy is on its path: all it keeps from one tick to the next, plain numbers.
struct SPathState {
  //! The point it makes for; 0 before it sets off.
  irr::u32 Leg = 0;
  //! That point, fixed as the leg began.
  irr::f32 TargetX = 0.f;
  irr::f32 TargetZ = 0.f;
  irr::u32 Rounds = 0;
  bool Done = false;
};

//! The point index of the path, offset and kept inside the arena; a point at the player is where the player is.
irr::core::vector3df pathPoint(const SPath& path, std::size_t index, const irr::core::vector3df& offset,
                               const irr::core::vector3df& player);

//! Flies an enemy that has set off on for tickMs: position and heading move along the path.
void flyPath(const SPath& path, const irr::core::vector3df& offset, SPathState& state, irr::core::vector3df& position,
             irr::core::vector3df& heading, irr::u32 tickMs, const irr::core::vector3df& player);

//! The same for a member of a formation that sets off delayMs after it came: ageMs is its time
//! in play at the end of this tick. Until it sets off it waits where its path begins.
void flyPathAfter(const SPath& path, const irr::core::vector3df& offset, irr::u32 delayMs, irr::u32 ageMs,
                  SPathState& state, irr::core::vector3df& position, irr::core::vector3df& heading, irr::u32 tickMs,
                  const irr::core::vector3df& player);

#endif
