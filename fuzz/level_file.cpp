// A level file: any bytes read as the Lua chunk of a level, evaluated in its
// sandbox and budgets as the child process does (here in this process, so
// that the fuzzer sees what the evaluation covers), and its reply read by the
// loader. The same bytes are also read as a reply of a child gone wrong. Each
// either gives a level whose waves start in order, or fails with a message
// that starts with the file's name; the interpreter's stack is left as it
// was, and the next input reads on the same interpreter.
#include "corvane/lua/CLuaVM.h"
#include "levels/LevelChild.h"
#include "levels/LevelLoader.h"
#include "support/FuzzSupport.h"

#include <lua.hpp>

#include <cstdlib>
#include <string>

namespace {

const char* const FileName = "levels/fuzzed.lua";

void* allocate(void*, void* block, size_t, size_t size) {
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

void checkReply(cvn::CLuaVM& vm, const std::string& reply) {
  lua_State* state = vm.getState();
  const int top = lua_gettop(state);
  SLevel level;
  std::string error;
  const bool loaded = levelFromReply(vm, reply, FileName, level, error);
  if (lua_gettop(state) != top)
    std::abort();
  if (!loaded) {
    if (error.compare(0, std::string(FileName).size(), FileName) != 0)
      std::abort();
    return;
  }
  if (level.File != FileName || level.Name.empty() || level.Waves.empty())
    std::abort();
  std::size_t enemies = 0;
  for (std::size_t i = 0; i < level.Waves.size(); ++i) {
    if (i > 0 && level.Waves[i].StartMs < level.Waves[i - 1].StartMs)
      std::abort();
    if (level.Waves[i].Enemies.size() > MaxEnemiesPerWave)
      std::abort();
    enemies += level.Waves[i].Enemies.size();
  }
  if (enemies > MaxEnemiesPerLevel)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  static cvn::CLuaVM vm;
  const std::string text(reinterpret_cast<const char*>(data), size);

  lua_State* child = lua_newstate(&allocate, nullptr);
  const std::string reply = evaluateLevel(child, text, FileName, SLevelChildLimits().MemoryBytes);
  lua_close(child);
  if (reply.empty() || (reply[0] != 'V' && reply[0] != 'E'))
    std::abort();
  checkReply(vm, reply);
  checkReply(vm, text);
  return 0;
}
