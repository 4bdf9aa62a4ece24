/*
 * Steps gunboats and homing enemies forward by one tick in the flat plane of the arena. Each
 * function takes the current position and returns the next one; what must last between ticks, the
 * gunboat's clock or the homing heading, is updated through a reference the caller keeps.
 */
#include "levels/behaviours/Movement.h"

#include "entities/Arena.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves value towards goal without passing it; step must not be negative.
irr::f32 approach(irr::f32 value, irr::f32 goal, irr::f32 step) {
  return value < goal ? std::min(goal, value + step) : std::max(goal, value - step);
}

} // namespace

irr::core::vector3df moveGunboat(const SGunboatMove& move, const irr::core::vector3df& at, irr::f32 lane,
                                 irr::u32& clockMs, irr::u32 tickMs, const irr::core::vector3df& player) {
  clockMs += tickMs;
  const irr::f32 seconds = static_cast<irr::f32>(tickMs) / 1000.f;
  irr::core::vector3df next = at;
  next.Z = approach(at.Z, std::min(player.Z + move.Hold, ArenaDepth), move.Speed * seconds);
  irr::f32 goalX = lane;
  if (move.Style == SGunboatMove::Weave) {
    // The floor on the period prevents a division by zero. With the default 4 seconds, the goal is
    // a full Amplitude to one side after 1000 ms.
    const irr::f32 phase =
        2.f * irr::core::PI * static_cast<irr::f32>(clockMs) / 1000.f / std::max(move.PeriodSeconds, 0.1f);
    goalX = lane + move.Amplitude * std::sin(phase);
  } else {
    // Strafing: its lane slides to the player's, a weave on top of it keeps it from
    // sitting still in front of the craft.
    goalX = player.X + move.Amplitude * 0.5f *
                           std::sin(2.f * irr::core::PI * static_cast<irr::f32>(clockMs) / 1000.f /
                                    std::max(move.PeriodSeconds, 0.1f));
  }
  // Only the goal is clamped, so a gunboat outside the bounds slides back in at SideSpeed instead
  // of jumping.
  goalX = std::clamp(goalX, ArenaLowerBound, ArenaBound);
  next.X = approach(at.X, goalX, move.SideSpeed * seconds);
  next.Y = 0.f;
  return next;
}

irr::core::vector3df moveHoming(const SHoming& homing, const irr::core::vector3df& at, irr::core::vector3df& heading,
                                irr::u32 tickMs, const irr::core::vector3df& player) {
  const irr::f32 seconds = static_cast<irr::f32>(tickMs) / 1000.f;
  irr::core::vector3df want = player - at;
  want.Y = 0.f;
  // A heading of no length has no angle to turn from, so it starts out along -z.
  if (heading.getLengthSQ() < 1e-6f)
    heading = irr::core::vector3df(0.f, 0.f, -1.f);
  if (want.getLengthSQ() > 1e-6f) {
    want.normalize();
    const irr::f32 now = std::atan2(heading.X, heading.Z);
    // The raw difference can be the long way round: from 170 to -170 degrees gives -340, which the
    // loops below bring to 20.
    irr::f32 turn = std::atan2(want.X, want.Z) - now;
    while (turn > irr::core::PI)
      turn -= 2.f * irr::core::PI;
    while (turn < -irr::core::PI)
      turn += 2.f * irr::core::PI;
    // The turn allowed in this tick: 90 degrees a second over 50 ms is 4.5 degrees.
    const irr::f32 most = homing.TurnDegrees * irr::core::DEGTORAD * seconds;
    const irr::f32 yaw = now + std::clamp(turn, -most, most);
    heading = irr::core::vector3df(std::sin(yaw), 0.f, std::cos(yaw));
  }
  irr::core::vector3df next = at + heading * (homing.Speed * seconds);
  next.X = std::clamp(next.X, ArenaLowerBound, ArenaBound);
  next.Z = std::clamp(next.Z, -ArenaDepth - 40.f, ArenaDepth + 40.f);
  next.Y = 0.f;
  return next;
}
