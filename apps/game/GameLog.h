#ifndef IVROMEL_GAME_GAMELOG_H
#define IVROMEL_GAME_GAMELOG_H

#include <filesystem>
#include <string>

//! How many runs' log files the game keeps: ivromel-game.log, .1.log and .2.log.
constexpr unsigned KeptGameLogs = 3;

//! Where the game's log went.
struct SGameLog {
  //! The log file of this run; empty when none could be written.
  std::filesystem::path File;
  //! Why there is no log file.
  std::string Problem;
};

//! Registers the game program's log sinks: the terminal, with Warning and
//! above only unless verbose (which also lowers the threshold to Debug), and a
//! file for every record, ivromel-game.log in folder (made when missing),
//! after the older runs' files have moved up one (KeptGameLogs kept).
SGameLog startGameLog(const std::filesystem::path& folder, bool verbose);

#endif
