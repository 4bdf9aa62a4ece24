#ifndef IVROMEL_GAME_GAMEOPTIONS_H
#define IVROMEL_GAME_GAMEOPTIONS_H

#include <filesystem>
#include <optional>
#include <string>

//! What the game's command line asks for.
struct SGameOptions {
  //! The settings file: --config PATH, or the user's default one.
  std::filesystem::path SettingsFile;
  //! The high-score file: --scores PATH, or the user's default one.
  std::filesystem::path ScoresFile;
  //! The folder of the levels: --levels PATH, or empty for the game's own.
  std::filesystem::path LevelFolder;
  //! The game's data folder: --data DIR, or empty to look for it (see findDataFolder).
  std::filesystem::path DataFolder;
  //! --verbose: every record on the terminal too, not only Warning and above.
  bool Verbose = false;
  //! --play: the first level at once, without the main menu.
  bool Play = false;
  bool Help = false;
  //! --fps N: the most frames drawn per second (0: no limit); unset, see frameRateLimit.
  std::optional<unsigned> FrameRate;
  //! --frames N: the game ends by itself after N frames; 0 for never.
  unsigned Frames = 0;
};

//! The frame rate limit of the game's loop: the one asked for with --fps;
//! otherwise none while the buffer swap waits for the display's refresh
//! (vsync on), or the settings' rate (0: no limit).
unsigned frameRateLimit(const SGameOptions& options, bool vsyncOn, unsigned settingsRate);

//! Reads "--config PATH" (or "--config=PATH"), "--scores PATH" (or
//! "--scores=PATH"), "--levels PATH" (or "--levels=PATH"), "--play", "--fps N",
//! "--frames N" (or with "=") and "--help". False, with the reason in error, for
//! anything else.
bool parseGameOptions(int argc, const char* const* argv, SGameOptions& options, std::string& error);

//! The lines --help prints.
extern const char* const GameUsage;

#endif
