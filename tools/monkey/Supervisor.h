#ifndef IVROMEL_TOOLS_MONKEY_SUPERVISOR_H
#define IVROMEL_TOOLS_MONKEY_SUPERVISOR_H

#include <cstdint>
#include <string>

namespace monkey {

struct SSupervisorOptions {
  std::uint64_t Seed = 0;
  //! Frames to play in all, over as many runs of the game as that takes.
  std::uint32_t Frames = 100000;
  //! Stop starting new runs after this long (0: no limit).
  unsigned Seconds = 0;
  //! The data folder the game runs from; each run works in a copy of it.
  std::string Data = ".";
  //! Where the journal and the log of every run that found something are kept.
  std::string Findings = "monkey-findings";
  //! A run that draws no frame for this long is a hang.
  unsigned HangSeconds = 60;
  //! EAttack flags, given to every run.
  unsigned Attacks = 1;
  bool KnownCases = false;
  //! Only files whose path holds this are damaged (empty: any).
  std::string DamageOnly;
};

//! Plays the game again and again (one process per run, restarted whenever
//! the game ends) until the frames are played, and prints what it found:
//! events, crashes, hangs, exceptions, sanitizer reports and the resident
//! memory at the start and end. Returns 0 when nothing was found.
int supervise(const SSupervisorOptions& options, const std::string& program);

} // namespace monkey

#endif
