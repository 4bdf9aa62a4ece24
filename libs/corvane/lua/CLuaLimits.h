#ifndef CORVANE_LUA_CLUALIMITS_H
#define CORVANE_LUA_CLUALIMITS_H

#include <lua.hpp>

#include <chrono>
#include <cstddef>

namespace cvn {

//! Keeps one Lua state within a memory limit, always, and within a time budget
//! while a run is timed. An allocation past the limit fails, so the script
//! gets Lua's own "not enough memory" error. Code still running when its
//! budget is spent is stopped with a Lua error ("script stopped: it ran longer
//! than N ms"), raised again at every instruction until the run ends so that a
//! pcall cannot swallow it. The clock is read every thousand instructions and
//! before every call. The budget lives in the state's hook, which
//! debug.sethook therefore refuses to replace. Not interrupted: time spent
//! inside one call of a C function (one long pattern match), and the code Lua runs
//! with hooks off: __gc finalisers, and a message handler of xpcall called
//! for the stop itself.
//!
//! The limits must be destroyed before their state is closed.
class CLuaLimits {
public:
  CLuaLimits(lua_State* state, std::size_t memoryLimit);
  //! Gives the state its own allocator back and removes the hook.
  ~CLuaLimits();
  CLuaLimits(const CLuaLimits&) = delete;
  CLuaLimits& operator=(const CLuaLimits&) = delete;

  void setMemoryLimit(std::size_t bytes) { _memoryLimit = bytes; }
  std::size_t getMemoryLimit() const { return _memoryLimit; }
  //! Bytes the state holds now.
  std::size_t getMemoryInUse() const { return _inUse; }

  //! Times what the state runs from now on.
  void beginRun(std::chrono::milliseconds budget);
  void endRun();
  //! Whether the run being timed, or the last one, was stopped.
  bool wasStopped() const { return _stopped; }

  //! Instructions between two looks at the clock.
  static constexpr int CheckInterval = 1000;

private:
  //! Standard: the state's own allocator is Lua's standard one (realloc and
  //! free), called directly.
  template <bool Standard> static void* allocate(void* owner, void* block, std::size_t oldSize, std::size_t newSize);
  static void hook(lua_State* state, lua_Debug* record);
  static int refuseSetHook(lua_State* state);
  static int installRefusal(lua_State* state);
  //! The limits attached to the state, or null.
  static CLuaLimits* of(lua_State* state);
  void replaceSetHook();

  lua_State* _state;
  lua_Alloc _allocator;
  void* _allocatorData;
  std::size_t _memoryLimit;
  std::size_t _inUse;
  bool _timing;
  bool _stopped;
  std::chrono::milliseconds _budget;
  //! Nanoseconds of the coarse monotonic clock.
  long long _deadline;
};

//! Times one run of a state's code for the life of the object.
class CTimedRun {
public:
  CTimedRun(CLuaLimits& limits, std::chrono::milliseconds budget) : _limits(limits) { _limits.beginRun(budget); }
  ~CTimedRun() { _limits.endRun(); }
  CTimedRun(const CTimedRun&) = delete;
  CTimedRun& operator=(const CTimedRun&) = delete;

private:
  CLuaLimits& _limits;
};

} // namespace cvn

#endif
