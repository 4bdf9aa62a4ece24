#ifndef IVROMEL_GAME_GAMEFRONTEND_H
#define IVROMEL_GAME_GAMEFRONTEND_H

#include "game/ScoreBook.h"
#include "game/SGameResult.h"

#include <irrTypes.h>

#include <filesystem>
#include <functional>

class CGameEngine;
class CSettingsKeeper;
class IGameState;

//! The game program around its levels: what the main menu's "Play", "Scores",
//! "YF-19" and "YF-21" do, the screens a game ends on, and the files behind
//! them (the high scores; the craft choice in the settings).
class CGameFrontEnd {
public:
  //! The first level of a game, which ends through hooks; null when it cannot
  //! be made (the player stays in the menu).
  typedef std::function<IGameState*(const SGameRunHooks& hooks)> TFirstLevel;

  //! Reads the high scores at once.
  CGameFrontEnd(CGameEngine& engine, CSettingsKeeper& settings, const std::filesystem::path& scoresFile,
                TFirstLevel firstLevel);
  //! Takes its hooks off the main menu.
  ~CGameFrontEnd();
  CGameFrontEnd(const CGameFrontEnd&) = delete;
  CGameFrontEnd& operator=(const CGameFrontEnd&) = delete;

  //! Every main menu from now on, the ones "Abort game" makes too, uses this
  //! front end; so do the options screens the menu and the pause screen open.
  void installMenuHooks();

  //! The game-over and victory screens, each with the high-score table.
  SGameRunHooks makeGameRunHooks();

  //! "Play": the engine's craft rebuilt from the chosen craft model when it
  //! flies another one, then the first level.
  IGameState* startGame();
  //! "YF-19", "YF-21": the craft of the next game, kept in the settings file.
  void chooseCraft(irr::u32 craftModel);
  irr::u32 chosenCraft() const;

  CScoreBook& scores() { return _scores; }

private:
  CGameEngine& _engine;
  CSettingsKeeper& _settings;
  CScoreBook _scores;
  TFirstLevel _firstLevel;
};

#endif
