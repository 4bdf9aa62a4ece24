// Shader programs and scripts are text: the driver's compiler and the Lua
// interpreter read them up to the first NUL or choke on stray bytes, and Lua
// would run a precompiled chunk without verifying it.
#include "corvane/data/DataChecks.h"

#include <lua.hpp>
#include <utf8.h>

#include <string>

namespace cvn {

namespace {

const char* const Utf8ByteOrderMark = "\xEF\xBB\xBF";

std::string textProblem(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* end = data + size;
  const std::uint8_t* invalid = utf8::find_invalid(data, end);
  if (invalid != end)
    return "not UTF-8 text (at byte " + std::to_string(invalid - data) + ")";
  bool blank = true;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t c = data[i];
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
      return "a control character " + std::to_string(c) + " in the text (at byte " + std::to_string(i) + ")";
    if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
      blank = false;
  }
  if (blank)
    return "empty";
  return std::string();
}

} // namespace

SDataCheck checkShaderText(const std::uint8_t* data, std::size_t size) {
  SDataCheck result;
  result.Problem = textProblem(data, size);
  return result;
}

SDataCheck checkLuaScript(const std::uint8_t* data, std::size_t size) {
  SDataCheck result;
  if (size > 0 && data[0] == LUA_SIGNATURE[0]) {
    result.Problem = "a precompiled Lua chunk; only source text is read";
    return result;
  }
  result.Problem = textProblem(data, size);
  if (!result.sound())
    return result;

  // As the interpreter's file loader does: skip a byte-order mark, and a first
  // line starting with '#' (keeping its line break, so line numbers agree).
  std::string code(reinterpret_cast<const char*>(data), size);
  if (code.compare(0, 3, Utf8ByteOrderMark) == 0)
    code.erase(0, 3);
  if (!code.empty() && code[0] == '#')
    code.erase(0, code.find('\n') == std::string::npos ? code.size() : code.find('\n'));

  lua_State* state = luaL_newstate();
  if (!state) {
    result.Problem = "no memory to compile the script";
    return result;
  }
  if (luaL_loadbufferx(state, code.data(), code.size(), "=script", "t") != LUA_OK) {
    const char* message = lua_tostring(state, -1);
    result.Problem = std::string("does not compile: ") + (message ? message : "no message");
  }
  lua_close(state);
  return result;
}

} // namespace cvn
