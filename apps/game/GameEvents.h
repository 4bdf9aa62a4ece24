#ifndef IVROMEL_GAME_GAMEEVENTS_H
#define IVROMEL_GAME_GAMEEVENTS_H

#include <IEventReceiver.h>

class CGameEngine;
class CGameFrontEnd;
class CSettingsKeeper;

//! The device's events as the game takes them: what the game does beside the
//! engine (F5 switches the window between fullscreen and windowed and keeps
//! the choice in the settings; a click puts the menu's notice away), then the
//! engine's own handling, unchanged.
class CGameEvents : public irr::IEventReceiver {
public:
  CGameEvents(CGameEngine& engine, CSettingsKeeper& settings, CGameFrontEnd& frontEnd);

  bool OnEvent(const irr::SEvent& event) override;

  //! Shows the window as the settings say (at start).
  void applyFullscreen();
  //! Switches the window between fullscreen and windowed and keeps the new state.
  void switchFullscreen();

private:
  CGameEngine& _engine;
  CSettingsKeeper& _settings;
  CGameFrontEnd& _frontEnd;
};

#endif
