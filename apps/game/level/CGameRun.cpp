/*
 * Packs the run's score and the level reached into a result, and picks from that result the state
 * that follows the game.
 */
#include "game/level/CGameRun.h"

#include "corvane/text/WideText.h"
#include "states/CMenuState.h"

#include <irrTypes.h>

CGameRun::CGameRun(std::vector<SLevel> levels, SGameRunHooks hooks)
    : _levels(std::move(levels)), _hooks(std::move(hooks)) {}

SGameResult CGameRun::result(std::size_t levelIndex, bool won) const {
  SGameResult result;
  result.Points = Score.points;
  result.Kills = Score.kills;
  // The index counts from 0 and the level reached from 1: index 2 gives 3. An index past the last
  // level leaves the name unset.
  result.LevelReached = static_cast<irr::u32>(levelIndex + 1);
  if (levelIndex < _levels.size())
    result.LevelName = cvn::toWide(_levels[levelIndex].Name);
  result.Won = won;
  result.Difficulty = _hooks.Difficulty;
  return result;
}

IGameState* CGameRun::endState(const SGameResult& result) const {
  const auto& hook = result.Won ? _hooks.Victory : _hooks.GameOver;
  IGameState* state = hook ? hook(result) : nullptr;
  return state ? state : new CMenuState();
}
