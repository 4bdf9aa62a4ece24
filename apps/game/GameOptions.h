#ifndef IVROMEL_GAME_GAMEOPTIONS_H
#define IVROMEL_GAME_GAMEOPTIONS_H

#include <filesystem>
#include <string>

//! What the game's command line asks for.
struct SGameOptions {
  //! The settings file: --config PATH, or the user's default one.
  std::filesystem::path SettingsFile;
  //! The high-score file: --scores PATH, or the user's default one.
  std::filesystem::path ScoresFile;
  bool Help = false;
};

//! Reads "--config PATH" (or "--config=PATH"), "--scores PATH" (or
//! "--scores=PATH") and "--help". False, with the reason in error, for anything else.
bool parseGameOptions(int argc, const char* const* argv, SGameOptions& options, std::string& error);

//! The lines --help prints.
extern const char* const GameUsage;

#endif
