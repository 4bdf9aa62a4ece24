#ifndef IVROMEL_GAME_SETTINGSKEEPER_H
#define IVROMEL_GAME_SETTINGSKEEPER_H

#include "game/SettingsFile.h"

#include <filesystem>

//! The settings the game runs with and the file that keeps them: each change
//! is written at once, the options screen's Save and the menu's craft choice alike.
class CSettingsKeeper {
public:
  CSettingsKeeper(const std::filesystem::path& file, const SGameSettings& settings);

  const SGameSettings& settings() const { return _settings; }
  const std::filesystem::path& file() const { return _file; }

  //! Keeps settings and writes them (a file there that cannot be read whole is
  //! kept aside first): a Notice once written; otherwise an Error
  //! and a message box for the player (the settings then stay for this game
  //! only). Returns whether the file was written.
  bool save(const SGameSettings& settings);
  //! Keeps settings without writing them: the next save writes what it is given.
  void keep(const SGameSettings& settings) { _settings = settings; }

private:
  std::filesystem::path _file;
  SGameSettings _settings;
};

#endif
