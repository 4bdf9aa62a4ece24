#ifndef IVROMEL_GAME_SGAMERESULT_H
#define IVROMEL_GAME_SGAMERESULT_H

#include "levels/Difficulty.h"

#include <irrTypes.h>

#include <functional>
#include <string>

class IGameState;

//! How a game (a run through the levels) ended, for the end screens and the high scores.
struct SGameResult {
  irr::s32 Points = 0;
  irr::s32 Kills = 0;
  //! 1 for the first level; the level the player was in when the game ended.
  irr::u32 LevelReached = 1;
  std::wstring LevelName;
  //! The last level was completed.
  bool Won = false;
  //! How hard the game was played.
  EDifficulty Difficulty = EDifficulty::Normal;
};

//! What the game program gives a game: the screens it goes to when it ends, each returning a
//! new state for the stack (or null to go back to a new main menu), and how hard it is played.
struct SGameRunHooks {
  std::function<IGameState*(const SGameResult&)> GameOver;
  std::function<IGameState*(const SGameResult&)> Victory;
  //! Chosen on the menu before "Play"; the game's result carries it to the end screens.
  EDifficulty Difficulty = EDifficulty::Normal;
};

#endif
