/*
 * Chooses a boss's phase from the life it has left and moves its hull, first flying in and then
 * swinging from side to side. Both movements hold the same distance ahead of the player, and both
 * limit the step per tick, so a change of phase never makes the hull jump.
 */
#include "levels/behaviours/SBoss.h"

#include "entities/Arena.h"

#include <algorithm>
#include <cmath>

namespace {

//! It keeps this far inside the far end, however far the player goes.
const irr::f32 FarMargin = 15.f;

irr::f32 approach(irr::f32 value, irr::f32 goal, irr::f32 step) {
  return value < goal ? std::min(goal, value + step) : std::max(goal, value - step);
}

irr::f32 holdZ(const SBossPhase& phase, const irr::core::vector3df& player) {
  return std::min(player.Z + phase.Hold, ArenaDepth - FarMargin);
}

} // namespace

namespace boss {

std::size_t phaseAt(const SBossSpec& plan, irr::f32 left) {
  std::size_t phase = 0;
  // Stops at the first phase not yet reached, which is why Below must fall along the list. With 1,
  // 0.6 and 0.3, a life of 0.5 gives phase 1, and so does exactly 0.6.
  while (phase + 1 < plan.Phases.size() && left <= plan.Phases[phase + 1].Below)
    ++phase;
  return phase;
}

bool flyIn(irr::core::vector3df& position, irr::u32 tickMs, const irr::core::vector3df& player,
           const SBossPhase& phase) {
  const irr::f32 goal = holdZ(phase, player);
  position.Z = approach(position.Z, goal, EntrySpeed * static_cast<irr::f32>(tickMs) / 1000.f);
  return position.Z <= goal + 0.01f;
}

void swing(const SBossSpec& plan, const SBossPhase& phase, irr::core::vector3df& position, irr::f32 lane,
           irr::u32 swingMs, irr::u32 tickMs, const irr::core::vector3df& player) {
  const irr::f32 seconds = static_cast<irr::f32>(tickMs) / 1000.f;
  position.Z = approach(position.Z, holdZ(phase, player), std::max(phase.Speed, 10.f) * seconds);
  irr::f32 reach = ArenaBound - HullRadius;
  for (const SBossGun& gun : plan.Guns)
    reach = std::min(reach, ArenaBound - std::fabs(gun.Offset.X) - GunRadius);
  // A negative reach would give the clamp below a lower limit above its upper one, which is
  // undefined.
  reach = std::max(0.f, reach);
  // Dividing by reach makes phase.Speed the top sideways speed of the sway: at speed 6 and reach
  // 12, a full swing takes about 12.6 seconds.
  const irr::f32 sway = std::sin(static_cast<irr::f32>(swingMs) / 1000.f * phase.Speed / std::max(reach, 1.f));
  position.X =
      approach(position.X, std::clamp(lane + reach * sway, -reach, reach), std::max(phase.Speed, 1.f) * seconds);
}

} // namespace boss
