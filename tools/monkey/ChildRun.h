#ifndef MONKEY_CHILDRUN_H
#define MONKEY_CHILDRUN_H

#include <cstdint>
#include <string>

namespace monkey {

struct SChildOptions {
  std::uint64_t Seed = 0;
  std::uint32_t Frames = 0;
  //! Ends the run after this long (0: no limit), as a user leaving.
  unsigned Seconds = 0;
  std::string Journal;
};

//! One run of the game, as a player starts it, driven by the monkey until it
//! ends, has drawn Frames frames or has run for Seconds. The game's time moves 16 ms per frame, so
//! that the same seed plays the same game. Reports to the supervisor on file
//! descriptor 3, one line each: "start <rss KB>", "frame <n> <events> <rss
//! KB>" every 500 frames, then "end <frames> <events> <rss KB> <why>" or
//! "exception <text>". Returns the exit status.
int runChild(const SChildOptions& options);

} // namespace monkey

#endif
