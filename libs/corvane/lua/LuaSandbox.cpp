#include "corvane/lua/LuaSandbox.h"

#include "corvane/lua/CLuaLimits.h"

#include <luabind/detail/class_registry.hpp>

#include <cstring>
#include <initializer_list>

#include <sys/stat.h>

// Functions called by Lua leave by a long jump on errors: they hold no object
// with a destructor.

namespace cvn {

namespace {

//! The library functions the wrappers hand over to. They are the same C
//! functions for every state, so one table serves all.
struct SLibrary {
  lua_CFunction SetMetatable = nullptr;
  lua_CFunction SetHook = nullptr;
  lua_CFunction Load = nullptr;
  lua_CFunction LoadFile = nullptr;
  lua_CFunction IoOpen = nullptr;
  lua_CFunction IoLines = nullptr;
  lua_CFunction IoInput = nullptr;
  lua_CFunction IoOutput = nullptr;
  lua_CFunction SearchPath = nullptr;
};
SLibrary library;

const char proxiesKey = 0;
//! Where a luabind class metatable keeps the __newindex its guard replaced.
const char classSetterKey = 0;

//! The C function in table[name], or null; a wrapper already in place keeps the one saved.
void keepOriginal(lua_State* state, int table, const char* name, lua_CFunction wrapper, lua_CFunction& saved) {
  lua_getfield(state, table, name);
  const lua_CFunction found = lua_tocfunction(state, -1);
  lua_pop(state, 1);
  if (found && found != wrapper)
    saved = found;
}

void replace(lua_State* state, int table, const char* name, lua_CFunction wrapper, lua_CFunction& saved) {
  keepOriginal(state, table, name, wrapper, saved);
  if (!saved)
    return;
  lua_pushcfunction(state, wrapper);
  lua_setfield(state, table, name);
}

bool hasRawField(lua_State* state, int table, const char* name) {
  lua_pushstring(state, name);
  lua_rawget(state, table);
  const bool found = !lua_isnil(state, -1);
  lua_pop(state, 1);
  return found;
}

int setMetatable(lua_State* state) {
  if (lua_type(state, 2) == LUA_TTABLE && hasRawField(state, 2, "__gc"))
    return luaL_error(state, "setmetatable: __gc is not available: Lua runs finalisers beyond the time budget");
  return library.SetMetatable(state);
}

int refuseWrite(lua_State* state) { return luaL_error(state, "this metatable is read-only: it belongs to the engine"); }

int getMetatable(lua_State* state) {
  luaL_checkany(state, 1);
  if (!lua_getmetatable(state, 1)) {
    lua_pushnil(state);
    return 1;
  }
  const int metatable = lua_gettop(state);
  if (luaL_getmetafield(state, 1, "__metatable"))
    return 1;
  if (!hasRawField(state, metatable, "__gc"))
    return 1;
  // A finaliser the engine set: a view that reads through and refuses writes.
  lua_rawgetp(state, LUA_REGISTRYINDEX, &proxiesKey);
  const int proxies = lua_gettop(state);
  lua_pushvalue(state, metatable);
  lua_rawget(state, proxies);
  if (lua_istable(state, -1))
    return 1;
  lua_pop(state, 1);
  lua_createtable(state, 0, 0);
  lua_createtable(state, 0, 3);
  lua_pushvalue(state, metatable);
  lua_setfield(state, -2, "__index");
  lua_pushcfunction(state, &refuseWrite);
  lua_setfield(state, -2, "__newindex");
  lua_pushboolean(state, 0);
  lua_setfield(state, -2, "__metatable");
  lua_setmetatable(state, -2);
  lua_pushvalue(state, metatable);
  lua_pushvalue(state, -2);
  lua_rawset(state, proxies);
  return 1;
}

// xpcall's handler, with the script's handler as upvalue 1 (the only upvalue
// in the sandbox, and the script's own function).
int guardedHandler(lua_State* state) {
  if (CLuaLimits::isStopped(state))
    return 1;
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, 1);
  return 1;
}

int finishXpcall(lua_State* state, bool succeeded) {
  if (!lua_checkstack(state, 1)) {
    lua_settop(state, 0);
    lua_pushboolean(state, 0);
    lua_pushliteral(state, "stack overflow");
    return 2;
  }
  lua_pushboolean(state, succeeded);
  lua_replace(state, 1);
  return lua_gettop(state);
}

int continueXpcall(lua_State* state) { return finishXpcall(state, lua_getctx(state, nullptr) == LUA_YIELD); }

int xpcall(lua_State* state) {
  const int count = lua_gettop(state);
  luaL_argcheck(state, count >= 2, 2, "value expected");
  // The function goes to 2, the guarded handler to 1.
  lua_pushvalue(state, 1);
  lua_copy(state, 2, 1);
  lua_replace(state, 2);
  lua_pushvalue(state, 1);
  lua_pushcclosure(state, &guardedHandler, 1);
  lua_replace(state, 1);
  const int status = lua_pcallk(state, count - 2, LUA_MULTRET, 1, 0, &continueXpcall);
  return finishXpcall(state, status == LUA_OK);
}

int refuseSetHook(lua_State* state) {
  if (CLuaLimits::of(state) || !library.SetHook)
    return luaL_error(state, "debug.sethook is not available: the hook keeps scripts within their time budget");
  return library.SetHook(state);
}

//! Sets argument index (a load mode) to "t", keeping an environment argument after it as it was.
void textMode(lua_State* state, int index) {
  if (lua_gettop(state) < index)
    lua_settop(state, index - 1);
  lua_pushliteral(state, "t");
  if (lua_gettop(state) > index)
    lua_replace(state, index);
}

int load(lua_State* state) {
  textMode(state, 3);
  return library.Load(state);
}

int loadFile(lua_State* state) {
  luaL_checkstring(state, 1);
  textMode(state, 2);
  return library.LoadFile(state);
}

int continueDofile(lua_State* state) { return lua_gettop(state) - 1; }

int dofile(lua_State* state) {
  const char* name = luaL_checkstring(state, 1);
  lua_settop(state, 1);
  if (luaL_loadfilex(state, name, "t") != LUA_OK)
    return lua_error(state);
  lua_callk(state, 0, LUA_MULTRET, 0, &continueDofile);
  return continueDofile(state);
}

// require's searcher for Lua files, text only.
int searchLuaFile(lua_State* state) {
  const char* name = luaL_checkstring(state, 1);
  lua_getfield(state, LUA_REGISTRYINDEX, "_LOADED");
  lua_getfield(state, -1, "package");
  if (!lua_istable(state, -1) || !library.SearchPath)
    return 0;
  lua_pushcfunction(state, library.SearchPath);
  lua_pushvalue(state, 1);
  lua_getfield(state, -3, "path");
  if (!lua_isstring(state, -1))
    return luaL_error(state, "'package.path' must be a string");
  lua_call(state, 2, 2);
  if (lua_isnil(state, -2))
    return 1; // the list of names tried
  lua_pop(state, 1);
  const char* file = lua_tostring(state, -1);
  if (luaL_loadfilex(state, file, "t") != LUA_OK)
    return luaL_error(state, "error loading module '%s' from file '%s':\n\t%s", name, file, lua_tostring(state, -1));
  lua_pushstring(state, file);
  return 2;
}

//! Raises an error when argument 1 is a path to something that exists and is no regular file.
void checkRegularFile(lua_State* state, const char* function) {
  if (lua_type(state, 1) != LUA_TSTRING)
    return;
  struct stat status;
  if (stat(lua_tostring(state, 1), &status) == 0 && !S_ISREG(status.st_mode))
    luaL_error(state, "%s: '%s' is no regular file (a pipe or a device would block the game)", function,
               lua_tostring(state, 1));
}

int ioOpen(lua_State* state) {
  checkRegularFile(state, "io.open");
  return library.IoOpen(state);
}

int ioLines(lua_State* state) {
  checkRegularFile(state, "io.lines");
  return library.IoLines(state);
}

int ioInput(lua_State* state) {
  checkRegularFile(state, "io.input");
  return library.IoInput(state);
}

int ioOutput(lua_State* state) {
  checkRegularFile(state, "io.output");
  return library.IoOutput(state);
}

void setNil(lua_State* state, int table, const char* name) {
  table = lua_absindex(state, table);
  lua_pushnil(state);
  lua_setfield(state, table, name);
}

//! A table of what the library table at index holds under names that are no metamethods.
void pushMethodsCopy(lua_State* state, int table) {
  lua_createtable(state, 0, 0);
  lua_pushnil(state);
  while (lua_next(state, table)) {
    if (lua_type(state, -2) == LUA_TSTRING && std::strncmp(lua_tostring(state, -2), "__", 2) == 0) {
      lua_pop(state, 1);
      continue;
    }
    lua_pushvalue(state, -2);
    lua_insert(state, -2);
    lua_rawset(state, -4);
  }
}

// A luabind class's __newindex, refusing the instances' finaliser: luabind
// calls a class's __finalize from the instances' __gc, with hooks off.
int guardedClassSetter(lua_State* state) {
  if (lua_type(state, 2) == LUA_TSTRING && std::strcmp(lua_tostring(state, 2), "__finalize") == 0)
    return luaL_error(state, "__finalize is not available: Lua runs finalisers beyond the time budget");
  if (!lua_getmetatable(state, 1))
    return 0;
  lua_rawgetp(state, -1, &classSetterKey);
  const lua_CFunction original = lua_tocfunction(state, -1);
  lua_pop(state, 2);
  return original ? original(state) : luaL_error(state, "this class cannot be changed");
}

void guardClassMetatable(lua_State* state, int table) {
  lua_rawgetp(state, table, &classSetterKey);
  const bool guarded = !lua_isnil(state, -1);
  lua_pop(state, 1);
  lua_getfield(state, table, "__newindex");
  const lua_CFunction setter = lua_tocfunction(state, -1);
  lua_pop(state, 1);
  if (guarded || !setter)
    return;
  lua_pushcfunction(state, setter);
  lua_rawsetp(state, table, &classSetterKey);
  lua_pushcfunction(state, &guardedClassSetter);
  lua_setfield(state, table, "__newindex");
}

//! Metatables with a finaliser that are their own __index (io's files) hand
//! out the finaliser's slot to whoever indexes an object: they get a copy of
//! their methods as __index instead.
void separateMethods(lua_State* state) {
  lua_pushnil(state);
  while (lua_next(state, LUA_REGISTRYINDEX)) {
    const int table = lua_gettop(state);
    if (lua_istable(state, table) && hasRawField(state, table, "__gc")) {
      lua_getfield(state, table, "__index");
      const bool ownIndex = lua_rawequal(state, -1, table);
      lua_pop(state, 1);
      if (ownIndex) {
        pushMethodsCopy(state, table);
        lua_setfield(state, table, "__index");
      }
    }
    lua_pop(state, 1);
  }
}

void sandboxDebug(lua_State* state, int globals, int loaded) {
  lua_getfield(state, globals, "debug");
  if (!lua_istable(state, -1)) {
    lua_pop(state, 1);
    return;
  }
  const int debug = lua_gettop(state);
  keepOriginal(state, debug, "sethook", &refuseSetHook, library.SetHook);
  lua_createtable(state, 0, 4);
  for (const char* kept : {"traceback", "getinfo", "gethook"}) {
    lua_getfield(state, debug, kept);
    lua_setfield(state, -2, kept);
  }
  lua_pushcfunction(state, &refuseSetHook);
  lua_setfield(state, -2, "sethook");
  lua_pushvalue(state, -1);
  lua_setfield(state, globals, "debug");
  lua_setfield(state, loaded, "debug");
  lua_pop(state, 1);
}

void sandboxPackage(lua_State* state, int globals) {
  lua_getfield(state, globals, "package");
  if (!lua_istable(state, -1)) {
    lua_pop(state, 1);
    return;
  }
  const int package = lua_gettop(state);
  keepOriginal(state, package, "searchpath", nullptr, library.SearchPath);
  setNil(state, package, "loadlib");
  lua_getfield(state, package, "searchers");
  if (lua_istable(state, -1)) {
    lua_pushcfunction(state, &searchLuaFile);
    lua_rawseti(state, -2, 2);
    for (int i = static_cast<int>(lua_rawlen(state, -1)); i > 2; --i) {
      lua_pushnil(state);
      lua_rawseti(state, -2, i);
    }
  }
  lua_pop(state, 2);
}

void sandboxIo(lua_State* state, int globals) {
  lua_getfield(state, globals, "os");
  if (lua_istable(state, -1)) {
    setNil(state, -1, "execute");
    setNil(state, -1, "exit");
  }
  lua_pop(state, 1);

  lua_getfield(state, globals, "io");
  if (!lua_istable(state, -1)) {
    lua_pop(state, 1);
    return;
  }
  const int io = lua_gettop(state);
  setNil(state, io, "popen");
  replace(state, io, "open", &ioOpen, library.IoOpen);
  replace(state, io, "lines", &ioLines, library.IoLines);
  replace(state, io, "input", &ioInput, library.IoInput);
  replace(state, io, "output", &ioOutput, library.IoOutput);
  // Standard input reads as an empty file.
  if (library.IoOpen && library.IoInput) {
    lua_pushcfunction(state, library.IoOpen);
    lua_pushliteral(state, "/dev/null");
    lua_call(state, 1, 1);
    if (!lua_isnil(state, -1)) {
      lua_pushvalue(state, -1);
      lua_setfield(state, io, "stdin");
      lua_pushcfunction(state, library.IoInput);
      lua_insert(state, -2);
      lua_call(state, 1, 0);
    } else {
      lua_pop(state, 1);
    }
  }
  lua_pop(state, 1);
}

int install(lua_State* state) {
  lua_rawgetp(state, LUA_REGISTRYINDEX, &proxiesKey);
  if (!lua_istable(state, -1)) {
    lua_createtable(state, 0, 0);
    lua_createtable(state, 0, 1);
    lua_pushliteral(state, "k");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &proxiesKey);
  }
  lua_pop(state, 1);

  lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  const int globals = lua_gettop(state);
  lua_getfield(state, LUA_REGISTRYINDEX, "_LOADED");
  const int loaded = lua_gettop(state);
  if (!lua_istable(state, loaded))
    return luaL_error(state, "the standard libraries are not open");

  replace(state, globals, "setmetatable", &setMetatable, library.SetMetatable);
  lua_pushcfunction(state, &getMetatable);
  lua_setfield(state, globals, "getmetatable");
  lua_pushcfunction(state, &xpcall);
  lua_setfield(state, globals, "xpcall");
  replace(state, globals, "load", &load, library.Load);
  lua_getfield(state, globals, "loadstring");
  if (lua_isfunction(state, -1)) {
    lua_pushcfunction(state, &load);
    lua_setfield(state, globals, "loadstring");
  }
  lua_pop(state, 1);
  replace(state, globals, "loadfile", &loadFile, library.LoadFile);
  lua_pushcfunction(state, &dofile);
  lua_setfield(state, globals, "dofile");
  // luabind's classes written in Lua: their instances' __finalize runs as a finaliser.
  setNil(state, globals, "class");

  // Classes bound from C++ (and written in Lua) share luabind's two class metatables.
  // (Without luabind open on the state there is no class registry.)
  if (luabind::detail::class_registry* classes = luabind::detail::class_registry::get_registry(state))
    for (const int metatable : {classes->cpp_class(), classes->lua_class()}) {
      lua_rawgeti(state, LUA_REGISTRYINDEX, metatable);
      if (lua_istable(state, -1))
        guardClassMetatable(state, lua_gettop(state));
      lua_pop(state, 1);
    }

  sandboxDebug(state, globals, loaded);
  sandboxPackage(state, globals);
  sandboxIo(state, globals);
  separateMethods(state);

  // Strings index the string metatable's __index: the library table, whatever
  // the global "string" names now.
  lua_pushliteral(state, "");
  if (lua_getmetatable(state, -1)) {
    lua_getfield(state, -1, "__index");
    if (lua_istable(state, -1))
      installBoundedPatterns(state, -1);
    lua_pop(state, 2);
  }
  lua_pop(state, 1);
  lua_getfield(state, globals, "string");
  if (lua_istable(state, -1))
    installBoundedPatterns(state, -1);
  lua_pop(state, 1);
  return 0;
}

} // namespace

bool installSandbox(lua_State* state) {
  lua_pushcfunction(state, &install);
  if (lua_pcall(state, 0, 0, 0) == LUA_OK)
    return true;
  lua_pop(state, 1);
  return false;
}

bool isPrecompiledChunk(const char* data, std::size_t size) {
  std::size_t at = 0;
  if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
    at = 3;
  if (at < size && data[at] == '#') {
    const void* newline = std::memchr(data + at, '\n', size - at);
    if (!newline)
      return false;
    at = static_cast<const char*>(newline) - data + 1;
  }
  return at < size && data[at] == LUA_SIGNATURE[0];
}

} // namespace cvn
