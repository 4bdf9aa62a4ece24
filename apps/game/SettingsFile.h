#ifndef IVROMEL_GAME_SETTINGSFILE_H
#define IVROMEL_GAME_SETTINGSFILE_H

#include "events/CBindDescriptor.h"
#include "levels/Difficulty.h"
#include "SEngineConfig.h"
#include "SUserSettings.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

//! Everything the game keeps in its settings file ("config.xml"): the
//! configuration record (every binding slot and the three option flags), the
//! user settings (the device of the next start, the volume) and the game's own
//! choices (the craft, the difficulty, the window shown fullscreen, the pause
//! key, the music and effects volumes).
struct SGameSettings {
  SEngineConfig Config;
  SUserSettings User;
  //! The craft-model entry the next game flies (the menu's "YF-19" or "YF-21").
  irr::u32 Craft = 0;
  //! How hard the next game is (the menu's "Easy", "Normal" or "Hard").
  EDifficulty Difficulty = EDifficulty::Normal;
  //! Whether the window is shown over the whole screen (F5 in the game).
  bool WindowFullscreen = false;
  //! The game's pause key, beside the engine's actions (Escape pauses as well).
  CBindDescriptor Pause;
  //! The pause input's second slot: the gamepad's Start by default.
  CBindDescriptor PadPause;
  //! Music and effects volumes, from 0 to SUserSettings::MaxVolume, under the master volume.
  irr::u32 MusicVolume = SUserSettings::MaxVolume;
  irr::u32 EffectsVolume = SUserSettings::MaxVolume;

  bool operator==(const SGameSettings& other) const {
    return Config == other.Config && User == other.User && Craft == other.Craft && Difficulty == other.Difficulty &&
           WindowFullscreen == other.WindowFullscreen && Pause == other.Pause && PadPause == other.PadPause &&
           MusicVolume == other.MusicVolume && EffectsVolume == other.EffectsVolume;
  }
};

//! The default bindings and every other setting at its default.
//! The name tables must be filled (InputNames.h) and the driver names registered.
SGameSettings defaultSettings();

//! What a settings file gives: the settings and, for each entry that could not
//! be used, a Warning naming the file, the entry and what is used instead.
struct SSettingsReading {
  SGameSettings Settings;
  std::vector<std::string> Warnings;
};

//! The settings a settings file's text holds; source names the file in the
//! Warnings. Only an entry that cannot be used takes its default: a file that
//! is not XML throughout (cut short, say) gives the entries whose tags are whole.
SSettingsReading settingsReading(const std::string& text, const std::string& source);

//! As settingsReading, logging the Warnings.
SGameSettings settingsFromXml(const std::string& text, const std::string& source);

//! Reads the settings file. A missing file gives the defaults, silently; one
//! that cannot be read gives them with a Warning.
SSettingsReading readSettingsFile(const std::filesystem::path& file);

//! As readSettingsFile, logging the Warnings at Warning.
SGameSettings readSettings(const std::filesystem::path& file);

//! The settings file as the game reads it at start: the temporary files an
//! earlier run left beside it are removed, a file that cannot be read whole is
//! kept aside (NAME.damaged-<now>, see keepAside) and the Warnings logged; they
//! are returned for the player to see.
SSettingsReading loadSettings(const std::filesystem::path& file, std::time_t now);

//! The text of a settings file holding settings: every binding slot the record
//! holds (all sixteen once the options screen has shown them), keys by the
//! names of the key-name table, so that it reads and edits by hand.
std::string settingsToXml(const SGameSettings& settings);

//! Replaces the settings file (see writeFileAtomically); false with the reason in error.
bool writeSettings(const std::filesystem::path& file, const SGameSettings& settings, std::string& error);

//! The action name of the pause binding in the settings file, and its default key.
inline constexpr const char* PauseActionName = "Pause";
inline constexpr const wchar_t* DefaultPauseKey = L"p";

//! Files above this size are not read: a settings file is a few kilobytes.
inline constexpr std::uintmax_t MaxSettingsFileSize = 1024 * 1024;

#endif
