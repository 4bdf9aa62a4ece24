#ifndef IVROMEL_GAME_GAMERUN_H
#define IVROMEL_GAME_GAMERUN_H

#include "game/SGameResult.h"

#include <string>

class IGameState;

//! Where the game's levels are, in the data folder: every "*.lua" file there is a level, played
//! in the order of their file names.
extern const char* const LevelFolder;

//! The folder the next games take their levels from (LevelFolder until changed).
void setLevelFolder(const std::string& folder);
const std::string& getLevelFolder();

//! A new game at its first level, every level file read first: completing a level starts the
//! next, losing the last life ends on hooks.GameOver's state and completing the last level on
//! hooks.Victory's (a new main menu when a hook is missing or gives none). Null when a level
//! file cannot be used or there is none; that is logged at Error with the file and what is
//! wrong, and the caller stays where it is.
IGameState* createFirstLevel(const SGameRunHooks& hooks);
//! What the last createFirstLevel that gave null logged as wrong (the file, the line and the
//! problem, as the loader tells them); empty after one that made a level.
const std::string& lastLevelError();
//! The same with the levels of the folder given.
IGameState* createFirstLevel(const SGameRunHooks& hooks, const std::string& folder);

#endif
