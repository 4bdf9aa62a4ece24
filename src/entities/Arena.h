#ifndef IVROMEL_ENTITIES_ARENA_H
#define IVROMEL_ENTITIES_ARENA_H

#include <irrTypes.h>

//! The arena is -ArenaBound <= x <= ArenaBound and -ArenaDepth <= z <= ArenaDepth,
//! y unbounded. The player's movement keeps to the same box.
extern const irr::f32 ArenaBound;
//! The negation of ArenaBound, computed at start-up.
extern const irr::f32 ArenaLowerBound;
extern const irr::f32 ArenaDepth;

#endif
