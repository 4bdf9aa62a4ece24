#ifndef IVROMEL_CORVANE_LUA_CLUAOUTPUT_H
#define IVROMEL_CORVANE_LUA_CLUAOUTPUT_H

#include <lua.hpp>

#include <cstddef>
#include <functional>

namespace cvn {

//! Takes what a Lua state's scripts write to standard output (print,
//! io.write while the default output is standard output, io.stdout:write) and
//! hands it to a sink instead, as the bytes the script wrote: print's items
//! separated by tabs and ended by a newline. Writes to other files are left
//! alone. Once the object is gone, the same functions write to standard
//! output again. The object must be destroyed before its state is closed.
class CLuaOutput {
public:
  typedef std::function<void(const char* text, std::size_t length)> TSink;

  CLuaOutput(lua_State* state, TSink sink);
  ~CLuaOutput();
  CLuaOutput(const CLuaOutput&) = delete;
  CLuaOutput& operator=(const CLuaOutput&) = delete;

private:
  static int install(lua_State* state);
  static int print(lua_State* state);
  static int ioWrite(lua_State* state);
  static int fileWrite(lua_State* state);
  //! The object taking the state's output, or null.
  static CLuaOutput* of(lua_State* state);
  //! Hands text to the sink; false when the sink failed.
  bool deliver(const char* text, std::size_t length) noexcept;
  //! Writes the arguments from first on as io.write does; returns false when the sink failed.
  static bool writeArguments(lua_State* state, CLuaOutput* output, int first);

  lua_State* _state;
  TSink _sink;
};

} // namespace cvn

#endif
