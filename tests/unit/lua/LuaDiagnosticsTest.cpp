/*
 * Checks what the interpreter reports when something goes wrong: the printed stack, the
 * description of an error value, and the log record and exception that follow an unprotected
 * error. The stack tests capture standard output and compare it to the letter. The description
 * tests run scripts that call a native probe, which leaves its findings in file-level variables
 * that the fixture resets before a test. The last tests raise errors with no protected call around
 * them, on the fixture's state and on states the interpreter made itself.
 */
#include "corvane/logging/ELogLevel.h"
#include "LuaFixture.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>

using cvn::CLuaVM;
using testing::ElementsAre;

namespace {

std::string dumped(lua_State* state) {
  testing::internal::CaptureStdout();
  CLuaVM::dumpStack(state);
  // Moves what stdio still buffers into the capture, which collects what reaches the descriptor.
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

class DumpStackTest : public test::LuaVMTest {};

TEST_F(DumpStackTest, EmptyStack) { EXPECT_EQ(dumped(L), "\n======================\nStack empty\n"); }

// Values are pushed in the order of the expected levels, nil at 1 up to the full userdata at 10.
// Light and full userdata share the type name "userdata", but the light one prints its address and
// the full one ends in the unhandled case.
TEST_F(DumpStackTest, EveryTypeOnItsOwnLine) {
  int marker = 0;
  lua_pushnil(L);
  lua_pushboolean(L, 1);
  lua_pushboolean(L, 0);
  lua_pushnumber(L, 2.5);
  lua_pushstring(L, "text");
  lua_newtable(L);
  lua_pushcclosure(L, &CLuaVM::onLuaError, 0);
  lua_newthread(L);
  lua_pushlightuserdata(L, &marker);
  lua_newuserdata(L, 8);

  // The dump shows the light userdata's address as bare hex digits, so the expected text is built
  // without a 0x prefix.
  std::ostringstream address;
  address << std::hex << reinterpret_cast<std::uintptr_t>(&marker);
  EXPECT_EQ(dumped(L), "\n======================\n"
                       "Stack size (lua_gettop() value ) : [10]\n"
                       "Type [nil] for level [1]\tnil\n"
                       "Type [boolean] for level [2]\ttrue\n"
                       "Type [boolean] for level [3]\tfalse\n"
                       "Type [number] for level [4]\tNumber [2.5]\n"
                       "Type [string] for level [5]\t\nString: [text]\n"
                       "Type [table] for level [6]\tTable\n"
                       "Type [function] for level [7]\tTODO display function name ?\n"
                       "Type [thread] for level [8]\tThread\n"
                       "Type [userdata] for level [9]\tUser data " +
                           address.str() +
                           "\n"
                           "Type [userdata] for level [10]\t\nUnhandled case of type [userdata]\n");
  // Dumping must leave all ten values where they were.
  EXPECT_EQ(lua_gettop(L), 10);
}

// describeError is meant for native functions called from scripts: "probe"
// describes the error value it was given and the function that called it.
CLuaVM* probedVM = nullptr;
std::string probeText;
bool probeResult = false;
int probeStackChange = 0;

// Returns 0, so the script gets no result; the findings go out through the variables above. With
// one argument the count before is 1, and a balanced describeError leaves a change of 0.
int probe(lua_State* state) {
  const int before = lua_gettop(state);
  probeResult = probedVM->describeError(probeText);
  probeStackChange = lua_gettop(state) - before;
  return 0;
}

class DescribeErrorTest : public test::LuaVMTest {
protected:
  // The variables outlive a test while the interpreter does not, so the pointer is set anew here
  // before a script can call probe.
  void SetUp() override {
    LuaVMTest::SetUp();
    probedVM = &vm;
    probeText.clear();
    probeResult = false;
    probeStackChange = 0;
    lua_register(L, "probe", &probe);
  }
};

// No function is running, so there is no caller to describe: the call returns false, prints the
// stack with its one string, and still leaves a message in the output text.
TEST_F(DescribeErrorTest, OutsideAnyFunctionDumpsTheStack) {
  lua_pushstring(L, "boom");
  std::string out;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(vm.describeError(out));
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n======================\n"
                                                    "Stack size (lua_gettop() value ) : [1]\n"
                                                    "Type [string] for level [1]\t\nString: [boom]\n");
  EXPECT_EQ(out, "Could not retrieve item from stack at level [1]. Dump stack... ");
}

// A chunk loaded from a string has its own code as its source, and the main chunk has no function
// name, so "d.name == 0" follows directly on "boom".
TEST_F(DescribeErrorTest, CalledFromStringChunk) {
  ASSERT_TRUE(vm.loadString("probe('boom')"));
  ASSERT_TRUE(vm.execute());
  EXPECT_TRUE(probeResult);
  EXPECT_EQ(probeText, "In code \n[string \"probe('boom')\"]\nDescription of the problem:\t\nboomd.name == 0");
}

// The call to probe stands on the second line, inside a local function, which gives "Line [2]" and
// "(local check)"; the number 42 is turned into text.
TEST_F(DescribeErrorTest, CalledFromNamedFunctionInFile) {
  const std::string path = test::writeScript("describe.lua", "local function check()\n  probe(42)\nend\ncheck()\n");
  ASSERT_TRUE(vm.runFile(path.c_str())) << vm.errors();
  EXPECT_TRUE(probeResult);
  EXPECT_EQ(probeText, "Line [2] of file " + path + "\nDescription of the problem:\t\n42(local check)");
}

// The value's __tostring raises an error itself. That error must stay inside describeError: the
// script still succeeds, the description ends empty and one error is logged.
TEST_F(DescribeErrorTest, ErrorWithoutTextIsLogged) {
  ASSERT_TRUE(vm.loadString("bad = setmetatable({}, {__tostring = function() error('no text') end})"));
  ASSERT_TRUE(vm.execute());
  ASSERT_TRUE(vm.loadString("probe(bad)"));
  ASSERT_TRUE(vm.execute()) << vm.errors();
  EXPECT_TRUE(probeResult);
  EXPECT_EQ(probeText, "In code \n[string \"probe(bad)\"]\nDescription of the problem:\t\n");
  EXPECT_THAT(texts(cvn::Error), ElementsAre("Lua error:"));
  EXPECT_EQ(probeStackChange, 0) << "writing the value takes nothing of the caller's off the stack";
}

// With no lua_pcall further up, the error goes to the state's panic function. Lua aborts the
// process if that function returns, so it has to leave by throwing.
void raiseOutsideProtectedCall(lua_State* state) {
  luaL_loadstring(state, "error('unprotected')");
  lua_call(state, 0, 0);
}

class PanicTest : public test::LuaVMTest {};

TEST_F(PanicTest, UnprotectedErrorLogsAndThrows) {
  try {
    raiseOutsideProtectedCall(L);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Lua PANIC");
  }
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::Error);
  EXPECT_THAT(records()[0].Texts, ElementsAre("LUA PANIC", "tODO chercher erreur sur la stack"));
}

// Gets at the state of an interpreter that made its own, by way of the luabind object holding its
// globals.
lua_State* stateOf(CLuaVM& vm) {
  luabind::object globals;
  vm.getGlobals(globals);
  return globals.interpreter();
}

TEST(LuaPanic, InstalledOnCreatedState) {
  test::capturedLog();
  CLuaVM created;
  lua_State* state = stateOf(created);
  EXPECT_THROW(raiseOutsideProtectedCall(state), std::runtime_error);
  lua_close(state);
}

TEST(LuaPanic, InstalledAgainOnReopenedState) {
  test::capturedLog();
  CLuaVM vm;
  lua_State* old = stateOf(vm);
  luaL_dostring(old, "left = 1");

  // A global set on the old state must be gone and luabind's class must work, which shows a new
  // state that was fully set up. The old pointer is not used after this call.
  lua_State* reopened = vm.reopenState();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(stateOf(vm), reopened);
  lua_getglobal(reopened, "left");
  EXPECT_TRUE(lua_isnil(reopened, -1));
  lua_pop(reopened, 1);
  ASSERT_TRUE(vm.loadString("assert(type(class) == 'function') class 'Fresh'"));
  EXPECT_TRUE(vm.execute()) << vm.errors();

  EXPECT_THROW(raiseOutsideProtectedCall(reopened), std::runtime_error);
  lua_close(reopened);
}

} // namespace
