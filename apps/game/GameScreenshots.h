#ifndef IVROMEL_GAME_GAMESCREENSHOTS_H
#define IVROMEL_GAME_GAMESCREENSHOTS_H

#include <IEventReceiver.h>

#include <filesystem>

class CGameEngine;

//! Puts the game's screenshots in the user's pictures folder, never in the
//! data folder the game runs in: before the engine takes a picture (F12 or
//! engine.screenshot()) makes the folder and points the engine's screenshot
//! base name into it; for an F12, which it sees on its way to the device's
//! receiver (the game's keys, the engine), it logs where the picture goes.
//! When the folder cannot be made, the pictures go to the fallback folder (a
//! Warning says so).
class CGameScreenshots : public irr::IEventReceiver {
public:
  CGameScreenshots(CGameEngine& engine, const std::filesystem::path& folder, const std::filesystem::path& fallback);
  //! Gives the device back the receiver it had, if this one still has its events.
  ~CGameScreenshots() override;
  CGameScreenshots(const CGameScreenshots&) = delete;
  CGameScreenshots& operator=(const CGameScreenshots&) = delete;

  //! Takes the engine's device's events from now on, before the receiver it
  //! had, and becomes the engine's screenshot preparer.
  void install();
  bool OnEvent(const irr::SEvent& event) override;

  //! Makes the folder the next screenshot goes to and points the engine into
  //! it; the folder, or empty when neither could be made.
  std::filesystem::path prepare();

private:
  CGameEngine& _engine;
  std::filesystem::path _folder;
  std::filesystem::path _fallback;
  irr::IEventReceiver* _next = nullptr;
  //! An F12 press is on its way to the engine.
  bool _keyHeading = false;
};

#endif
