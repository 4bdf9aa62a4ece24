#include "corvane/lua/CLuaLimits.h"

#include "corvane/lua/LuaSandbox.h"

#include <cstdlib>

#include <time.h>

namespace cvn {

namespace {

// While timed, the clock is also read before every call: one call into C
// (a long string.rep) can take longer than a thousand instructions.
const int TimedMask = LUA_MASKCOUNT | LUA_MASKCALL;

//! The coarse monotonic clock (a few milliseconds of resolution) costs a
//! fraction of the precise one, which matters when it is read at every call.
long long coarseNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

//! The allocator that luaL_newstate gives a state: the library's realloc and free.
lua_Alloc standardAllocator() {
  static const lua_Alloc allocator = [] {
    lua_State* probe = luaL_newstate();
    if (!probe)
      return lua_Alloc(nullptr);
    void* data = nullptr;
    const lua_Alloc found = lua_getallocf(probe, &data);
    lua_close(probe);
    return found;
  }();
  return allocator;
}

CLuaLimits::Clock& defaultClock() {
  static CLuaLimits::Clock clock;
  return clock;
}

} // namespace

void CLuaLimits::setDefaultClock(Clock clock) { defaultClock() = std::move(clock); }

CLuaLimits::CLuaLimits(lua_State* state, std::size_t memoryLimit)
    : _state(state), _allocator(lua_getallocf(state, &_allocatorData)), _memoryLimit(memoryLimit),
      _inUse(static_cast<std::size_t>(lua_gc(state, LUA_GCCOUNT, 0)) * 1024 +
             static_cast<std::size_t>(lua_gc(state, LUA_GCCOUNTB, 0))),
      _timing(false), _stopped(false), _budget(0), _deadline(0), _effects{}, _savedHook(lua_gethook(state)),
      _savedHookMask(lua_gethookmask(state)), _savedHookCount(lua_gethookcount(state)) {
  const CLuaLimits* below = of(state);
  _clock = below ? below->_clock : defaultClock();
  // Blocks keep being made and freed by the state's own allocator: only the
  // bookkeeping is added, so the allocator can be given back at any time.
  if (_allocator == standardAllocator())
    lua_setallocf(state, &allocate<true>, this);
  else
    lua_setallocf(state, &allocate<false>, this);
  lua_sethook(state, &hook, LUA_MASKCOUNT, CheckInterval);
  installSandbox(state);
}

CLuaLimits::~CLuaLimits() {
  if (of(_state) != this)
    return;
  lua_setallocf(_state, _allocator, _allocatorData);
  // Coroutines keep the hook they were given; it finds the limits the state
  // had before, or none and does nothing.
  lua_sethook(_state, _savedHook, _savedHookMask, _savedHookCount);
}

void CLuaLimits::beginRun(std::chrono::milliseconds budget) {
  _timing = true;
  _stopped = false;
  _budget = budget;
  _deadline = now() + std::chrono::duration_cast<std::chrono::nanoseconds>(budget).count();
  lua_sethook(_state, &hook, TimedMask, CheckInterval);
}

long long CLuaLimits::now() const { return _clock ? _clock().count() : coarseNanoseconds(); }

void CLuaLimits::endRun() {
  _timing = false;
  lua_sethook(_state, &hook, LUA_MASKCOUNT, CheckInterval);
}

CLuaLimits* CLuaLimits::of(lua_State* state) {
  void* owner = nullptr;
  const lua_Alloc allocator = lua_getallocf(state, &owner);
  return allocator == &allocate<true> || allocator == &allocate<false> ? static_cast<CLuaLimits*>(owner) : nullptr;
}

template <bool Standard>
void* CLuaLimits::allocate(void* owner, void* block, std::size_t oldSize, std::size_t newSize) {
  CLuaLimits* self = static_cast<CLuaLimits*>(owner);
  // Without a block, oldSize tells the kind of object, not a size.
  const std::size_t held = block ? oldSize : 0;
  if (newSize == 0) {
    if (Standard)
      std::free(block);
    else
      self->_allocator(self->_allocatorData, block, oldSize, 0);
    self->_inUse -= held;
    return nullptr;
  }
  // Shrinking must never fail.
  if (newSize > held && self->_inUse - held + newSize > self->_memoryLimit)
    return nullptr;
  void* resized =
      Standard ? std::realloc(block, newSize) : self->_allocator(self->_allocatorData, block, oldSize, newSize);
  if (resized)
    self->_inUse = self->_inUse - held + newSize;
  return resized;
}

void CLuaLimits::resetEffects() {
  for (unsigned& count : _effects)
    count = 0;
}

bool CLuaLimits::isStopped(lua_State* state) {
  const CLuaLimits* self = of(state);
  return self && self->_timing && self->_stopped;
}

void CLuaLimits::stopIfOverBudget(lua_State* state) {
  CLuaLimits* self = of(state);
  if (self && self->_timing && self->overBudget())
    self->stop(state, 1);
}

bool CLuaLimits::allowEffect(lua_State* state, unsigned kind, unsigned cap) {
  CLuaLimits* self = of(state);
  if (!self || kind >= EffectKinds)
    return true;
  if (self->_effects[kind] >= cap)
    return false;
  ++self->_effects[kind];
  return true;
}

// Leaves by a long jump: it holds no object with a destructor.
void CLuaLimits::stop(lua_State* state, int level) {
  _stopped = true;
  lua_sethook(state, &hook, TimedMask, 1);
  // Located at the first function from level on that has a line: a C
  // function (the one that gave up, the one whose call fired the hook) has none.
  lua_Debug record;
  for (; lua_getstack(state, level, &record); ++level)
    if (lua_getinfo(state, "Sl", &record) && record.currentline > 0)
      break;
  luaL_where(state, level);
  if (_stopMessage.empty())
    lua_pushfstring(state, "script stopped: it ran longer than %d ms", static_cast<int>(_budget.count()));
  else
    lua_pushlstring(state, _stopMessage.data(), _stopMessage.size());
  lua_concat(state, 2);
  lua_error(state);
  __builtin_unreachable();
}

// Leaves by a long jump when it raises: it holds no object with a destructor.
void CLuaLimits::hook(lua_State* state, lua_Debug*) {
  CLuaLimits* self = of(state);
  if (!self)
    return;
  if (!self->_timing) {
    // A coroutine keeps the hook it had during a timed run until it runs again.
    if (lua_gethookcount(state) != CheckInterval || lua_gethookmask(state) != LUA_MASKCOUNT)
      lua_sethook(state, &hook, LUA_MASKCOUNT, CheckInterval);
    return;
  }
  if (!self->overBudget())
    return;
  // Located at the running function (level 0), which is where the hook fired.
  self->stop(state, 0);
}

} // namespace cvn
