/*
 * Simulates one boss. update moves it and returns the shots of the tick, hit takes life from one
 * part, and both queue events for takeEvents to hand over. One life list holds the hull at 0 and
 * gun i at i + 1, while the spec's guns and their clocks count from 0. hit ends in enterPhases, so
 * a phase entered there sets speed, hold and fire from the next update on.
 */
#include "levels/behaviours/CBoss.h"

#include "entities/Arena.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

//! Where it comes from: past the far end of the arena.
const irr::f32 EntryZ = 250.f;
//! It keeps this far inside the far end, however far the player goes.
const irr::f32 FarMargin = 15.f;

irr::f32 approach(irr::f32 value, irr::f32 goal, irr::f32 step) {
  return value < goal ? std::min(goal, value + step) : std::max(goal, value - step);
}

// Divides the interval by the rate: 1500 ms at rate 2 gives 750. The result is at least 50 ms, and
// a rate below 0.05 counts as 0.05, which also keeps zero out of the division.
irr::u32 scaled(irr::u32 intervalMs, irr::f32 rate) {
  return static_cast<irr::u32>(std::max(50.f, static_cast<irr::f32>(intervalMs) / std::max(rate, 0.05f)));
}

} // namespace

CBoss::CBoss(SBossSpec spec, irr::f32 lane)
    : _spec(std::move(spec)), _lane(lane), _position(lane, 0.f, EntryZ), _hullGun(SFirePattern(), 1000, 0) {
  // One phase must exist: front() below and the lookup by _phase in update rely on it.
  if (_spec.Phases.empty())
    _spec.Phases.emplace_back();
  _spec.Phases.front().Below = 1.f;
  // enterPhases compares only with the next phase, so the thresholds must fall along the list. The
  // first is left out of the sort because it is the opening phase.
  std::stable_sort(_spec.Phases.begin() + 1, _spec.Phases.end(),
                   [](const SBossPhase& a, const SBossPhase& b) { return a.Below > b.Below; });
  _life.push_back(std::max(1, _spec.HullLife));
  for (std::size_t i = 0; i < _spec.Guns.size(); ++i) {
    const SBossGun& gun = _spec.Guns[i];
    _life.push_back(std::max(1, gun.Life));
    // The guns do not all fire at once.
    _guns.emplace_back(gun.Pattern, gun.IntervalMs, 600 + static_cast<irr::u32>(i) * gun.IntervalMs / 3);
  }
  _fullLife = getLife();
  const SBossPhase& first = _spec.Phases.front();
  _hullGun = CFireClock(first.HullPattern, std::max<irr::u32>(1, first.HullIntervalMs), 800);
}

irr::s32 CBoss::getLife() const {
  return std::accumulate(_life.begin(), _life.end(), 0,
                         [](irr::s32 sum, irr::s32 life) { return sum + std::max(0, life); });
}

irr::core::vector3df CBoss::getPartPosition(std::size_t part) const {
  return part == 0 ? _position : _position + _spec.Guns[part - 1].Offset;
}

irr::f32 CBoss::getPartRadius(std::size_t part) const {
  return part == 0 ? _spec.HullRadius : _spec.Guns[part - 1].Radius;
}

std::vector<CBoss::SEvent> CBoss::takeEvents() { return std::exchange(_events, {}); }

irr::s32 CBoss::hit(std::size_t part, irr::s32 damage) {
  if (part >= _life.size() || _life[part] <= 0 || isDead() || damage <= 0)
    return 0;
  if (part == 0) {
    const bool armoured = std::any_of(_life.begin() + 1, _life.end(), [](irr::s32 life) { return life > 0; });
    // Whole-number division: a shot of 10 gets 2 through, and one of 3 would get 0, so it is
    // raised to 1.
    if (armoured)
      damage = std::max(1, damage / ArmourDivisor);
  }
  const irr::s32 taken = std::min(damage, _life[part]);
  _life[part] -= taken;
  // The hull's death empties the guns too, with a single Died event and no PartDestroyed for guns
  // that still stood.
  if (_life[part] <= 0) {
    _events.push_back({part == 0 ? SEvent::Died : SEvent::PartDestroyed, part, getPartPosition(part)});
    if (part == 0)
      std::fill(_life.begin(), _life.end(), 0);
  }
  if (!isDead())
    enterPhases();
  return taken;
}

void CBoss::enterPhases() {
  // With a hull of 300 and two guns of 60, losing both guns leaves 300 / 420, about 0.71, so a
  // phase with Below at 0.75 begins before the hull is touched.
  const irr::f32 left = static_cast<irr::f32>(getLife()) / static_cast<irr::f32>(std::max(1, _fullLife));
  // A heavy blow may pass more than one threshold: every phase it passes is entered.
  while (_phase + 1 < _spec.Phases.size() && left <= _spec.Phases[_phase + 1].Below) {
    ++_phase;
    const SBossPhase& phase = _spec.Phases[_phase];
    _hullGun = CFireClock(phase.HullPattern, std::max<irr::u32>(1, phase.HullIntervalMs), 500);
    _events.push_back({SEvent::PhaseChanged, _phase, _position});
  }
}

std::vector<CBoss::SShot> CBoss::update(irr::u32 tickMs, const irr::core::vector3df& player, irr::f32 fireRate) {
  std::vector<SShot> shots;
  if (isDead())
    return shots;
  const SBossPhase& phase = _spec.Phases[_phase];
  const irr::f32 seconds = static_cast<irr::f32>(tickMs) / 1000.f;
  const irr::f32 holdZ = std::min(player.Z + phase.Hold, ArenaDepth - FarMargin);
  if (!_arrived) {
    _position.Z = approach(_position.Z, holdZ, _spec.EntrySpeed * seconds);
    if (_position.Z <= holdZ + 0.01f) {
      _arrived = true;
      _events.push_back({SEvent::Arrived, 0, _position});
    }
    // Nothing fires on the way in, nor in the tick of arrival, and _clockMs stays 0 so that the
    // swing starts from the lane.
    return shots;
  }
  _clockMs += tickMs;
  _position.Z = approach(_position.Z, holdZ, std::max(phase.Speed, 10.f) * seconds);
  // Side to side across the arena, its guns' offsets kept inside it.
  irr::f32 reach = ArenaBound - _spec.HullRadius;
  for (const SBossGun& gun : _spec.Guns)
    reach = std::min(reach, ArenaBound - std::fabs(gun.Offset.X) - gun.Radius);
  // A negative reach would give std::clamp a lower bound above its upper one, which is undefined.
  reach = std::max(0.f, reach);
  // Dividing by reach holds the swing's peak speed at phase.Speed: at speed 6 and reach 30 the
  // angle grows by 0.2 a second, and 30 * 0.2 is 6 units a second.
  const irr::f32 swing = std::sin(static_cast<irr::f32>(_clockMs) / 1000.f * phase.Speed / std::max(reach, 1.f));
  _position.X = approach(_position.X, std::clamp(_lane + reach * swing, -reach, reach), phase.Speed * seconds);

  const irr::f32 rate = phase.FireRate * fireRate;
  for (std::size_t i = 0; i < _guns.size(); ++i) {
    _guns[i].setInterval(scaled(_spec.Guns[i].IntervalMs, rate));
    // A destroyed gun's clock still runs, but its volleys are dropped.
    const irr::u32 due = _guns[i].update(tickMs);
    if (_life[i + 1] <= 0)
      continue;
    const irr::core::vector3df from = getPartPosition(i + 1);
    for (irr::u32 n = 0; n < due; ++n)
      for (const irr::core::vector3df& direction : volleyOf(_spec.Guns[i].Pattern, from, player))
        shots.push_back({from, direction});
  }
  if (phase.HullIntervalMs > 0) {
    // The phase's FireRate is left out: it scales the guns, while the hull's gun has its own
    // interval in each phase.
    _hullGun.setInterval(scaled(phase.HullIntervalMs, fireRate));
    const irr::u32 due = _hullGun.update(tickMs);
    for (irr::u32 n = 0; n < due; ++n)
      for (const irr::core::vector3df& direction : volleyOf(phase.HullPattern, _position, player))
        shots.push_back({_position, direction});
  }
  return shots;
}
