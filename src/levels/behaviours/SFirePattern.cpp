/*
 * Decides when an enemy gun fires and in which directions its shots leave. CFireClock counts down
 * the time and reports how many volleys are due, volleyOf gives the directions for one of them,
 * and leadOf supplies a target point ahead of a moving player. A burst is spread over time by the
 * clock, so volleyOf returns a single direction for each of its shots.
 */
#include "levels/behaviours/SFirePattern.h"

#include <algorithm>
#include <cmath>

// The order must match EKind, as firePatternNamed casts the index to it.
const char* const FirePatternNames[4] = {"aimed", "spread", "burst", "ring"};

std::optional<SFirePattern::EKind> firePatternNamed(std::string_view name) {
  for (int i = 0; i < 4; ++i)
    if (name == FirePatternNames[i])
      return static_cast<SFirePattern::EKind>(i);
  return std::nullopt;
}

std::vector<irr::core::vector3df> volleyOf(const SFirePattern& pattern, const irr::core::vector3df& from,
                                           const irr::core::vector3df& target) {
  irr::core::vector3df aim = target - from;
  aim.Y = 0.f;
  // With the target right on top of the gun there is no line to aim along, so it fires along -z.
  if (aim.getLengthSQ() < 1e-6f)
    aim = irr::core::vector3df(0.f, 0.f, -1.f);
  const irr::f32 yaw = std::atan2(aim.X, aim.Z);
  const auto direction = [](irr::f32 angle) { return irr::core::vector3df(std::sin(angle), 0.f, std::cos(angle)); };
  const irr::u32 shots = std::max<irr::u32>(1, pattern.Shots);
  std::vector<irr::core::vector3df> volley;
  switch (pattern.Kind) {
  case SFirePattern::Spread: {
    const irr::f32 fan = pattern.Angle * irr::core::DEGTORAD;
    for (irr::u32 i = 0; i < shots; ++i) {
      // A lone shot goes down the middle; 3 shots over 30 degrees leave at -15, 0 and 15.
      const irr::f32 t = shots == 1 ? 0.5f : static_cast<irr::f32>(i) / static_cast<irr::f32>(shots - 1);
      volley.push_back(direction(yaw - fan / 2.f + fan * t));
    }
    break;
  }
  case SFirePattern::Ring:
    for (irr::u32 i = 0; i < shots; ++i)
      volley.push_back(direction(yaw + 2.f * irr::core::PI * static_cast<irr::f32>(i) / static_cast<irr::f32>(shots)));
    break;
  case SFirePattern::Aimed:
  case SFirePattern::Burst:
    volley.push_back(direction(yaw));
    break;
  }
  return volley;
}

CFireClock::CFireClock(const SFirePattern& pattern, irr::u32 intervalMs, irr::u32 firstMs)
    : _pattern(pattern), _intervalMs(std::max<irr::u32>(1, intervalMs)), _untilMs(static_cast<irr::s32>(firstMs)) {}

irr::u32 CFireClock::update(irr::u32 tickMs) {
  // Time past the due moment is kept as a negative rest: with 30 ms to go and a 50 ms tick, a 100
  // ms interval leaves 80.
  _untilMs -= static_cast<irr::s32>(tickMs);
  irr::u32 due = 0;
  // Whatever the tick, a gun fires no more than a handful of times in it.
  for (int i = 0; i < 16 && _untilMs <= 0; ++i) {
    ++due;
    if (_pattern.Kind != SFirePattern::Burst) {
      _untilMs += static_cast<irr::s32>(_intervalMs);
      continue;
    }
    if (_burstLeft == 0)
      _burstLeft = std::max<irr::u32>(1, _pattern.Shots);
    --_burstLeft;
    // The next burst starts an interval after this one started.
    const irr::u32 gap = std::max<irr::u32>(1, _pattern.GapMs);
    // For 3 shots 150 ms apart and an interval of 1500, the burst takes 300 and the last shot is
    // followed by a wait of 1200. If the interval is shorter than the burst, the wait is still one
    // gap.
    const irr::u32 burstTime = gap * (std::max<irr::u32>(1, _pattern.Shots) - 1);
    _untilMs +=
        static_cast<irr::s32>(_burstLeft > 0 ? gap : std::max(gap, _intervalMs - std::min(_intervalMs, burstTime)));
  }
  return due;
}

void CFireClock::setInterval(irr::u32 intervalMs) {
  intervalMs = std::max<irr::u32>(1, intervalMs);
  // Shifts the running wait by the change: going from 1500 to 1000 with 700 left leaves 200.
  // Within a burst the wait is a gap, so it stays.
  if (_burstLeft == 0)
    _untilMs += static_cast<irr::s32>(intervalMs) - static_cast<irr::s32>(_intervalMs);
  _intervalMs = intervalMs;
}

irr::core::vector3df leadOf(const irr::core::vector3df& from, const irr::core::vector3df& at,
                            const irr::core::vector3df& step, irr::f32 shotSpeed, irr::f32 ticksPerSecond) {
  irr::core::vector3df aim = at;
  if (shotSpeed <= 0.f)
    return aim;
  // The time to the target and the target's place then, twice over: close enough for the speeds
  // of a fight.
  for (int i = 0; i < 3; ++i) {
    const irr::f32 seconds = (aim - from).getLength() / shotSpeed;
    // Step is movement per tick, hence the conversion: 2 seconds at 20 ticks a second is 40 steps.
    aim = at + step * (seconds * ticksPerSecond);
  }
  return aim;
}
