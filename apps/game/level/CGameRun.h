#ifndef IVROMEL_GAME_LEVEL_CGAMERUN_H
#define IVROMEL_GAME_LEVEL_CGAMERUN_H

#include "entities/SScore.h"
#include "game/SGameResult.h"
#include "levels/SLevel.h"

#include <irrTypes.h>

#include <vector>

class IGameState;

//! One game: the levels it plays in order, the screens it ends on, and what goes on from
//! one level to the next (the score and the lives left). Its levels share it.
class CGameRun {
public:
  static constexpr irr::s32 StartingLives = 3;

  CGameRun(std::vector<SLevel> levels, SGameRunHooks hooks);

  const std::vector<SLevel>& getLevels() const { return _levels; }
  const SGameRunHooks& getHooks() const { return _hooks; }

  //! Points and kills of the levels played so far.
  SScore Score;
  //! Lives left, the one being played included.
  irr::s32 Lives = StartingLives;

  //! How the game stands, in the level of that index.
  SGameResult result(std::size_t levelIndex, bool won) const;
  //! The state the game goes to when it ends: the hook's, or a new main menu when there is
  //! no hook or it gives none.
  IGameState* endState(const SGameResult& result) const;

private:
  std::vector<SLevel> _levels;
  SGameRunHooks _hooks;
};

#endif
