#ifndef IVROMEL_TOOLS_MONKEY_CHILDRUN_H
#define IVROMEL_TOOLS_MONKEY_CHILDRUN_H

#include <cstdint>
#include <string>

namespace monkey {

struct SChildOptions {
  std::uint64_t Seed = 0;
  std::uint32_t Frames = 0;
  //! Ends the run after this long (0: no limit), as a user leaving.
  unsigned Seconds = 0;
  std::string Journal;
  //! EAttack flags.
  unsigned Attacks = 1;
  //! Attacks known to stop the game today included.
  bool KnownCases = false;
  //! Only files whose path holds this are damaged (empty: any).
  std::string DamageOnly;
};

//! One run of the game, as a player starts it, driven by the monkey until it
//! ends, has drawn Frames frames or has run for Seconds. The game's time moves 16 ms per frame, so
//! that the same seed plays the same game. Reports to the supervisor on file
//! descriptor 3, one line each: "start <rss KB>", "frame <n> <events> <rss
//! KB>" every 500 frames, then "end <frames> <events> <rss KB> <why>" or
//! "exception <text>". Returns the exit status.
//!
//! With AttackData or AttackLevels it first changes the folder it runs in
//! (a copy of the data folder): damaged files, user files of its own there
//! (its XDG folders, settings and high scores), a level file written at
//! random. The journal names each file so changed on a line "input <path>".
int runChild(const SChildOptions& options);

} // namespace monkey

#endif
