#ifndef IVROMEL_GAME_GAMEFRONTEND_H
#define IVROMEL_GAME_GAMEFRONTEND_H

#include "game/ScoreBook.h"
#include "game/SGameResult.h"

#include <IGUITabControl.h>
#include <irrTypes.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CGameEngine;
class CMenuNotice;
class CSettingsKeeper;
class IGameState;

//! The game program around its levels: what the main menu's "Play", "Scores",
//! "YF-19" and "YF-21" do, its choice of difficulty, the screens a game ends on,
//! and the files behind them (the high scores; the craft and the difficulty in
//! the settings).
class CGameFrontEnd {
public:
  //! The first level of a game, which ends through hooks; null when it cannot
  //! be made (the player stays in the menu).
  typedef std::function<IGameState*(const SGameRunHooks& hooks)> TFirstLevel;
  //! Why the first level could not be made, after TFirstLevel gave null.
  typedef std::function<std::string()> TLevelError;

  //! Reads the high scores at once. With levelError, a first level that cannot
  //! be made is told to the player in a message box.
  CGameFrontEnd(CGameEngine& engine, CSettingsKeeper& settings, const std::filesystem::path& scoresFile,
                TFirstLevel firstLevel, TLevelError levelError = TLevelError());
  //! Takes its hooks off the main menu.
  ~CGameFrontEnd();
  CGameFrontEnd(const CGameFrontEnd&) = delete;
  CGameFrontEnd& operator=(const CGameFrontEnd&) = delete;

  //! Every main menu from now on, the ones "Abort game" makes too, uses this
  //! front end; "Credits" shows the game's credits; the menu and the pause
  //! screen open the game's options screen.
  void installMenuHooks();

  //! Notices for the player (a damaged file, entries replaced by defaults), shown
  //! with the high-score file's in one line at the bottom of the first menu.
  void addMenuNotices(const std::vector<std::string>& notices);
  //! Everything the first menu tells, the high-score file's notices included.
  const std::vector<std::string>& menuNotices() const { return _notices; }
  //! The notice line on the menu now, or null.
  CMenuNotice* menuNotice() const { return _notice; }
  //! Puts the notice line away (the player clicked).
  void dismissMenuNotice();

  //! The game-over and victory screens, each with the high-score table, and the
  //! difficulty chosen.
  SGameRunHooks makeGameRunHooks();

  //! "Play": the engine's craft rebuilt from the chosen craft model when it
  //! flies another one, then the first level.
  IGameState* startGame();
  //! "YF-19", "YF-21": the craft of the next game, kept in the settings file.
  void chooseCraft(irr::u32 craftModel);
  irr::u32 chosenCraft() const;
  //! "Easy", "Normal", "Hard" (under the craft buttons): the difficulty of the next game, kept in the settings file.
  void chooseDifficulty(EDifficulty difficulty);
  EDifficulty chosenDifficulty() const;

  CScoreBook& scores() { return _scores; }

private:
  CGameEngine& _engine;
  CSettingsKeeper& _settings;
  //! On the menu's tab, the first time a menu loads.
  void showMenuNotice(irr::gui::IGUITab* menuTab);
  //! On the menu's tab, every time a menu loads.
  void addDifficultyChoice(irr::gui::IGUITab* menuTab);

  CScoreBook _scores;
  TFirstLevel _firstLevel;
  TLevelError _levelError;
  std::vector<std::string> _notices;
  bool _noticesShown = false;
  //! Held until the front end ends, so that it outlives the menu it was on.
  CMenuNotice* _notice = nullptr;
};

#endif
