// Plain data: what crosses from the process that ran a level file to the game. Plain values
// come through whole; anything else is refused at the writing end, and the reading end
// takes no bytes that are not exactly one plain value.
#include "levels/PlainData.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

namespace {

class PlainDataTest : public ::testing::Test {
protected:
  // Each test gets a state of its own. The libraries are opened because the cases call
  // setmetatable, coroutine.create and print and use io.stdout.
  void SetUp() override {
    _state = luaL_newstate();
    luaL_openlibs(_state);
  }
  void TearDown() override { lua_close(_state); }

  //! Pushes what the expression gives.
  void push(const std::string& expression) {
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_EQ(luaL_dostring(_state, ("return " + expression).c_str()), LUA_OK) << lua_tostring(_state, -1);
  }

  //! Takes the value on top as t; true when the condition holds of it.
  bool holds(const std::string& condition) {
    // Setting the global pops the value, so the caller has nothing left to pop.
    lua_setglobal(_state, "t");
    const bool ok = luaL_dostring(_state, ("return " + condition).c_str()) == LUA_OK && lua_toboolean(_state, -1);
    // One pop is enough either way: the call leaves the condition's result or, if it fails, the
    // error message.
    lua_pop(_state, 1);
    return ok;
  }

  lua_State* _state = nullptr;
};

TEST_F(PlainDataTest, APlainValueComesThroughWhole) {
  // The doubled backslash lets Lua make the zero byte, so the name is three bytes long and must
  // not end at the second. 1e300 is too large for a single-precision float, so it shows that
  // numbers keep double precision.
  push("{ name = 'a\\0b', [1] = 2.5, [2] = { true, false, { deep = -0.125 } }, [0.5] = 'half', [true] = 1e300 }");
  std::string bytes, problem;
  ASSERT_TRUE(plain::write(_state, -1, bytes, problem)) << problem;
  lua_pop(_state, 1);
  const int top = lua_gettop(_state);
  ASSERT_TRUE(plain::push(_state, bytes.data(), bytes.size(), problem)) << problem;
  EXPECT_EQ(lua_gettop(_state), top + 1);
  // With no metatable this returns 0 and pushes nothing, so the table is still on top for the
  // check that follows.
  EXPECT_EQ(lua_getmetatable(_state, -1), 0);
  EXPECT_TRUE(holds("t.name == 'a\\0b' and t[1] == 2.5 and t[2][1] == true and t[2][2] == false and"
                    " t[2][3].deep == -0.125 and t[0.5] == 'half' and t[true] == 1e300 and #t == 2"));

  for (const char* scalar : {"nil", "42", "'text'", "false"}) {
    push(scalar);
    bytes.clear();
    ASSERT_TRUE(plain::write(_state, -1, bytes, problem)) << scalar;
    ASSERT_TRUE(plain::push(_state, bytes.data(), bytes.size(), problem)) << scalar;
    // The original was left on the stack, just below its copy, so the two can be compared
    // directly.
    EXPECT_TRUE(lua_rawequal(_state, -1, -2)) << scalar;
    lua_pop(_state, 2);
  }
}

// The problem names the path to the value: a dot before a string key, brackets around an index,
// "the value" for the outermost one. Even an empty metatable is refused. io.stdout has a metatable
// too, but it is reported by its type.
TEST_F(PlainDataTest, WhatIsNotPlainIsRefusedWithWhereItIs) {
  const struct {
    const char* Value;
    const char* Problem;
  } cases[] = {
      {"{ waves = { setmetatable({}, { __index = print }) } }", "waves[1] has a metatable"},
      {"setmetatable({}, {})", "the value has a metatable"},
      {"{ name = { [print] = 1 } }", "name has a key that is a function"},
      {"{ waves = { { start = coroutine.create(print) } } }", "waves[1].start is a thread"},
      {"io.stdout", "the value is a userdata"},
  };
  for (const auto& c : cases) {
    push(c.Value);
    const int top = lua_gettop(_state);
    std::string bytes, problem;
    EXPECT_FALSE(plain::write(_state, -1, bytes, problem)) << c.Value;
    EXPECT_EQ(problem, c.Problem);
    // A refusal halfway through a nested table must leave nothing behind on the stack.
    EXPECT_EQ(lua_gettop(_state), top);
    lua_pop(_state, 1);
  }
}

TEST_F(PlainDataTest, BytesThatAreNotOnePlainValueArePushedAsNothing) {
  // The lengths are spelled out because the literals hold zero bytes, and a string made from the
  // pointer alone would end at the first of them.
  const std::string oneEntry("T\x01\0\0\0", 5);
  const std::string nan("d\0\0\0\0\0\0\xf8\x7f", 9);
  std::string deep;
  // Counting from 0 up to and including MaxDepth gives one level more than the limit.
  for (int i = 0; i <= plain::MaxDepth; ++i)
    deep += std::string("T\x01\0\0\0b\x01", 7);
  const struct {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"nothing", ""},
      {"an unknown tag", "x"},
      {"a number cut short", "d\x01\x02"},
      {"a string longer than its bytes", std::string("s\x09\0\0\0abc", 8)},
      {"a string beyond the limit", std::string("s\x01\x10\0\0", 5) + std::string(4097, 'a')},
      {"a table cut short", oneEntry + "b\x01"},
      {"a boolean that is neither", "b\x02"},
      {"a nil key", oneEntry + "nb\x01"},
      {"a nil value", oneEntry + "b\x01n"},
      {"a NaN key", oneEntry + nan + "b\x01"},
      {"a table key", oneEntry + std::string("T\0\0\0\0", 5) + "b\x01"},
      {"more entries than the limit", std::string("T\xff\xff\xff\xff", 5)},
      {"tables too deep", deep + "b\x01"},
      {"bytes after the value", "b\x01b\x01"},
  };
  for (const auto& c : cases) {
    const int top = lua_gettop(_state);
    std::string problem;
    EXPECT_FALSE(plain::push(_state, c.Bytes.data(), c.Bytes.size(), problem)) << c.Name;
    EXPECT_FALSE(problem.empty()) << c.Name;
    // Some cases fail after a table has been started, so whatever was pushed by then must be gone
    // again.
    EXPECT_EQ(lua_gettop(_state), top) << c.Name;
  }
}

} // namespace
