#ifndef IVROMEL_LEVELS_PLAINDATA_H
#define IVROMEL_LEVELS_PLAINDATA_H

#include <cstddef>
#include <string>

struct lua_State;

//! Plain data: nil (only as the whole value), booleans, numbers, strings and tables whose
//! keys are booleans, numbers or strings and whose values are plain data again. No function,
//! no metatable, no shared or cyclic table survives it: a table met twice is written twice.
//! The bytes are length-prefixed and checked whole when read, so that they can cross from a
//! process that ran untrusted code to one that must not trust it.
namespace plain {

//! Tables nested deeper than this are refused (a cycle always is).
const int MaxDepth = 16;
//! Key and value pairs in all the tables of one value.
const std::size_t MaxEntries = 250000;
//! Bytes of one string, key or value.
const std::size_t MaxStringLength = 4096;
//! Bytes of one whole value.
const std::size_t MaxBytes = 16 << 20;

//! Appends the value at index to out. False when it is not plain data or is beyond the limits;
//! problem then says where ("waves[2].turrets[1].x is a function"). Raises no Lua error.
bool write(lua_State* state, int index, std::string& out, std::string& problem);

//! Pushes the value the bytes hold, its tables new and plain. False when the bytes are not
//! exactly one plain value within the limits; nothing is pushed then and problem says why.
//! Runs in protected mode: not even a memory error escapes.
bool push(lua_State* state, const char* data, std::size_t size, std::string& problem);

} // namespace plain

#endif
