/*
 * Flies an enemy along a list of points at constant speed, however long the tick. The caller keeps
 * an SPathState between ticks: flyPathAfter holds the enemy at the start until its delay is over,
 * then flyPath spends each tick's distance leg by leg. A leg's target is fixed when the leg
 * begins, so a point at the player does not follow the player afterwards.
 */
#include "levels/behaviours/PathFlight.h"

#include "entities/Arena.h"

#include <algorithm>

irr::core::vector3df pathPoint(const SPath& path, std::size_t index, const irr::core::vector3df& offset,
                               const irr::core::vector3df& player) {
  if (path.Points.empty())
    return offset;
  const SPathPoint& point = path.Points[std::min(index, path.Points.size() - 1)];
  irr::core::vector3df at = point.At + offset;
  // Only the sideways offset applies here; the formation's Z offset is dropped.
  if (point.AtPlayer)
    at = player + point.At + irr::core::vector3df(offset.X, 0.f, 0.f);
  // Z is left unclamped so that paths can begin and end beyond the arena.
  at.X = std::clamp(at.X, ArenaLowerBound, ArenaBound);
  at.Y = 0.f;
  return at;
}

namespace {

void aimAt(SPathState& state, const irr::core::vector3df& target) {
  state.TargetX = target.X;
  state.TargetZ = target.Z;
}

} // namespace

void flyPath(const SPath& path, const irr::core::vector3df& offset, SPathState& state, irr::core::vector3df& position,
             irr::core::vector3df& heading, irr::u32 tickMs, const irr::core::vector3df& player) {
  if (state.Done)
    return;
  // One point makes no leg to fly: position stays as it is, and the path is done unless it
  // repeats.
  if (path.Points.size() < 2) {
    state.Done = !path.Repeats;
    return;
  }
  if (state.Leg == 0) {
    position = pathPoint(path, 0, offset, player);
    state.Leg = 1;
    aimAt(state, pathPoint(path, 1, offset, player));
  }
  irr::f32 left = path.Speed * static_cast<irr::f32>(tickMs) / 1000.f;
  // A long step may cross several short legs; a leg of no length is passed at once.
  for (int legs = 0; legs < 64 && left > 0.f; ++legs) {
    const irr::core::vector3df target(state.TargetX, 0.f, state.TargetZ);
    irr::core::vector3df way = target - position;
    const irr::f32 length = way.getLength();
    // A leg of almost no length keeps the old heading, which avoids dividing by zero.
    if (length > 1e-4f)
      heading = way / length;
    if (left < length) {
      position += heading * left;
      return;
    }
    // What remains is spent on the next leg: with 10 units to fly and 4 to the target, 6 carry
    // over.
    left -= length;
    position = target;
    if (state.Leg + 1 < path.Points.size()) {
      ++state.Leg;
    } else if (path.Repeats) {
      // A new round jumps straight to the first point; the way back is not flown.
      ++state.Rounds;
      position = pathPoint(path, 0, offset, player);
      state.Leg = 1;
    } else {
      state.Done = true;
      return;
    }
    aimAt(state, pathPoint(path, state.Leg, offset, player));
  }
}

void flyPathAfter(const SPath& path, const irr::core::vector3df& offset, irr::u32 delayMs, irr::u32 ageMs,
                  SPathState& state, irr::core::vector3df& position, irr::core::vector3df& heading, irr::u32 tickMs,
                  const irr::core::vector3df& player) {
  // State is untouched while waiting, so Leg is still 0 when the enemy sets off.
  if (ageMs < delayMs) {
    position = pathPoint(path, 0, offset, player);
    return;
  }
  // The part of the tick after it set off.
  flyPath(path, offset, state, position, heading, std::min(tickMs, ageMs - delayMs), player);
}
