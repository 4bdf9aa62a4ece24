#ifndef IVROMEL_GAME_SETTINGSFILE_H
#define IVROMEL_GAME_SETTINGSFILE_H

#include "SEngineConfig.h"
#include "SUserSettings.h"

#include <filesystem>
#include <string>

//! Everything the game keeps in its settings file ("config.xml"): the
//! configuration record (every binding slot and the three option flags), the
//! user settings (the device of the next start, the volume) and the game's own
//! choices (the craft).
struct SGameSettings {
  SEngineConfig Config;
  SUserSettings User;
  //! The craft-model entry the next game flies (the menu's "YF-19" or "YF-21").
  irr::u32 Craft = 0;

  bool operator==(const SGameSettings& other) const {
    return Config == other.Config && User == other.User && Craft == other.Craft;
  }
};

//! The default bindings and every other setting at its default.
//! The name tables must be filled (InputNames.h) and the driver names registered.
SGameSettings defaultSettings();

//! Reads the settings file. A missing file gives the defaults, silently. Each
//! entry that cannot be used (the whole file when it is not XML) is logged at
//! Warning with the file, the entry and what is used instead, and only that
//! entry takes its default.
SGameSettings readSettings(const std::filesystem::path& file);

//! As readSettings, from the file's text; source names the file in the Warnings.
SGameSettings settingsFromXml(const std::string& text, const std::string& source);

//! The text of a settings file holding settings: every binding slot the record
//! holds (all sixteen once the options screen has shown them), keys by the
//! names of the key-name table, so that it reads and edits by hand.
std::string settingsToXml(const SGameSettings& settings);

//! Replaces the settings file (see writeFileAtomically); false with the reason in error.
bool writeSettings(const std::filesystem::path& file, const SGameSettings& settings, std::string& error);

//! Files above this size are not read: a settings file is a few kilobytes.
inline constexpr std::uintmax_t MaxSettingsFileSize = 1024 * 1024;

#endif
