#ifndef IVROMEL_CORVANE_LUA_CLUALIMITS_H
#define IVROMEL_CORVANE_LUA_CLUALIMITS_H

#include <lua.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace cvn {

//! Keeps one Lua state within a memory limit, always, and within a time budget
//! while a run is timed. An allocation past the limit fails, so the script
//! gets Lua's own "not enough memory" error. Code still running when its
//! budget is spent is stopped with a Lua error ("script stopped: it ran longer
//! than N ms"), raised again at every instruction until the run ends so that a
//! pcall cannot swallow it. The clock is read every thousand instructions and
//! before every call. The budget lives in the state's hook, a C function that
//! no Lua value reaches, and the limits in the state's allocator data.
//!
//! The limits also install the sandbox (LuaSandbox.h) on the state: without
//! it, the code Lua runs with hooks off (__gc finalisers, an xpcall message
//! handler called for the stop itself) and single long C calls (a
//! backtracking pattern match) would run beyond any budget.
//!
//! The limits must be destroyed before their state is closed.
class CLuaLimits {
public:
  //! A state that already has limits gets these on top for their life (the
  //! memory counts against both); they read the clock of the limits below,
  //! others the default clock (setDefaultClock).
  CLuaLimits(lua_State* state, std::size_t memoryLimit);
  //! Gives the state the allocator and the hook it had back.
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
  //! The text of the stop's error, after its location, in place of
  //! "script stopped: it ran longer than N ms".
  void setStopMessage(const std::string& text) { _stopMessage = text; }
  //! Whether the run being timed, or the last one, was stopped.
  bool wasStopped() const { return _stopped; }

  //! A monotonic time since any fixed point.
  using Clock = std::function<std::chrono::nanoseconds()>;
  //! The clock the budget reads, set between runs; an empty one gives the
  //! default back: the coarse monotonic clock, a few milliseconds of
  //! resolution at a fraction of the cost of the precise one.
  void setClock(Clock clock) { _clock = std::move(clock); }
  //! The clock of the limits made from now on in this process, and in the
  //! processes it forks; an empty one for the coarse monotonic clock.
  static void setDefaultClock(Clock clock);

  //! The limits attached to the state (or to the state whose thread it is), or null.
  static CLuaLimits* of(lua_State* state);
  //! Whether the state's timed run has been stopped; false outside a timed run.
  static bool isStopped(lua_State* state);
  //! For C functions that run long: stops the state's timed run with the
  //! budget's error (a long jump) once it is past its budget.
  static void stopIfOverBudget(lua_State* state);
  //! Counts one effect of kind (below EffectKinds) that a state's script has
  //! on the program (a screenshot, a message box): false, and nothing
  //! counted, when cap of them were counted since resetEffects. Always true
  //! without limits.
  static bool allowEffect(lua_State* state, unsigned kind, unsigned cap);
  //! Starts the counts of effects again (at every new command, say).
  void resetEffects();
  //! How many of kind the current run had.
  unsigned getEffectCount(unsigned kind) const { return kind < EffectKinds ? _effects[kind] : 0; }
  static constexpr unsigned EffectKinds = 8;

  //! Instructions between two looks at the clock.
  static constexpr int CheckInterval = 1000;

private:
  //! Standard: the state's own allocator is Lua's standard one (realloc and
  //! free), called directly.
  template <bool Standard> static void* allocate(void* owner, void* block, std::size_t oldSize, std::size_t newSize);
  static void hook(lua_State* state, lua_Debug* record);
  //! Marks the run stopped and raises the budget's error in state, located at the function at level.
  [[noreturn]] void stop(lua_State* state, int level);
  //! Nanoseconds on the budget's clock.
  long long now() const;
  bool overBudget() const { return _stopped || now() >= _deadline; }

  lua_State* _state;
  lua_Alloc _allocator;
  void* _allocatorData;
  std::size_t _memoryLimit;
  std::size_t _inUse;
  bool _timing;
  bool _stopped;
  std::chrono::milliseconds _budget;
  //! Nanoseconds on the budget's clock.
  long long _deadline;
  Clock _clock;
  unsigned _effects[EffectKinds];
  std::string _stopMessage;
  lua_Hook _savedHook;
  int _savedHookMask;
  int _savedHookCount;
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
