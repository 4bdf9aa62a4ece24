#ifndef IVROMEL_GAME_SGAMERESULT_H
#define IVROMEL_GAME_SGAMERESULT_H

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
};

//! The screens a game goes to when it ends; the game program supplies them.
//! Each returns a new state for the stack (or null to go back to a new main menu).
struct SGameRunHooks {
  std::function<IGameState*(const SGameResult&)> GameOver;
  std::function<IGameState*(const SGameResult&)> Victory;
};

#endif
