/*
 * Replaces a Lua state's print, io.write and file write method with closures that hand the text
 * meant for standard output to a C++ sink. The closures look up the object taking the output in a
 * registry slot at every call instead of holding a pointer to it, so they may outlive it: with the
 * slot empty they call the functions they replaced.
 */
#include "corvane/lua/CLuaOutput.h"

#include <exception>

namespace cvn {

namespace {

// The registry slot that points at the object taking the output.
const char outputKey = 0;

// Upvalues of the replacements: the library's function, then standard output's file.
const int OriginalUpvalue = 1;
const int StdoutUpvalue = 2;

} // namespace

// Installing allocates and may raise, so it runs in a protected call: a long jump must not cross
// the constructor.
CLuaOutput::CLuaOutput(lua_State* state, TSink sink) : _state(state), _sink(std::move(sink)) {
  lua_pushcfunction(state, &install);
  lua_pushlightuserdata(state, this);
  if (lua_pcall(state, 1, 0, 0) != LUA_OK)
    lua_pop(state, 1);
}

CLuaOutput::~CLuaOutput() {
  // A later object on the same state owns the slot now and must keep it.
  if (of(_state) != this)
    return;
  // A raw set of a key that is already there allocates nothing.
  lua_pushnil(_state);
  lua_rawsetp(_state, LUA_REGISTRYINDEX, &outputKey);
}

CLuaOutput* CLuaOutput::of(lua_State* state) {
  lua_rawgetp(state, LUA_REGISTRYINDEX, &outputKey);
  CLuaOutput* output = static_cast<CLuaOutput*>(lua_touserdata(state, -1));
  lua_pop(state, 1);
  return output;
}

// In protected mode, with the object as argument 1.
int CLuaOutput::install(lua_State* state) {
  lua_pushvalue(state, 1);
  lua_rawsetp(state, LUA_REGISTRYINDEX, &outputKey);

  lua_getglobal(state, "print");
  // Print does not use the file; nil only keeps the upvalue layout common to the three closures.
  lua_pushnil(state);
  lua_pushcclosure(state, &print, 2);
  lua_setglobal(state, "print");

  lua_getglobal(state, "io");
  if (!lua_istable(state, -1))
    return 0;
  const int io = lua_gettop(state);
  lua_getfield(state, io, "stdout");
  const int stdoutFile = lua_gettop(state);

  lua_getfield(state, io, "write");
  lua_pushvalue(state, stdoutFile);
  lua_pushcclosure(state, &ioWrite, 2);
  lua_setfield(state, io, "write");

  // Files share one metatable: their methods are its __index (the metatable
  // itself, unless a sandbox gave them a table of their own).
  if (lua_getmetatable(state, stdoutFile)) {
    lua_getfield(state, -1, "__index");
    if (!lua_istable(state, -1)) {
      lua_pop(state, 1);
      lua_pushvalue(state, -1);
    }
    const int methods = lua_gettop(state);
    lua_getfield(state, methods, "write");
    lua_pushvalue(state, stdoutFile);
    lua_pushcclosure(state, &fileWrite, 2);
    lua_setfield(state, methods, "write");
  }
  return 0;
}

// A C++ exception must not travel through Lua's C frames, so it ends here and the caller raises a
// Lua error for false.
bool CLuaOutput::deliver(const char* text, std::size_t length) noexcept {
  try {
    _sink(text, length);
    return true;
  } catch (...) {
    return false;
  }
}

// The library's print, with the line handed to the sink.
int CLuaOutput::print(lua_State* state) {
  CLuaOutput* output = of(state);
  if (!output) {
    lua_pushvalue(state, lua_upvalueindex(OriginalUpvalue));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 0);
    return 0;
  }
  const int count = lua_gettop(state);
  // Two arguments reserve six slots and use at most five: tostring, the first text, a tab, and the
  // function and argument of the second call.
  luaL_checkstack(state, 2 * count + 2, "too many arguments to print");
  lua_getglobal(state, "tostring");
  const int tostring = lua_gettop(state);
  for (int i = 1; i <= count; ++i) {
    if (i > 1)
      lua_pushliteral(state, "\t");
    lua_pushvalue(state, tostring);
    lua_pushvalue(state, i);
    lua_call(state, 1, 1);
    if (!lua_isstring(state, -1))
      return luaL_error(state, "'tostring' must return a string to 'print'");
  }
  lua_pushliteral(state, "\n");
  // Joins all that lies above tostring, so that the sink gets a whole line at once: for two
  // arguments tostring is at 3, the pieces at 4 to 7, and 7 - 3 = 4.
  lua_concat(state, lua_gettop(state) - tostring);
  std::size_t length = 0;
  const char* line = lua_tolstring(state, -1, &length);
  if (!output->deliver(line, length))
    return luaL_error(state, "print: the output could not be shown");
  return 0;
}

// A value that is neither string nor number raises an error; the arguments before it have already
// reached the sink.
bool CLuaOutput::writeArguments(lua_State* state, CLuaOutput* output, int first) {
  for (int i = first; i <= lua_gettop(state); ++i) {
    std::size_t length = 0;
    // Numbers are written in the library's number format, as io.write does.
    const char* text =
        lua_type(state, i) == LUA_TNUMBER ? lua_tolstring(state, i, &length) : luaL_checklstring(state, i, &length);
    if (!output->deliver(text, length))
      return false;
  }
  return true;
}

int CLuaOutput::ioWrite(lua_State* state) {
  CLuaOutput* output = of(state);
  bool toStdout = false;
  if (output) {
    // The io library keeps its current default output under this key, so once io.output has chosen
    // another file the call goes to the replaced function.
    lua_getfield(state, LUA_REGISTRYINDEX, "_IO_output");
    toStdout = lua_rawequal(state, -1, lua_upvalueindex(StdoutUpvalue));
    lua_pop(state, 1);
  }
  if (!toStdout) {
    lua_pushvalue(state, lua_upvalueindex(OriginalUpvalue));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
  }
  if (!writeArguments(state, output, 1))
    return luaL_error(state, "io.write: the output could not be shown");
  // Returning the file lets calls be chained, as in io.write("a"):write("b").
  lua_pushvalue(state, lua_upvalueindex(StdoutUpvalue));
  return 1;
}

int CLuaOutput::fileWrite(lua_State* state) {
  CLuaOutput* output = of(state);
  // The method is shared by all files, so argument 1 decides whether the text is diverted.
  if (!output || !lua_rawequal(state, 1, lua_upvalueindex(StdoutUpvalue))) {
    lua_pushvalue(state, lua_upvalueindex(OriginalUpvalue));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
  }
  if (!writeArguments(state, output, 2))
    return luaL_error(state, "write: the output could not be shown");
  lua_pushvalue(state, 1);
  return 1;
}

} // namespace cvn
