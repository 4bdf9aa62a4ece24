#include "levels/LevelChild.h"

#include "corvane/lua/CLuaLimits.h"
#include "corvane/lua/LuaSandbox.h"
#include "levels/PlainData.h"

#include <lua.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

namespace {

//! What a level script may spend in time; its memory is the caller's to give.
const std::chrono::milliseconds LevelBudget(500);
//! An error's text is cut there: it ends up in one line of the log.
const std::size_t MaxErrorLength = 1000;
//! Room the child's address space has beyond what it inherits, for its Lua state, its reply
//! and the allocator's own reservations; past it nothing more can be mapped.
const std::size_t AddressSpaceRoom = std::size_t(512) << 20;
//! The child writes its reply there; everything else it inherits is closed.
const int ReplyChannel = 3;
//! Exit statuses of the child other than 0 (its reply is written).
const int ChildOutOfMemory = 3;
const int ChildCannotReply = 4;
const int ChildFailed = 5;

//! Also in the child, which must not lock what a thread of the parent may have held when it
//! forked (the C++ streams lock the global locale): the C library formats the number.
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.14g", value);
  return text;
}

std::string megabytes(std::size_t bytes) { return numberText(static_cast<double>(bytes) / (1 << 20)) + " MB"; }

//! Pushes table[name] without metamethods.
void rawField(lua_State* state, int table, const char* name) {
  lua_pushstring(state, name);
  lua_rawget(state, table);
}

//! Copies a library table of the globals into the environment at env, field by field so that
//! the level cannot change the library itself; only those fields when some are named.
void copyLibrary(lua_State* state, int env, int globals, const char* name,
                 std::initializer_list<const char*> only = {}) {
  rawField(state, globals, name);
  if (!lua_istable(state, -1)) {
    lua_pop(state, 1);
    return;
  }
  const int library = lua_gettop(state);
  lua_newtable(state);
  if (only.size() == 0) {
    lua_pushnil(state);
    while (lua_next(state, library) != 0) {
      lua_pushvalue(state, -2);
      lua_insert(state, -2);
      lua_rawset(state, -4);
    }
  } else {
    for (const char* field : only) {
      rawField(state, library, field);
      lua_setfield(state, -2, field);
    }
  }
  lua_setfield(state, env, name);
  lua_pop(state, 1);
}

//! string.find, on subjects of at most MaxPatternSubject bytes; the library's find is upvalue 1.
int boundedFind(lua_State* state) {
  std::size_t length = 0;
  luaL_checklstring(state, 1, &length);
  if (length > MaxPatternSubject)
    return luaL_error(state, "string.find searches at most %d characters, not %d", static_cast<int>(MaxPatternSubject),
                      static_cast<int>(length));
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
  return lua_gettop(state);
}

//! Opens the libraries level files draw on and returns the environment a level file runs in;
//! strings index its string table from then on.
int prepareSandbox(lua_State* state) {
  for (const luaL_Reg& library :
       {luaL_Reg{"_G", &luaopen_base}, luaL_Reg{LUA_MATHLIBNAME, &luaopen_math},
        luaL_Reg{LUA_STRLIBNAME, &luaopen_string}, luaL_Reg{LUA_TABLIBNAME, &luaopen_table}}) {
    luaL_requiref(state, library.name, library.func, 1);
    lua_pop(state, 1);
  }
  // The budget's sandbox on the libraries just opened: its pattern functions watch the budget.
  if (!cvn::installSandbox(state))
    return luaL_error(state, "not enough memory");
  lua_newtable(state);
  const int env = lua_gettop(state);
  lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  const int globals = lua_gettop(state);
  for (const char* name :
       {"assert", "error", "ipairs", "next", "pairs", "select", "tonumber", "tostring", "type", "unpack"}) {
    rawField(state, globals, name);
    lua_setfield(state, env, name);
  }
  copyLibrary(state, env, globals, "math");
  copyLibrary(state, env, globals, "table", {"concat", "insert", "remove", "sort", "unpack"});
  copyLibrary(state, env, globals, "string", {"byte", "char", "find", "format", "len", "lower", "sub", "upper"});
  lua_pop(state, 1);

  lua_getfield(state, env, "string");
  const int strings = lua_gettop(state);
  lua_getfield(state, strings, "find");
  lua_pushcclosure(state, &boundedFind, 1);
  lua_setfield(state, strings, "find");
  lua_pushliteral(state, "");
  if (!lua_getmetatable(state, -1))
    return luaL_error(state, "strings have no metatable");
  lua_pushvalue(state, strings);
  lua_setfield(state, -2, "__index");
  lua_settop(state, env);
  return 1;
}

//! The text of an error value.
std::string errorText(lua_State* state, int index) {
  if (lua_type(state, index) == LUA_TSTRING)
    return lua_tostring(state, index);
  // Without making a string of it: the state may have no memory left.
  if (lua_type(state, index) == LUA_TNUMBER)
    return numberText(lua_tonumber(state, index));
  return std::string("an error of type ") + luaL_typename(state, index);
}

std::string errorReply(const std::string& text) {
  std::string reply = "E" + text.substr(0, MaxErrorLength);
  if (text.size() > MaxErrorLength)
    reply += "...";
  return reply;
}

//! Sets every signal's disposition back to the default and unblocks them all, so that the
//! parent sees a crash as the signal that caused it.
void defaultSignals() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal)
    sigaction(signal, &action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

//! Pages mapped by this process, from /proc; 0 when unknown.
std::size_t mappedBytes() {
  const int file = open("/proc/self/statm", O_RDONLY);
  if (file < 0)
    return 0;
  char text[64];
  const ssize_t length = read(file, text, sizeof text - 1);
  close(file);
  std::size_t pages = 0;
  for (ssize_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
    pages = pages * 10 + static_cast<std::size_t>(text[i] - '0');
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void lowerLimit(int resource, rlim_t soft, rlim_t hard) {
  struct rlimit limit;
  if (getrlimit(resource, &limit) != 0)
    return;
  if (limit.rlim_max != RLIM_INFINITY && hard > limit.rlim_max)
    hard = limit.rlim_max;
  limit.rlim_cur = soft < hard ? soft : hard;
  limit.rlim_max = hard;
  setrlimit(resource, &limit);
}

void* plainAllocate(void*, void* block, size_t, size_t newSize) {
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, newSize);
}

bool writeAll(int channel, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write(channel, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      return false;
    written += static_cast<std::size_t>(count);
  }
  return true;
}

//! The child: it may come from a game with many threads, so up to its own Lua state it makes
//! only system calls; the C library's allocator works after a fork.
[[noreturn]] void childMain(int reply, const std::string& text, const std::string& fileName,
                            const SLevelChildLimits& limits) {
  if (reply != ReplyChannel && dup2(reply, ReplyChannel) < 0)
    _exit(ChildCannotReply);
  const int nothing = open("/dev/null", O_RDWR);
  for (int standard = 0; standard < 3; ++standard)
    dup2(nothing, standard);
  if (close_range(ReplyChannel + 1, ~0u, 0) != 0)
    for (int other = ReplyChannel + 1; other < 1024; ++other)
      close(other);
  defaultSignals();

  lowerLimit(RLIMIT_CORE, 0, 0);
  lowerLimit(RLIMIT_FSIZE, 0, 0);
  const rlim_t seconds = limits.CpuSeconds > 0 ? limits.CpuSeconds : 1;
  lowerLimit(RLIMIT_CPU, seconds, seconds + 1);
  if (const std::size_t mapped = mappedBytes())
    lowerLimit(RLIMIT_AS, mapped + AddressSpaceRoom, mapped + AddressSpaceRoom);

  if (limits.InChild)
    limits.InChild();
  int status = 0;
  try {
    lua_State* state = lua_newstate(&plainAllocate, nullptr);
    if (!state)
      _exit(ChildOutOfMemory);
    // The process ends right after: its state is not worth closing.
    status = writeAll(ReplyChannel, evaluateLevel(state, text, fileName, limits.MemoryBytes)) ? 0 : ChildCannotReply;
  } catch (const std::bad_alloc&) {
    status = ChildOutOfMemory;
  } catch (...) {
    status = ChildFailed;
  }
  _exit(status);
}

//! Waits for the child to end, until deadline; kills it then. False when it had to be killed.
bool reap(pid_t child, std::chrono::steady_clock::time_point deadline, int& status, bool& known) {
  known = true;
  // It has closed its reply and is ending: look again soon, then less often.
  long pauseNs = 20000;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child)
      return true;
    if (done < 0 && errno != EINTR) {
      // Children are reaped elsewhere (SIGCHLD ignored): its end cannot be known.
      known = false;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline)
      break;
    const struct timespec pause = {0, pauseNs};
    nanosleep(&pause, nullptr);
    pauseNs = std::min(pauseNs * 2, 1000000L);
  }
  kill(child, SIGKILL);
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

} // namespace

std::string evaluateLevel(lua_State* state, const std::string& text, const std::string& fileName,
                          std::size_t memoryBytes) {
  const std::string tooMuchMemory = "the level file takes too much memory (more than " + megabytes(memoryBytes) + ")";
  // The interpreter's own budget and sandbox, as the console's commands and the start-up scripts have.
  cvn::CLuaLimits limits(state, memoryBytes);
  limits.setStopMessage("the level file runs too long");
  const cvn::CTimedRun timed(limits, LevelBudget);
  lua_pushcfunction(state, &prepareSandbox);
  const int prepared = lua_pcall(state, 0, 1, 0);
  if (prepared != LUA_OK)
    return errorReply(prepared == LUA_ERRMEM ? tooMuchMemory : errorText(state, -1));
  const int env = lua_gettop(state);

  // Text only: a precompiled chunk could make the interpreter misbehave.
  const std::string chunkName = "@" + fileName;
  const int loaded = luaL_loadbufferx(state, text.data(), text.size(), chunkName.c_str(), "t");
  if (loaded != LUA_OK)
    return errorReply(loaded == LUA_ERRMEM ? tooMuchMemory : errorText(state, -1));
  lua_pushvalue(state, env);
  if (!lua_setupvalue(state, -2, 1))
    lua_pop(state, 1);
  const int status = lua_pcall(state, 0, 1, 0);
  if (status != LUA_OK)
    return errorReply(status == LUA_ERRMEM ? tooMuchMemory : errorText(state, -1));

  std::string reply = "V";
  std::string problem;
  if (!plain::write(state, -1, reply, problem))
    return errorReply("the file returned something that is not a level table: " + problem);
  return reply;
}

bool runLevelChild(const std::string& text, const std::string& fileName, const SLevelChildLimits& limits,
                   std::string& reply, std::string& error) {
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) {
    error = fileName + ": cannot be read: no channel to the process reading it (" + std::strerror(errno) + ")";
    return false;
  }
  const std::chrono::steady_clock::time_point deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.WallMs);
  const pid_t child = fork();
  if (child < 0) {
    error = fileName + ": cannot be read: no process to read it (" + std::strerror(errno) + ")";
    close(channel[0]);
    close(channel[1]);
    return false;
  }
  if (child == 0) {
    close(channel[0]);
    childMain(channel[1], text, fileName, limits);
  }
  close(channel[1]);

  reply.clear();
  bool late = false, tooLong = false;
  char buffer[1 << 16];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      late = true;
      break;
    }
    struct pollfd ready = {channel[0], POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()) + 1);
    if (polled < 0 && errno == EINTR)
      continue;
    if (polled == 0)
      continue;
    const ssize_t count = polled < 0 ? -1 : read(channel[0], buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (count <= 0)
      break;
    reply.append(buffer, static_cast<std::size_t>(count));
    if (reply.size() > plain::MaxBytes + MaxErrorLength + 8) {
      tooLong = true;
      break;
    }
  }
  close(channel[0]);

  int status = 0;
  bool known = true;
  if (late || tooLong) {
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  } else if (!reap(child, deadline, status, known)) {
    late = true;
  }

  const std::string seconds = numberText(limits.WallMs / 1000.0);
  if (late)
    error = fileName + ": the level file took longer than " + seconds + " s";
  else if (tooLong)
    error = fileName + ": the process reading it returned something that is not a level table (more than " +
            megabytes(plain::MaxBytes) + ")";
  else if (known && WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
    error = fileName + ": the level file took longer than " +
            std::to_string(limits.CpuSeconds > 0 ? limits.CpuSeconds : 1) + " s of processor time";
  else if (known && WIFSIGNALED(status))
    error = fileName + ": the process reading it was stopped by signal " + std::to_string(WTERMSIG(status)) + " (" +
            strsignal(WTERMSIG(status)) + ")";
  else if (known && WIFEXITED(status) && WEXITSTATUS(status) == ChildOutOfMemory)
    error = fileName + ": the level file takes too much memory (more than " + megabytes(limits.MemoryBytes) + ")";
  else if (known && WIFEXITED(status) && WEXITSTATUS(status) != 0)
    error = fileName + ": the process reading it ended with status " + std::to_string(WEXITSTATUS(status));
  else
    return true;
  reply.clear();
  return false;
}
