/*
 * Runs scripts that would use up memory or time, or get round the limits, and checks that they end
 * in a Lua error with the state still usable. The fixture puts limits of 64 MiB on the state, and
 * a timed run adds a time budget for as long as it lives. The parameterised suites pair a script
 * with one shared check, while the single tests cover the clock, the sandbox and limits placed on
 * top of others. Those on top are scoped to go before the ones below them.
 */
#include "corvane/lua/CLuaLimits.h"
#include "LuaFixture.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <luabind/luabind.hpp>

#include <chrono>
#include <memory>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

using std::chrono::milliseconds;

class LuaLimitsTest : public test::LuaVMTest {
protected:
  // A script that does not compile is not executed, so false can come from either step.
  bool run(const char* code) { return vm.loadString(code) && vm.execute(); }
  // The timed run lives until the return, so loading counts against the budget as well as
  // executing.
  bool timedRun(const char* code, milliseconds budget = milliseconds(100)) {
    cvn::CTimedRun timed(*limits, budget);
    return run(code);
  }

  static constexpr std::size_t Limit = std::size_t(64) << 20;
  // Held by pointer so that a test can drop the limits early. As a member of the derived class it
  // is destroyed before the base destructor closes the state it works on.
  std::unique_ptr<cvn::CLuaLimits> limits{new cvn::CLuaLimits(L, Limit)};
};

// Name becomes the end of the test's name, so it is limited to characters that GoogleTest accepts
// there.
struct SRunaway {
  const char* Name;
  const char* Code;
};

class MemoryLimitTest : public LuaLimitsTest, public testing::WithParamInterface<SRunaway> {};

TEST_P(MemoryLimitTest, StopsTheScriptWithLuasMemoryError) {
  // Twenty seconds leave the memory limit room to act first; the check of wasStopped below
  // confirms which of the two ended the script.
  EXPECT_FALSE(timedRun(GetParam().Code, milliseconds(20000)));
  EXPECT_EQ(vm.lastError(), "LUA_ERRMEM: Memory allocation error");
  EXPECT_FALSE(limits->wasStopped()) << "the memory ran out before the time";
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_LE(limits->getMemoryInUse(), Limit);
  // What the script held is garbage now, and the state goes on.
  ASSERT_TRUE(run("collectgarbage() answer = #string.rep('x', 1000)"));
  lua_getglobal(L, "answer");
  EXPECT_EQ(lua_tointeger(L, -1), 1000);
}

// The first script asks for 10,000,000,000 bytes in one go, far above the limit. The second gets
// there through many strings of about a thousand bytes, all kept alive by the table.
INSTANTIATE_TEST_SUITE_P(
    Runaways, MemoryLimitTest,
    testing::Values(SRunaway{"HugeString", "local s = string.rep('x', 1e10)"},
                    SRunaway{"GrowingTable", "local t = {} while true do t[#t + 1] = string.rep('x', 1000) .. #t end"}),
    [](const testing::TestParamInfo<SRunaway>& info) { return info.param.Name; });

TEST_F(LuaLimitsTest, CountsWhatTheStateHolds) {
  const std::size_t before = limits->getMemoryInUse();
  // Lua reports its use in two parts, whole KiB and the bytes left over: 3 and 100 would mean 3 *
  // 1024 + 100 = 3172 bytes.
  EXPECT_EQ(before, static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
                        static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB, 0)));
  // The global keeps a string of 2^20 = 1,048,576 bytes alive, so the count must rise by at least
  // that much.
  ASSERT_TRUE(run("kept = string.rep('x', 2 ^ 20)"));
  EXPECT_GE(limits->getMemoryInUse(), before + (1u << 20));
  // Setting the global to nil frees nothing by itself; the count falls once the collector has run.
  ASSERT_TRUE(run("kept = nil collectgarbage()"));
  EXPECT_LT(limits->getMemoryInUse(), before + (1u << 20));
}

// A string of 100 MiB would break the 64 MiB limit, so it shows that the limit went with the
// object. The sethook call, refused while limits are on the state, works again too.
TEST_F(LuaLimitsTest, GivesTheStateItsAllocatorBack) {
  limits.reset();
  EXPECT_TRUE(run("local s = string.rep('x', 100 * 1024 * 1024)")) << vm.errors();
  EXPECT_TRUE(run("debug.sethook(function() end, 'l') debug.sethook()")) << "the library's own hook function again";
}

class TimeBudgetTest : public LuaLimitsTest, public testing::WithParamInterface<SRunaway> {};

// The stop arrives as an ordinary runtime error, and wasStopped tells it from an error of the
// script's own. The flag belongs to the latest timed run, so the short run that follows finds it
// cleared.
TEST_P(TimeBudgetTest, StopsTheScriptOnceItsBudgetIsSpent) {
  EXPECT_FALSE(timedRun(GetParam().Code));
  EXPECT_THAT(vm.lastError(), StartsWith("LUA_ERRRUN: Runtime error."));
  EXPECT_THAT(vm.lastError(), HasSubstr("script stopped: it ran longer than 100 ms"));
  EXPECT_TRUE(limits->wasStopped());
  EXPECT_EQ(lua_gettop(L), 0);

  // The next run starts with its own budget, and code outside a timed run is never stopped.
  EXPECT_TRUE(timedRun("local n = 0 for i = 1, 1e5 do n = n + i end")) << vm.lastError();
  EXPECT_FALSE(limits->wasStopped());
  EXPECT_TRUE(run("local n = 0 for i = 1, 1e6 do n = n + i end")) << vm.lastError();
}

// The second script catches the stop with pcall and loops on, so one error is not enough to end
// it. The third loops in a coroutine, a Lua thread with its own hook setting. The fourth makes a
// tail call, which reuses its stack frame, so no stack overflow would end it.
INSTANTIATE_TEST_SUITE_P(
    Runaways, TimeBudgetTest,
    testing::Values(SRunaway{"EmptyLoop", "while true do end"},
                    SRunaway{"LoopThatCatchesTheStop", "while true do pcall(function() while true do end end) end"},
                    SRunaway{"LoopInACoroutine", "coroutine.wrap(function() while true do end end)()"},
                    SRunaway{"Recursion", "local function f(n) return f(n + 1) end f(0)"}),
    [](const testing::TestParamInfo<SRunaway>& info) { return info.param.Name; });

TEST_F(LuaLimitsTest, ALoopOfLongCallsIsStoppedAtTheNextCall) {
  // A few instructions per turn, each turn a long call into C (one that moves
  // the budget's clock on by 30 ms): counting instructions alone would let
  // it run for hundreds of turns past its budget.
  long long now = 0;
  limits->setClock([&now] { return std::chrono::nanoseconds(now); });
  lua_pushlightuserdata(L, &now);
  // The closure reaches the test's clock through its one upvalue and moves it on by its argument:
  // 30 becomes 30,000,000 nanoseconds. No real time has to pass.
  lua_pushcclosure(
      L,
      [](lua_State* state) {
        *static_cast<long long*>(lua_touserdata(state, lua_upvalueindex(1))) +=
            std::chrono::nanoseconds(milliseconds(luaL_checkinteger(state, 1))).count();
        return 0;
      },
      1);
  lua_setglobal(L, "longCall");

  EXPECT_FALSE(timedRun("turns = 0 while true do turns = turns + 1 longCall(30) end"));
  EXPECT_THAT(vm.lastError(), HasSubstr("]:1: script stopped: it ran longer than 100 ms"));
  // The fourth call takes the clock past the budget; the fifth is stopped before it runs.
  lua_getglobal(L, "turns");
  // The counter goes up before the call, so the fifth turn is counted although its call was
  // stopped.
  EXPECT_EQ(lua_tointeger(L, -1), 5);
  lua_pop(L, 1);
  // Four calls of 30 ms make 120. A value of 150 would mean that the fifth call had run.
  EXPECT_EQ(now, std::chrono::nanoseconds(milliseconds(120)).count());
}

TEST_F(LuaLimitsTest, LimitsOnTopReadTheClockOfTheLimitsBelow) {
  long long looks = 0;
  // The clock moves on by 1 ms each time it is read, so the number of looks is also the time. The
  // first look returns 0 and the 51st returns 50, which spends the budget.
  limits->setClock([&looks] { return std::chrono::nanoseconds(milliseconds(looks++)); });
  {
    cvn::CLuaLimits onTop(L, Limit);
    // No clock is set on the upper limits, so the exact count of looks below holds because they
    // read the one set on the fixture's.
    const cvn::CTimedRun timed(onTop, milliseconds(50));
    EXPECT_FALSE(run("while true do end"));
  }
  EXPECT_THAT(vm.lastError(), HasSubstr("script stopped: it ran longer than 50 ms"));
  // One look as the run began, then one a millisecond later each time, up to the one that found 50 ms spent.
  EXPECT_EQ(looks, 51);
}

TEST_F(LuaLimitsTest, DeepRecursionIsAnErrorNotACrash) {
  // The addition is still to be done after the inner call returns, so this is no tail call and
  // each level keeps a stack frame.
  EXPECT_FALSE(timedRun("local function f() return 1 + f() end f()", milliseconds(20000)));
  // Within 64 MiB the memory runs out first; with more room Lua's stack limit stops it.
  EXPECT_THAT(vm.lastError(), testing::AnyOf(HasSubstr("stack overflow"), StartsWith("LUA_ERRMEM")));
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_TRUE(run("x = 1"));
}

// The first script sees the refusal as an error. The second swallows it with pcall and loops, and
// is still stopped, so the failed call did not disturb the hook.
TEST_F(LuaLimitsTest, AScriptCannotTakeTheHookAway) {
  EXPECT_FALSE(timedRun("debug.sethook(function() error('every call fails') end, 'c')"));
  EXPECT_THAT(vm.lastError(), HasSubstr("debug.sethook is not available"));
  EXPECT_FALSE(timedRun("pcall(debug.sethook) while true do end"));
  EXPECT_TRUE(limits->wasStopped());
  EXPECT_TRUE(timedRun("x = 1")) << "later commands are not touched";
}

// Error is a part of the message the script must fail with, not the whole of it.
struct SEscape {
  const char* Name;
  const char* Code;
  const char* Error;
};

class SandboxTest : public LuaLimitsTest, public testing::WithParamInterface<SEscape> {};

// Ways out of the budget (or into the interpreter's unchecked paths) that the
// sandbox closes: each fails with an error instead of running for good or
// crashing.
TEST_P(SandboxTest, RefusesTheWayOut) {
  const test::CScratchFolder folder(test::CScratchFolder::NotWorkingDirectory);
  const std::string dumped = (folder.path() / "dumped.lua").string();
  lua_pushstring(L, dumped.c_str());
  lua_setglobal(L, "dumped");
  // Writes a compiled chunk to a file for the cases that load one by the global name "dumped".
  // Writing it is not what is tested, so this runs without a time budget.
  ASSERT_TRUE(run("local f = io.open(dumped, 'wb') f:write(string.dump(function() return 1 end)) f:close()"))
      << vm.lastError();
  EXPECT_FALSE(timedRun(GetParam().Code));
  EXPECT_THAT(vm.lastMessage(), HasSubstr(GetParam().Error));
  EXPECT_EQ(lua_gettop(L), 0);
  // After the refusal a small pattern search must still work, since matching is among the things
  // the sandbox watches.
  EXPECT_TRUE(timedRun("x = ('a'):rep(10):find('a+')")) << vm.lastError();
}

// "Attempt to call" means that the function is gone from the script's view; other cases keep the
// function but refuse the argument. The pattern makes the matcher try a huge number of splits of
// 100,000 letters within one call into C, where no Lua instructions are counted. The long needle
// costs about 500,000 starts times 500,000 compared letters. BinaryModule's path has no question
// mark, so require opens that very file whatever the module's name.
INSTANTIATE_TEST_SUITE_P(
    Escapes, SandboxTest,
    testing::Values(
        SEscape{"TheHooksUpvalue", "local _, real = debug.getupvalue(debug.sethook, 1) real() while true do end",
                "attempt to call field 'getupvalue'"},
        SEscape{"DebugThroughRequire", "require('debug').getupvalue(print, 1)", "attempt to call field 'getupvalue'"},
        SEscape{"TheRegistry", "debug.getregistry()", "attempt to call field 'getregistry'"},
        SEscape{"ALoadedDebugLibrary", "package.loadlib('liblua5.2.so.0', 'luaopen_debug')",
                "attempt to call field 'loadlib'"},
        SEscape{"Finaliser", "setmetatable({}, {__gc = function() while true do end end}) collectgarbage()",
                "__gc is not available"},
        SEscape{"FinaliserOfAFile", "getmetatable(io.stdout).__gc = function() while true do end end", "read-only"},
        SEscape{"LuabindClassInLua", "class 'Looping'", "attempt to call global 'class'"},
        SEscape{"MessageHandler", "xpcall(error, function() while true do end end)", "script stopped"},
        SEscape{"MessageHandlerOfAStop", "xpcall(function() while true do end end, function() while true do end end)",
                "script stopped"},
        SEscape{"Pattern", "('a'):rep(100000):find('.-.-.-.-b')", "script stopped"},
        SEscape{"PlainFindOfALongNeedle",
                "local s = ('a'):rep(1e6) s:find(s:sub(1, 5e5) .. 'b', 1, true) while true do end", "script stopped"},
        SEscape{"BinaryChunkOfLoad", "assert(load(string.dump(function() end), 'x', 'b'))",
                "attempt to load a binary chunk"},
        SEscape{"BinaryChunkOfLoadstring", "assert(loadstring(string.dump(function() end)))",
                "attempt to load a binary chunk"},
        SEscape{"BinaryFileOfLoadfile", "assert(loadfile(dumped, 'b'))", "attempt to load a binary chunk"},
        SEscape{"BinaryFileOfDofile", "dofile(dumped)", "attempt to load a binary chunk"},
        SEscape{"BinaryModule", "package.path = dumped require('x')", "attempt to load a binary chunk"},
        SEscape{"DofileOfStandardInput", "dofile()", "bad argument #1 to 'dofile'"}),
    [](const testing::TestParamInfo<SEscape>& info) { return info.param.Name; });

TEST_F(LuaLimitsTest, TheSandboxIsInstalledOnceWhateverTheLimitsOnTheState) {
  ASSERT_TRUE(run("setmetatable_before, find_before = setmetatable, string.find"));
  // Limits on top of limits live within them: these go before the fixture's.
  const cvn::CLuaLimits onTop(L, Limit);
  // The fixture's limits had already put their functions in place when these were saved. Comparing
  // identities shows that a second set of limits does not wrap them again.
  EXPECT_TRUE(run("assert(setmetatable == setmetatable_before and string.find == find_before)")) << vm.lastError();
  // The replaced setmetatable must still return its table and set harmless fields such as __index.
  EXPECT_TRUE(run("assert(getmetatable(setmetatable({}, {__index = {}})).__index)")) << vm.lastError();
  // The arguments after the handler go to the called function, so error raises 'x' and the handler
  // makes 'handled x' of it. Select skips the leading false.
  EXPECT_TRUE(run("assert(select(2, xpcall(error, function(m) return 'handled ' .. m end, 'x')) == 'handled x')"))
      << vm.lastError();
}

struct SHull {
  int Plates = 3;
};

// The refusal concerns the one name: another method can still be added from Lua, and an object of
// the class can be made and collected within a timed run.
TEST_F(LuaLimitsTest, ABoundClassRefusesAFinaliser) {
  ASSERT_TRUE(vm.registerScope(luabind::class_<SHull>("Hull").def(luabind::constructor<>())));
  EXPECT_FALSE(timedRun("function Hull:__finalize() while true do end end"));
  EXPECT_THAT(vm.lastMessage(), HasSubstr("__finalize is not available"));
  EXPECT_TRUE(timedRun("function Hull:plates() return 3 end h = Hull() h = nil collectgarbage()")) << vm.lastError();
}

TEST_F(LuaLimitsTest, LimitsOnTopOfLimitsGiveTheStateBackAsTheyFoundIt) {
  {
    // The inner limit is the present use plus 8 MiB, so a string of 16 MiB fails here and fits
    // again under the outer 64 MiB once the block is left.
    cvn::CLuaLimits inner(L, limits->getMemoryInUse() + (std::size_t(8) << 20));
    inner.setStopMessage("the level file runs too long");
    cvn::CTimedRun timed(inner, milliseconds(50));
    EXPECT_FALSE(run("local s = string.rep('x', 16 * 1024 * 1024)"));
    EXPECT_EQ(vm.lastMessage(), "not enough memory");
    EXPECT_FALSE(run("while true do end"));
    EXPECT_THAT(vm.lastMessage(), HasSubstr(":1: the level file runs too long"));
  }
  // The inner budget of 50 ms and its message must be gone too: the last run reports 100 ms in the
  // default words.
  EXPECT_TRUE(timedRun("local s = string.rep('x', 16 * 1024 * 1024)")) << vm.lastError();
  EXPECT_FALSE(timedRun("while true do end"));
  EXPECT_THAT(vm.lastMessage(), HasSubstr("script stopped: it ran longer than 100 ms"));
}

TEST_F(LuaLimitsTest, SourceTextLoadsAsBeforeThroughEveryPath) {
  const std::string module = test::writeScript("sandboxed_module.lua", "return {answer = 42}\n");
  lua_pushstring(L, module.c_str());
  lua_setglobal(L, "module");
  lua_pushstring(L, (::testing::TempDir() + "?.lua").c_str());
  lua_setglobal(L, "folder");
  EXPECT_TRUE(timedRun("package.path = folder assert(require('sandboxed_module').answer == 42)")) << vm.lastError();
  EXPECT_TRUE(timedRun("assert(dofile(module).answer == 42 and loadfile(module)().answer == 42)")) << vm.lastError();
  // Without an environment argument a chunk still sees the globals.
  EXPECT_TRUE(timedRun("assert(load('return 1')() == 1 and load('return x', 'c', 't', {x = 2})() == 2)"))
      << vm.lastError();
  EXPECT_TRUE(timedRun("assert(loadstring('return 3')() == 3 and load('return print', 'c')() == print)"))
      << vm.lastError();
}

} // namespace
