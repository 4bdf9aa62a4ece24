#ifndef IVROMEL_LEVELS_BEHAVIOURS_SFIREPATTERN_H
#define IVROMEL_LEVELS_BEHAVIOURS_SFIREPATTERN_H

#include <irrTypes.h>
#include <vector3d.h>

#include <optional>
#include <string_view>
#include <vector>

//! How an enemy fires, each interval:
//!   Aimed   one shot at the player;
//!   Spread  Shots at once, fanned evenly across Angle degrees round the line to the player;
//!   Burst   Shots one after the other, GapMs apart, each aimed at the player as it leaves;
//!   Ring    Shots at once all round, the first one at the player.
struct SFirePattern {
  enum EKind { Aimed, Spread, Burst, Ring };
  EKind Kind = Aimed;
  irr::u32 Shots = 1;
  irr::f32 Angle = 0.f;
  irr::u32 GapMs = 150;
  //! Aimed where the player will be if it flies on as it does, rather than where it is.
  bool Lead = false;
};

//! Where to aim a shot of that speed (units a second) from `from` to meet a target at `at`
//! moving by step each tick of ticksPerSecond.
irr::core::vector3df leadOf(const irr::core::vector3df& from, const irr::core::vector3df& at,
                            const irr::core::vector3df& step, irr::f32 shotSpeed, irr::f32 ticksPerSecond);

//! The pattern of that name ("aimed", "spread", "burst", "ring").
std::optional<SFirePattern::EKind> firePatternNamed(std::string_view name);
extern const char* const FirePatternNames[4];

//! The unit directions (y 0) of the shots that leave at once from `from` at `target`.
std::vector<irr::core::vector3df> volleyOf(const SFirePattern& pattern, const irr::core::vector3df& from,
                                           const irr::core::vector3df& target);

//! When a gun of that pattern fires: its first volley after firstMs, then one every interval
//! (a burst's shots GapMs apart within it). The interval can change between two calls (a
//! difficulty, a boss's phase): it counts from the volley before.
class CFireClock {
public:
  CFireClock(const SFirePattern& pattern, irr::u32 intervalMs, irr::u32 firstMs);

  //! Time passes; gives how many volleys (for a burst, single shots) are due in this tick.
  irr::u32 update(irr::u32 tickMs);
  void setInterval(irr::u32 intervalMs);
  irr::u32 getInterval() const { return _intervalMs; }

private:
  SFirePattern _pattern;
  irr::u32 _intervalMs;
  irr::s32 _untilMs;
  //! Shots of the current burst still to go.
  irr::u32 _burstLeft = 0;
};

#endif
