// A level file: any bytes read as the Lua chunk of a level, in its sandbox and
// budgets. It either gives a level whose waves start in order, or fails with a
// message that starts with the file's name; the interpreter's stack is left
// as it was, and the next file reads on the same interpreter.
#include "corvane/lua/CLuaVM.h"
#include "game/level/LevelLoader.h"
#include "support/FuzzSupport.h"

#include <cstdlib>
#include <string>

namespace {

const char* const FileName = "levels/fuzzed.lua";

lua_State* stateOf(cvn::CLuaVM& vm) {
  luabind::object globals;
  vm.getGlobals(globals);
  return globals.interpreter();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  static cvn::CLuaVM vm;
  lua_State* state = stateOf(vm);
  const int top = lua_gettop(state);

  SLevel level;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool loaded = loadLevelText(vm, text, FileName, level, error);
  if (lua_gettop(state) != top)
    std::abort();
  if (!loaded) {
    if (error.compare(0, std::string(FileName).size(), FileName) != 0)
      std::abort();
    return 0;
  }
  if (level.File != FileName || level.Name.empty())
    std::abort();
  for (std::size_t i = 1; i < level.Waves.size(); ++i)
    if (level.Waves[i].StartMs < level.Waves[i - 1].StartMs)
      std::abort();
  return 0;
}
