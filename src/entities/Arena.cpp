/*
 * Sets an arena 40 units wide in x and 400 long in z.
 */
#include "entities/Arena.h"

#include <irrTypes.h>

const irr::f32 ArenaBound = 20.f;
const irr::f32 ArenaLowerBound = -ArenaBound;
const irr::f32 ArenaDepth = 200.f;
