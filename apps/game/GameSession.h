#ifndef IVROMEL_GAME_GAMESESSION_H
#define IVROMEL_GAME_GAMESESSION_H

#include "game/GameOptions.h"

#include <memory>

class CGameEvents;
class CGameFrontEnd;
class CMenuNavigator;
class CSettingsKeeper;
class IGameState;

//! One run of the game, from its start-up to its end. The programs that drive
//! the game (tools/monkey) start it the same way as the game's main.
class CGameSession {
public:
  //! Everything the game does before its first frame, once a log sink is
  //! registered: a UTF-8 locale, the name tables, the drivers the options
  //! screen offers, the user's settings, the engine's start-up with its frame
  //! rate, the sound, the script bindings, the start-up scripts and the menu's
  //! hooks, and the window fullscreen when
  //! the settings say so. Start-up failures ("Could not create device", ...) are thrown as std::runtime_error.
  explicit CGameSession(const SGameOptions& options);
  //! What the game does after its last frame: the sound stops.
  ~CGameSession();
  CGameSession(const CGameSession&) = delete;
  CGameSession& operator=(const CGameSession&) = delete;

  //! The first screen for CGameEngine::run: the main menu, or the first level
  //! with --play (the menu when that level cannot be read).
  IGameState* firstState() const;

private:
  std::shared_ptr<CSettingsKeeper> _settings;
  std::unique_ptr<CGameFrontEnd> _frontEnd;
  std::unique_ptr<CGameEvents> _events;
  //! The device's receiver while the session lasts; hands on to _events.
  std::unique_ptr<CMenuNavigator> _navigator;
  bool _playAtOnce = false;
};

#endif
