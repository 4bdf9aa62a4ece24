/*
 * Builds the ready-made flight paths and the places of a formation's members from their names. A
 * path is a list of points, fixed in the arena or relative to the player, and is mirrored by the
 * side it comes from. A formation gives each member a sideways offset and a delay, so members
 * further back fly the same path later. An unknown shape gives no path.
 */
#include "levels/behaviours/SPath.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// pathOfShape compares with its own literals, so a name added only here is still unknown to it.
const char* const PathShapes[5] = {"sweep", "dive", "snake", "loop", "flank"};
const char* const Formations[4] = {"line", "column", "vee", "echelon"};

namespace {

//! Beyond the ends of the arena (its depth is 200): where flying enemies come from and go to.
const irr::f32 Outside = 240.f;

SPathPoint at(irr::f32 x, irr::f32 z) { return {irr::core::vector3df(x, 0.f, z), false}; }

SPathPoint player(irr::f32 x = 0.f, irr::f32 z = 0.f) { return {irr::core::vector3df(x, 0.f, z), true}; }

} // namespace

std::optional<SPath> pathOfShape(std::string_view shape, irr::f32 side) {
  // A shape drawn from the right mirrors the same shape from the left.
  const irr::f32 s = side == 0.f ? 1.f : (side < 0.f ? -1.f : 1.f);
  // Side 0 enters along the centre line, then follows the unmirrored shape.
  const irr::f32 in = side == 0.f ? 0.f : 16.f * s;
  SPath path;
  if (shape == "sweep") {
    path.Points = {at(in, Outside), at(14 * s, 110),   at(-14 * s, 60),  at(14 * s, 10),       at(-14 * s, -40),
                   at(14 * s, -90), at(-14 * s, -140), at(12 * s, -185), at(-16 * s, -Outside)};
  } else if (shape == "dive") {
    path.Points = {at(in, Outside), at(12 * s, 90), player(), at(-10 * s, -Outside)};
    path.Speed = 45.f;
  } else if (shape == "snake") {
    path.Points = {at(in, Outside)};
    // Nine turns, 45 apart, run from z 170 down to -190 on alternating sides.
    for (int i = 0; i < 9; ++i)
      path.Points.push_back(at((i % 2 == 0 ? -15.f : 15.f) * s, 170.f - 45.f * static_cast<irr::f32>(i)));
    path.Points.push_back(at(0.f, -Outside));
  } else if (shape == "loop") {
    path.Points = {at(in, Outside)};
    // Round the middle of the arena, anticlockwise from the right (mirrored from the left).
    for (int i = 0; i <= 8; ++i) {
      // Steps of 45 degrees; the ninth point repeats the first and closes the loop, which spans z
      // 10 to 110.
      const irr::f32 angle = static_cast<irr::f32>(i) * irr::core::PI / 4.f;
      path.Points.push_back(at(14.f * s * std::cos(angle), 60.f + 50.f * std::sin(angle)));
    }
    path.Points.push_back(player());
    path.Points.push_back(at(-14 * s, -Outside));
  } else if (shape == "flank") {
    // Comes from behind the player's end, runs up one side to z 120, then turns back through the
    // player's position.
    path.Points = {at(18 * s, -Outside), at(18 * s, 120), at(-14 * s, 100), player(), at(16 * s, -Outside)};
    path.Speed = 45.f;
  } else {
    return std::nullopt;
  }
  return path;
}

std::optional<std::vector<SFormationSlot>> formationSlots(std::string_view formation, std::size_t count,
                                                          irr::f32 spacing, irr::f32 speed) {
  const auto delayOf = [speed](irr::f32 distance) {
    // The time needed to fly the distance: 20 units at speed 40 give 500 ms. The floor of 1
    // prevents a division by zero.
    return static_cast<irr::u32>(std::lround(1000.f * distance / std::max(speed, 1.f)));
  };
  std::vector<SFormationSlot> slots;
  for (std::size_t i = 0; i < count; ++i) {
    const irr::f32 n = static_cast<irr::f32>(i);
    SFormationSlot slot;
    if (formation == "line") {
      // Centred on the path: 3 members 10 apart stand at -10, 0 and 10.
      slot.Offset.X = (n - static_cast<irr::f32>(count - 1) / 2.f) * spacing;
    } else if (formation == "column") {
      slot.DelayMs = delayOf(n * spacing);
    } else if (formation == "vee") {
      // 0 leads; 1 and 2 are one step behind it, left and right; 3 and 4 two steps.
      const irr::f32 rank = std::ceil(n / 2.f);
      // With a spacing of 10, member 3 has rank 2, so it flies at x -20 and sets off 20 units of
      // flight after the leader.
      slot.Offset.X = (i % 2 == 1 ? -rank : rank) * spacing;
      slot.DelayMs = delayOf(rank * spacing);
    } else if (formation == "echelon") {
      // Member 0 leads on the path itself, and with a positive spacing the others trail off
      // towards +x.
      slot.Offset.X = n * spacing;
      slot.DelayMs = delayOf(n * spacing);
    } else {
      return std::nullopt;
    }
    slots.push_back(slot);
  }
  return slots;
}
