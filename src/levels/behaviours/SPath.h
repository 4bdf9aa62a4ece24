#ifndef IVROMEL_LEVELS_BEHAVIOURS_SPATH_H
#define IVROMEL_LEVELS_BEHAVIOURS_SPATH_H

#include <irrTypes.h>
#include <vector3d.h>

#include <optional>
#include <string_view>
#include <vector>

//! A point a flying enemy makes for. One that is AtPlayer is where the player is when the
//! enemy turns towards it (At is then an offset from there): a dive at the player.
struct SPathPoint {
  irr::core::vector3df At;
  bool AtPlayer = false;
};

//! The course of a flying enemy: straight legs from point to point at Speed (units a second),
//! from outside the arena, through it, and out again; a path that Repeats starts over once it
//! has left, so that its enemies keep coming until they are shot down.
struct SPath {
  std::vector<SPathPoint> Points;
  irr::f32 Speed = 40.f;
  bool Repeats = true;
};

//! The named shapes a level file may give a path, each entering on one side (side -1 is the
//! left, 1 the right, 0 the middle):
//!   "sweep"  in at the far end, across the arena from side to side down to the near end, out behind the player;
//!   "dive"   in at the far end, down onto the player, on past it and out at the near end;
//!   "snake"  in at the far end, zigzagging the length of the arena;
//!   "loop"   in at the far end, a turn round the middle of the arena, a dive at the player, out at the far end;
//!   "flank"  in behind the player at the near end, up one side, across, a dive at the player, out at the near end.
std::optional<SPath> pathOfShape(std::string_view shape, irr::f32 side);
extern const char* const PathShapes[5];

//! Where the members of a formation fly on one path: an offset from the path (x sideways,
//! z along the arena) and a delay behind the first member.
struct SFormationSlot {
  irr::core::vector3df Offset;
  irr::u32 DelayMs = 0;
};

//! The slots of count members of a formation, spacing units apart:
//!   "line"    side by side;
//!   "column"  one behind the other on the same course;
//!   "vee"     a leader with the others behind it on both sides;
//!   "echelon" a diagonal, each behind and beside the one before.
std::optional<std::vector<SFormationSlot>> formationSlots(std::string_view formation, std::size_t count,
                                                          irr::f32 spacing, irr::f32 speed);
extern const char* const Formations[4];

#endif
