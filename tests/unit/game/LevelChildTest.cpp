// The process a level file is read in: what the file can reach there, the limits that stop
// it, and what the game makes of a child that crashes, overruns or answers nonsense.
#include "levels/LevelChild.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/lua/CLuaVM.h"
#include "GameLevelFixture.h"
#include "levels/LevelLoader.h"
#include "TestInterpreter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Each load made through failureOf uses this name, so the errors expected below spell it out,
// followed by a line number where Lua gives one.
const char* const FileName = "levels/attack.lua";

//! A good level after some code of the file's.
std::string levelAfter(const std::string& code) {
  // The code goes first because Lua takes a return only as the last statement of a block. Code
  // with a return of its own would make the whole text a syntax error.
  return code + "\nreturn { name = 'Bay', sky = 'day', waves = { { start = 0, turrets = {"
                " { x = 0, z = 0, life = 10, score = 5, interval = 1, range = 50 } } } } }";
}

//! A backtracking search over a subject of length "a"s: minutes of one C call at 5,000.
std::string backtrackingSearch(int length) {
  // The subject is built with a loop and table.concat because levels have no string.rep. It holds
  // no 'b', so the four lazy parts are tried at every split before the search can fail. The search
  // stands on the file's second line, hence the ":2:" in the errors expected of it.
  return "local p = {} for i = 1, " + std::to_string(length) +
         " do p[i] = 'a' end\nstring.find(table.concat(p), '.-.-.-.-b')";
}

// Loads a text that must fail and returns the error, checking on the way what holds for every
// failure: the level and the Lua stack are left as they were, and the error starts with the file's
// name. The checks are EXPECT, not ASSERT, since gtest's ASSERT macros need a function that
// returns void.
std::string failureOf(const std::string& text, const SLevelChildLimits& limits = SLevelChildLimits()) {
  test::CTestInterpreter interpreter;
  cvn::CLuaVM& vm = interpreter.vm();
  lua_State* state = vm.getState();
  const int top = lua_gettop(state);
  SLevel level;
  level.Name = "untouched";
  std::string error;
  EXPECT_FALSE(loadLevelText(vm, text, FileName, level, error, limits));
  EXPECT_EQ(level.Name, "untouched");
  EXPECT_EQ(lua_gettop(state), top);
  EXPECT_THAT(error, StartsWith(FileName));
  return error;
}

struct SAttack {
  const char* Name;
  std::string Text;
  //! In the error, which starts with the file's name.
  const char* Expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of its type.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const SAttack& c, std::ostream* out) { *out << c.Name; }

class LevelAttackTest : public ::testing::TestWithParam<SAttack> {};

TEST_P(LevelAttackTest, IsRefusedWithItsReason) {
  EXPECT_THAT(failureOf(GetParam().Text), HasSubstr(GetParam().Expected));
}

// Each size lies just far enough over its limit to be refused for that reason: 5000 characters
// against 4096, 300000 entries against 250000. LongSearchAsAMethod looks for a plain 'b', a cheap
// search, so the length alone is refused there, also when find is called as a method. The names
// become parts of test names: they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelAttackTest,
    ::testing::Values(
        SAttack{"BacktrackingSearch", backtrackingSearch(5000),
                "levels/attack.lua:2: string.find searches at most 4096 characters, not 5000"},
        SAttack{"RepThroughTheMetatable", "local s = ('x'):rep(5000) return s:find('.-.-b')",
                "attempt to call method 'rep'"},
        SAttack{"LongSearchAsAMethod",
                "local p = {} for i = 1, 5000 do p[i] = 'a' end\nreturn table.concat(p):find('b')",
                "levels/attack.lua:2: string.find searches at most 4096 characters"},
        SAttack{"DumpThroughTheMetatable", "return ('x').dump(tostring)", "attempt to call field 'dump'"},
        SAttack{"Substitution", "return ('x'):gsub('x', 'y')", "attempt to call method 'gsub'"},
        SAttack{"Dump", "return string.dump(tostring)", "attempt to call field 'dump'"},
        SAttack{"Metatables", "return setmetatable({}, {})", "attempt to call global 'setmetatable'"},
        SAttack{"Printing", "for i = 1, 100000 do print('spam') end",
                "levels/attack.lua:1: attempt to call global 'print'"},
        SAttack{"ReturnsAFunction", "return function() return {} end",
                "levels/attack.lua: the file returned something that is not a level table: the value is a function"},
        SAttack{"AFunctionDeepInside",
                "return { name = 'x', sky = 'day', waves = { { start = 0, turrets = { { x = tostring } } } } }",
                "not a level table: waves[1].turrets[1].x is a function"},
        SAttack{"ACycle", "local t = {} t.t = t return t", "not a level table: t.t.t.t.t.t.t.t.t.t.t.t.t.t.t.t nests"},
        SAttack{"ATableKey", "return { [{}] = 1 }", "not a level table: the value has a key that is a table"},
        SAttack{"AHugeName", "local p = {} for i = 1, 5000 do p[i] = 'n' end\nreturn { name = table.concat(p) }",
                "not a level table: name is a string longer than 4096 bytes"},
        SAttack{"ManyEntries", "local t = {} for i = 1, 300000 do t[i] = true end return t",
                "not a level table: the value holds more than 250000 entries"},
        SAttack{"AllTheMemory", "local t = {} for i = 1, 1e8 do t[i] = i end",
                "levels/attack.lua: the level file takes too much memory (more than 32 MB)"}),
    [](const ::testing::TestParamInfo<SAttack>& info) { return info.param.Name; });

TEST(LevelChild, StringsKeepTheMethodsOfferedToLevels) {
  test::CTestInterpreter interpreter;
  SLevel level;
  std::string error;
  // A failing assert raises an error in the file, so the load itself is the check. The true given
  // to find asks for a plain search: the dot is found at 2, where as a pattern it would match the
  // 'a' at 1. The missing functions are only looked up, since calling nil would raise.
  const std::string code = "assert(('bay'):upper() == 'BAY' and ('a.b'):find('.', 1, true) == 2 and"
                           " ('%d'):format(7) == '7' and ('x').rep == nil and string.gsub == nil)";
  EXPECT_TRUE(loadLevelText(interpreter.vm(), levelAfter(code), FileName, level, error)) << error;
}

TEST(LevelChild, AHugeErrorIsCutToOneLine) {
  // Twenty doublings make a message of 2^20 = 1,048,576 characters. The bound of 1100 leaves room
  // for the file's name, the line and the closing dots around what is kept of it.
  const std::string error = failureOf("local s = 'x' for i = 1, 20 do s = s .. s end error(s)");
  EXPECT_LT(error.size(), 1100u);
  EXPECT_THAT(error, EndsWith("xxx..."));
}

// Within the length limit the interpreter's budget stops a backtracking search, never the
// process's limits: its matcher's step limit, which a stepped clock lets come first however
// busy the machine is.
TEST(LevelChild, ASearchWithinTheLengthLimitIsGivenUpByTheBudget) {
  // The clock has to outlive the load, so it is a named local and not a temporary. A subject of
  // 4000 stays under the 4096 characters at which find would refuse it unsearched.
  const test::CSteppedBudgetClock clock(std::chrono::microseconds(10));
  EXPECT_THAT(failureOf(backtrackingSearch(4000)), HasSubstr("pattern too complex"));
}

// What the interpreter's budget cannot stop, the process's limits do: a child that never
// answers, idle or busy. Short limits here, so that each test costs about its limit.
TEST(LevelChild, AChildThatNeverAnswersIsStoppedByTheClock) {
  SLevelChildLimits limits;
  limits.WallMs = 300;
  // pause() returns after a handled signal, hence the loop. The child sleeps and uses next to no
  // processor time, so only the wall clock can end it; the 300 ms appear as "0.3 s" in the error.
  // The level text itself is good, so nothing else can make the load fail.
  limits.InChild = [] {
    for (;;)
      pause();
  };
  EXPECT_EQ(failureOf(levelAfter(""), limits), "levels/attack.lua: the level file took longer than 0.3 s");
}

TEST(LevelChild, AChildThatComputesForeverIsStoppedByItsProcessorTime) {
  SLevelChildLimits limits;
  limits.CpuSeconds = 1;
  // A minute of wall time, so that the one second of processor time runs out first even where a
  // busy machine gives the child only a small share.
  limits.WallMs = 60000;
  limits.InChild = [] {
    // The volatile counter gives the loop a visible effect. C++ lets the compiler assume that a
    // loop without one ends, and it could then drop this one.
    for (volatile unsigned long spin = 0;; ++spin) {
    }
  };
  EXPECT_EQ(failureOf(levelAfter(""), limits),
            "levels/attack.lua: the level file took longer than 1 s of processor time");
}

// The attacks as the game meets them, when "Play" reads the levels: an Error with the file and
// the reason, no game, and the menu stays.
class LevelFileGameTest : public test::GameLevelTest {};

TEST_F(LevelFileGameTest, AnAttackingLevelFileLeavesTheGameOnTheMenu) {
  // The crowd's 20,000 enemies with 6 fields each make about 140,000 entries, fewer than the
  // 250,000 a level may hold, so it is the number of enemies in the wave that refuses it. Each
  // Reason follows the file's path directly and therefore starts with a colon.
  const struct {
    std::string Text;
    const char* Reason;
  } attacks[] = {
      {backtrackingSearch(5000), ":2: string.find searches at most 4096 characters, not 5000"},
      {"return ('x'):rep(3)", ":1: attempt to call method 'rep' (a nil value)"},
      {"local t = {} for i = 1, 20000 do t[i] = { x = 0, z = 0, life = 1, score = 1, interval = 1, range = 1 } end\n"
       "return { name = 'Crowd', sky = 'day', waves = { { start = 0, turrets = t } } }",
       ": waves[1].turrets: more than 200 enemies in one wave"},
  };
  IGameState* menu = _engine->getTopState();
  for (const auto& attack : attacks) {
    // ElementsAre below wants exactly one error, so those of the attack before must be gone.
    clearLog();
    _levels.write("1.lua", attack.Text);
    EXPECT_EQ(play(), nullptr) << attack.Reason;
    EXPECT_THAT(texts(cvn::Error),
                ::testing::ElementsAre("Level file not loaded: " + _levels.file("1.lua") + attack.Reason));
    // A frame runs before the state is compared, so that a change which only shows once the game
    // goes on is caught too.
    frame();
    EXPECT_EQ(_engine->getTopState(), menu);
  }
}

// What the child does instead of reading the file, and what the game reports of it.
struct SMisbehaviour {
  const char* Name;
  // A plain function pointer, which the lambdas below convert to only as long as they capture
  // nothing.
  void (*InChild)();
  const char* Expected;
};

void PrintTo(const SMisbehaviour& c, std::ostream* out) { *out << c.Name; }

// The file descriptor on which the child's answer is expected. If the loader used another one, the
// cases that reply would fail.
const int ReplyChannel = 3;

// Answers in the loader's place and never returns, so the level file is not read afterwards. _exit
// skips the exit handlers and leaves stdio buffers unflushed. A write that fails or falls short
// ends with status 99, which no case expects, so it cannot pass for the answer intended.
void reply(const std::string& bytes) {
  if (write(ReplyChannel, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    _exit(99);
  _exit(0);
}

class LevelChildFailureTest : public ::testing::TestWithParam<SMisbehaviour> {};

TEST_P(LevelChildFailureTest, IsReportedAndNoLevelComes) {
  SLevelChildLimits limits;
  limits.InChild = GetParam().InChild;
  // The text is a good level: a misbehaviour that simply returned would let it load, and failureOf
  // would fail the test.
  EXPECT_EQ(failureOf(levelAfter(""), limits), std::string(FileName) + ": " + GetParam().Expected);
}

// The half table is a 'V', a 'T', the count 1 in four bytes, then an 's', the length 4 in four
// bytes and "name": 15 bytes that end where the key's value should follow. Its length is given
// because a string built from the literal alone would stop at the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Children, LevelChildFailureTest,
    ::testing::Values(
        SMisbehaviour{"Crashes", [] { raise(SIGSEGV); },
                      "the process reading it was stopped by signal 11 (Segmentation fault)"},
        SMisbehaviour{"Aborts", [] { std::abort(); }, "the process reading it was stopped by signal 6 (Aborted)"},
        SMisbehaviour{"Fails", [] { _exit(7); }, "the process reading it ended with status 7"},
        SMisbehaviour{"SaysNothing", [] { _exit(0); },
                      "the process reading it returned something that is not a level table (nothing)"},
        SMisbehaviour{"AnswersNonsense", [] { reply("Vgarbage"); },
                      "the process reading it returned something that is not a level table (an unknown tag)"},
        SMisbehaviour{"AnswersAFunction", [] { reply("X"); },
                      "the process reading it returned something that is not a level table (an unknown reply)"},
        SMisbehaviour{"AnswersHalfATable", [] { reply(std::string("VT\x01\0\0\0s\x04\0\0\0name", 15)); },
                      "the process reading it returned something that is not a level table (cut short)"},
        SMisbehaviour{"AnswersWithoutEnd",
                      [] {
                        // Blocks of 1 MB: the seventeenth goes over the 16 MB. The child stops by
                        // itself only when a write fails, so the limit on the reply has to end the
                        // reading.
                        const std::string block(1 << 20, 'V');
                        for (;;)
                          if (write(ReplyChannel, block.data(), block.size()) < 0)
                            _exit(0);
                      },
                      "the process reading it returned something that is not a level table (more than 16 MB)"},
        // The address space is the backstop of the Lua state's own allocator.
        SMisbehaviour{"MapsGigabytes",
                      [] {
                        // The cast comes before the shift, as 2 << 30 does not fit a 32-bit int.
                        const std::size_t size = std::size_t(2) << 30;
                        // The pages are never touched and MAP_NORESERVE asks for no swap to be set
                        // aside, so it is the size of the mapping that counts. Status 42 tells
                        // that mmap refused; had it succeeded, the child would go on and read the
                        // good level.
                        if (mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1,
                                 0) == MAP_FAILED)
                          _exit(42);
                      },
                      "the process reading it ended with status 42"}),
    [](const ::testing::TestParamInfo<SMisbehaviour>& info) { return info.param.Name; });

// The ASSERTs on the sizes keep the loops from indexing past a shorter list. They leave only this
// function, not the test that calls it. Floats are compared exactly, because the way through the
// child must not round them.
void expectSameLevel(const SLevel& actual, const SLevel& expected) {
  EXPECT_EQ(actual.File, expected.File);
  EXPECT_EQ(actual.Name, expected.Name);
  EXPECT_EQ(actual.Sky, expected.Sky);
  ASSERT_EQ(actual.Waves.size(), expected.Waves.size());
  for (std::size_t w = 0; w < expected.Waves.size(); ++w) {
    EXPECT_EQ(actual.Waves[w].StartMs, expected.Waves[w].StartMs) << w;
    ASSERT_EQ(actual.Waves[w].Enemies.size(), expected.Waves[w].Enemies.size()) << w;
    for (std::size_t e = 0; e < expected.Waves[w].Enemies.size(); ++e) {
      const SEnemySpec& a = actual.Waves[w].Enemies[e];
      const SEnemySpec& b = expected.Waves[w].Enemies[e];
      EXPECT_TRUE(a.Kind == b.Kind && a.X == b.X && a.Z == b.Z && a.Life == b.Life && a.Score == b.Score &&
                  a.FireIntervalMs == b.FireIntervalMs && a.Range == b.Range && a.Damage == b.Damage &&
                  a.ShotSpeed == b.ShotSpeed)
          << "wave " << w << ", enemy " << e;
    }
  }
}

// The game's own levels, read in their child, are what reading their table straight out of
// an interpreter of this process gives.
TEST(LevelChild, TheShippedLevelsAreReadAsInProcess) {
  int files = 0;
  // The path is relative, so the tests must run in the folder that holds "levels"; without it the
  // iterator throws.
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("levels")) {
    const std::string path = entry.path().generic_string();
    lua_State* state = luaL_newstate();
    // A bare state with all of Lua's libraries and none of the limits, to compare with.
    // luaL_dofile leaves the file's table on top of the stack, where readLevelTable finds it at
    // -1.
    luaL_openlibs(state);
    ASSERT_EQ(luaL_dofile(state, path.c_str()), LUA_OK) << lua_tostring(state, -1);
    SLevel expected;
    std::string error;
    ASSERT_TRUE(readLevelTable(state, -1, path, expected, error)) << error;
    lua_close(state);

    test::CTestInterpreter interpreter;
    SLevel level;
    ASSERT_TRUE(loadLevel(interpreter.vm(), path, level, error)) << error;
    expectSameLevel(level, expected);
    ++files;
  }
  // An empty folder would pass without a single comparison.
  EXPECT_GE(files, 3);
}

} // namespace
