#ifndef IVROMEL_LEVELS_LEVELCHILD_H
#define IVROMEL_LEVELS_LEVELCHILD_H

#include <cstddef>
#include <string>

struct lua_State;

//! The pattern functions a level file is offered search strings of at most this many bytes:
//! no hook can stop a backtracking search once it has started.
const std::size_t MaxPatternSubject = 4096;

//! What the process that reads one level file may spend before it is stopped.
struct SLevelChildLimits {
  //! Processor time, in whole seconds (the system counts no finer).
  unsigned CpuSeconds = 2;
  //! Time from its start to its answer, processor time or not.
  unsigned WallMs = 5000;
  //! What its Lua state may grow by.
  std::size_t MemoryBytes = 32 << 20;
  //! For tests: runs in the child before anything else of the file's, to make it misbehave.
  void (*InChild)() = nullptr;
};

//! Runs a level file's text on state, which it makes a sandbox of: the environment and the
//! string methods hold only what level files are offered, and the run has an instruction and
//! a memory budget. Gives the reply the loader reads: 'V' and the plain data of the value the
//! file returned, or 'E' and the text of what went wrong (Lua's message with the file and
//! its line where Lua gives one). The state is left changed: it should be of this run only.
std::string evaluateLevel(lua_State* state, const std::string& text, const std::string& fileName,
                          std::size_t memoryBytes);

//! Runs evaluateLevel in a child process of its own, on a state of its own, within limits:
//! true with its reply, false with error saying, after the file's name, why there is none
//! (too long, too much memory, a crash, a reply that is not one).
bool runLevelChild(const std::string& text, const std::string& fileName, const SLevelChildLimits& limits,
                   std::string& reply, std::string& error);

#endif
