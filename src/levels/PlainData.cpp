/*
 * Turns a Lua value into a flat byte string and builds it again on another Lua stack. Writer and
 * reader both walk depth first: a tag byte, then the payload, and for a table a pair count
 * followed by each key and its value. Both count entries, depth and bytes against the same limits,
 * so the reader checks its input on its own and does not rely on the writer having done so. A
 * failure travels back as false, with the reason left in the caller's problem string.
 */
#include "levels/PlainData.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace plain {

namespace {

// The tags of the encoding; lengths and counts are 32-bit, numbers 8-byte doubles, in the
// byte order of the machine (both ends are the same program).
const char NilTag = 'n';
const char BooleanTag = 'b';
const char NumberTag = 'd';
const char StringTag = 's';
const char TableTag = 'T';

//! Also in the child, which must not lock what a thread of the parent may have held when it
//! forked (the C++ streams lock the global locale): the C library formats the number.
std::string numberText(double value) {
  char text[32];
  // At most 14 significant digits are printed, so the longest result is about 21 characters and
  // fits the buffer. A key of 3 comes out as "3", which gives "[3]" in a path.
  std::snprintf(text, sizeof text, "%.14g", value);
  return text;
}

//! A key of the path to the value being written, on the stack at Index, and the path to its
//! table: names are only made when something is wrong.
struct SStep {
  // Steps live in the stack frames of the nested table() calls and link outwards, so a path costs
  // no allocation while all goes well. Null means the outermost value.
  const SStep* Outer;
  int Index;
};

class CWriter {
public:
  CWriter(lua_State* state, std::string& out, std::string& problem) : _state(state), _out(out), _problem(problem) {}

  // Appends one value and, for a table, recurses. The index must be absolute, because the walk
  // pushes keys and values while it still uses it. Nil is accepted only at depth 0, as the whole
  // value.
  bool value(int index, const SStep* path, int depth) {
    switch (lua_type(_state, index)) {
    case LUA_TNIL:
      if (depth > 0)
        return fail(path, "is nil");
      _out += NilTag;
      return true;
    case LUA_TBOOLEAN:
      _out += BooleanTag;
      _out += static_cast<char>(lua_toboolean(_state, index) ? 1 : 0);
      return true;
    case LUA_TNUMBER: {
      const double number = lua_tonumber(_state, index);
      _out += NumberTag;
      _out.append(reinterpret_cast<const char*>(&number), sizeof number);
      return true;
    }
    case LUA_TSTRING:
      return string(index, path);
    case LUA_TTABLE:
      return table(index, path, depth + 1);
    default:
      return fail(path, std::string("is a ") + luaL_typename(_state, index));
    }
  }

private:
  bool string(int index, const SStep* path) {
    std::size_t length = 0;
    const char* text = lua_tolstring(_state, index, &length);
    if (length > MaxStringLength)
      return fail(path, "is a string longer than " + std::to_string(MaxStringLength) + " bytes");
    _out += StringTag;
    count(length);
    _out.append(text, length);
    return room(path);
  }

  // Writes the pairs in the order lua_next gives them. For {a = true} the output is 13 bytes: the
  // table tag, a 4-byte count of 1, the string tag, a 4-byte length of 1, "a", the boolean tag and
  // a 1.
  bool table(int index, const SStep* path, int depth) {
    if (depth > MaxDepth)
      return fail(path, "nests tables deeper than " + std::to_string(MaxDepth));
    if (lua_getmetatable(_state, index)) {
      lua_pop(_state, 1);
      return fail(path, "has a metatable");
    }
    if (!lua_checkstack(_state, 4))
      return fail(path, "nests tables too deep");
    _out += TableTag;
    const std::size_t countAt = _out.size();
    // The number of pairs is known only after the walk, so four zero bytes hold its place. The
    // place is kept as an offset because appending may move the string's buffer.
    count(0);
    std::uint32_t pairs = 0;
    lua_pushnil(_state);
    while (lua_next(_state, index) != 0) {
      const int key = lua_gettop(_state) - 1;
      const SStep step{path, key};
      const bool ok =
          keyOf(key, path) &&
          (++_entries <= MaxEntries || fail(nullptr, "holds more than " + std::to_string(MaxEntries) + " entries")) &&
          value(key + 1, &step, depth);
      // Drops the value but keeps the key, which lua_next needs to find the following pair. On
      // failure the key goes too, leaving the stack as it was before the walk.
      lua_pop(_state, 1);
      if (!ok) {
        lua_pop(_state, 1);
        return false;
      }
      ++pairs;
    }
    std::memcpy(&_out[countAt], &pairs, sizeof pairs);
    return room(path);
  }

  // Errors here name the table that holds the key, since the key is not yet a step of its own. The
  // key is then written in the same form as a value.
  bool keyOf(int key, const SStep* path) {
    const int type = lua_type(_state, key);
    if (type != LUA_TSTRING && type != LUA_TNUMBER && type != LUA_TBOOLEAN)
      return fail(path, std::string("has a key that is a ") + luaL_typename(_state, key));
    if (type == LUA_TSTRING && lua_rawlen(_state, key) > MaxStringLength)
      return fail(path, "has a key longer than " + std::to_string(MaxStringLength) + " bytes");
    return value(key, path, 0);
  }

  void count(std::uint32_t value) { _out.append(reinterpret_cast<const char*>(&value), sizeof value); }

  // Checked after appending, so the output may pass the limit by one piece before the walk stops.
  // Numbers and booleans skip the check and are covered by the one at the end of their table.
  bool room(const SStep* path) {
    return _out.size() <= MaxBytes || fail(path, "makes the value longer than " + std::to_string(MaxBytes) + " bytes");
  }

  bool fail(const SStep* path, const std::string& what) {
    const std::string where = pathText(path);
    _problem = (where.empty() ? std::string("the value") : where) + " " + what;
    return false;
  }

  // Builds the text from the outermost step inwards: the keys "waves", 3 and "x" give
  // "waves[3].x". The type is tested before lua_tolstring, which would turn a number key into a
  // string in place and upset the lua_next still running over that table.
  std::string pathText(const SStep* step) const {
    if (!step)
      return "";
    std::string outer = pathText(step->Outer);
    if (lua_type(_state, step->Index) == LUA_TSTRING) {
      std::size_t length = 0;
      const char* name = lua_tolstring(_state, step->Index, &length);
      return (outer.empty() ? outer : outer + ".") + std::string(name, std::min<std::size_t>(length, 64));
    }
    if (lua_type(_state, step->Index) == LUA_TNUMBER)
      return outer + "[" + numberText(lua_tonumber(_state, step->Index)) + "]";
    return outer + "[" + luaL_typename(_state, step->Index) + "]";
  }

  lua_State* _state;
  std::string& _out;
  std::string& _problem;
  std::size_t _entries = 0;
};

class CReader {
public:
  CReader(lua_State* state, const char* data, std::size_t size, std::string& problem)
      : _state(state), _data(data), _size(size), _problem(problem) {}

  //! Pushes the whole value, or pushes nothing reliable and fails.
  bool read() {
    if (_size > MaxBytes)
      return fail("more than " + std::to_string(MaxBytes) + " bytes");
    if (!value(0, true))
      return false;
    // The value must use up the input exactly; leftover bytes make it fail.
    return _at == _size || fail("bytes after the value");
  }

private:
  bool value(int depth, bool nilAllowed) {
    char tag = 0;
    if (!byte(tag))
      return false;
    switch (tag) {
    case NilTag:
      if (!nilAllowed)
        return fail("a nil inside a table");
      lua_pushnil(_state);
      return true;
    case BooleanTag: {
      char flag = 0;
      if (!byte(flag) || (flag != 0 && flag != 1))
        return fail("a damaged boolean");
      lua_pushboolean(_state, flag);
      return true;
    }
    case NumberTag: {
      double number = 0;
      if (!bytes(&number, sizeof number))
        return false;
      lua_pushnumber(_state, number);
      return true;
    }
    case StringTag: {
      std::uint32_t length = 0;
      if (!bytes(&length, sizeof length))
        return false;
      // The position never passes the size, so the subtraction cannot wrap, and a false length is
      // refused before any byte is read.
      if (length > MaxStringLength || length > _size - _at)
        return fail("a string of a wrong length");
      lua_pushlstring(_state, _data + _at, length);
      _at += length;
      return true;
    }
    case TableTag:
      return table(depth + 1);
    default:
      return fail("an unknown tag");
    }
  }

  bool table(int depth) {
    if (depth > MaxDepth)
      return fail("tables nested deeper than " + std::to_string(MaxDepth));
    std::uint32_t pairs = 0;
    if (!bytes(&pairs, sizeof pairs))
      return false;
    // The announced count is charged to the total before a pair is read, so a huge count fails at
    // once instead of starting a long loop.
    if (pairs > MaxEntries - _entries)
      return fail("more than " + std::to_string(MaxEntries) + " entries");
    _entries += pairs;
    if (!lua_checkstack(_state, 4))
      return fail("tables nested too deep");
    lua_newtable(_state);
    const int table = lua_gettop(_state);
    for (std::uint32_t i = 0; i < pairs; ++i) {
      const std::size_t keyAt = _at;
      if (!value(depth, false))
        return false;
      const int keyType = lua_type(_state, -1);
      // Lua raises an error when a table is given a NaN key, so it is refused first; a nil key has
      // already failed in value(). The writer makes no table keys, so these are refused as well.
      if (keyType == LUA_TTABLE || (keyType == LUA_TNUMBER && std::isnan(lua_tonumber(_state, -1))))
        return fail("a key that cannot be one, at byte " + std::to_string(keyAt));
      if (!value(depth, false))
        return false;
      // Pops the key and the value, leaving the table on top for the next pair. If a key comes
      // twice, the later value replaces the earlier one.
      lua_rawset(_state, table);
    }
    return true;
  }

  bool byte(char& out) { return bytes(&out, 1); }

  // The one place where fixed-size fields are taken from the input. Copying with memcpy lets a
  // number start at any offset, whatever its alignment.
  bool bytes(void* out, std::size_t count) {
    if (count > _size - _at)
      return fail("cut short");
    std::memcpy(out, _data + _at, count);
    _at += count;
    return true;
  }

  bool fail(const std::string& what) {
    _problem = what;
    return false;
  }

  lua_State* _state;
  const char* _data;
  std::size_t _size;
  std::size_t _at = 0;
  std::size_t _entries = 0;
  std::string& _problem;
};

// Carries the arguments and the outcome through lua_pcall as a light userdata. Problem points at
// the caller's string.
struct SPush {
  const char* Data;
  std::size_t Size;
  std::string* Problem;
  bool Ok;
};

// Runs the reader inside a protected call, where an error Lua raises while creating strings or
// tables, such as running out of memory, ends in lua_pcall. Clearing the argument first makes the
// finished value the only thing on the stack, and so the single result.
int pushProtected(lua_State* state) {
  SPush* push = static_cast<SPush*>(lua_touserdata(state, 1));
  lua_settop(state, 0);
  push->Ok = CReader(state, push->Data, push->Size, *push->Problem).read();
  if (!push->Ok)
    lua_settop(state, 0);
  return lua_gettop(state);
}

} // namespace

// Appends to out without clearing it, so bytes already there count towards the size limit, and a
// failure leaves the part written so far. The stack is put back to its old height either way.
bool write(lua_State* state, int index, std::string& out, std::string& problem) {
  const int top = lua_gettop(state);
  const bool ok = CWriter(state, out, problem).value(lua_absindex(state, index), nullptr, 0);
  lua_settop(state, top);
  return ok;
}

// Leaves exactly one new value on the stack on success and none on failure.
bool push(lua_State* state, const char* data, std::size_t size, std::string& problem) {
  const int top = lua_gettop(state);
  if (!lua_checkstack(state, 3)) {
    problem = "no room on the stack";
    return false;
  }
  SPush request{data, size, &problem, false};
  lua_pushcfunction(state, &pushProtected);
  lua_pushlightuserdata(state, &request);
  const int status = lua_pcall(state, 1, 1, 0);
  // Ok has to be tested as well as the status: a refused input returns normally with no result,
  // which lua_pcall fills up with a nil that looks just like a nil that was read.
  if (status != LUA_OK || !request.Ok) {
    if (status != LUA_OK)
      problem = status == LUA_ERRMEM ? "not enough memory" : "a Lua error";
    lua_settop(state, top);
    return false;
  }
  return true;
}

} // namespace plain
