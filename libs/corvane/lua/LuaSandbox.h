#ifndef IVROMEL_CORVANE_LUA_LUASANDBOX_H
#define IVROMEL_CORVANE_LUA_LUASANDBOX_H

#include <lua.hpp>

#include <cstddef>

namespace cvn {

//! Takes from a state's standard libraries what would let its scripts run
//! beyond a CLuaLimits budget, crash the interpreter or block the program,
//! in the state's global table (and in package.loaded):
//! - setmetatable refuses a metatable with a __gc field (Lua runs finalisers
//!   with hooks off), and getmetatable hands out a metatable that holds one
//!   (io's files, luabind's objects) as a read-only view;
//! - xpcall's message handler is skipped once the run is stopped (Lua calls
//!   it with hooks off for the stop itself);
//! - load, loadstring, loadfile, dofile and require read text only (mode
//!   "t": no precompiled chunk, which Lua does not verify), never standard
//!   input; package.loadlib and the C module searchers are gone;
//! - debug keeps traceback, getinfo and gethook, and a sethook that refuses;
//! - string.find, match, gmatch and gsub are the bounded ones of
//!   installBoundedPatterns;
//! - os.execute, os.exit and io.popen are gone, io.open, io.lines, io.input
//!   and io.output refuse a path that names no regular file (a pipe or a
//!   device would block), and standard input reads as an empty file.
//! The wrappers hold no upvalue and find the library's functions in C++ side
//! tables. Installing it again on the same state changes nothing. Runs in
//! protected mode: false when Lua ran out of memory on the way.
bool installSandbox(lua_State* state);

//! Replaces find, match, gmatch and gsub in the table at index by matchers
//! of Lua's pattern language that look at the state's time budget as they go
//! and give up after MaxPatternSteps steps.
void installBoundedPatterns(lua_State* state, int stringTable);

//! Steps one call of a pattern function may take (a step is one pattern item
//! or one subject character tried): about a quarter of a second.
constexpr long long MaxPatternSteps = 50000000;

//! Whether the bytes are a precompiled chunk once Lua's file loader has
//! skipped a UTF-8 byte-order mark and a first line starting with '#'.
bool isPrecompiledChunk(const char* data, std::size_t size);

} // namespace cvn

#endif
