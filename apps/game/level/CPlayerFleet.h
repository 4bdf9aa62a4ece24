#ifndef IVROMEL_GAME_LEVEL_CPLAYERFLEET_H
#define IVROMEL_GAME_LEVEL_CPLAYERFLEET_H

#include "CEnemyFleet.h"

//! The player's side: the player and the bullets and missiles it fired. The level resolves
//! every collision itself, so the enemy side's plain fleet serves here too.
typedef CEnemyFleet CPlayerFleet;

#endif
