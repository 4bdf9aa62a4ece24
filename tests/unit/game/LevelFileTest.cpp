// Level files: what a good one gives, what every kind of broken one is reported as, and that
// no file can reach outside its sandbox, hang the game or leave the interpreter changed.
#include "corvane/lua/CLuaVM.h"
#include "levels/EnemyKinds.h"
#include "levels/LevelLoader.h"
#include "support/ScratchFolder.h"
#include "TestInterpreter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>
#include <luabind/object.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The later wave is written first, so that the order by start time shows. Its turret stands at x =
// -20 and z = 200, exactly on the arena's limits, which must be accepted. The turrets give no
// damage or speed and so get the defaults, while the launcher sets both. The local function shows
// that a level may compute its table.
const char* const GoodLevel = R"(
local function turret(x, z) return { x = x, z = z, life = 20, score = 100, interval = 1.5, range = 120 } end
return {
  name = "Test Bay",
  sky = "dusk",
  waves = {
    { start = 30, turrets = { turret(-20, 200) } },
    { start = 0, turrets = { turret(0, -10), turret(5.5, 40) },
      launchers = { { x = 3, z = 90, life = 40, score = 300, interval = 4, range = 170, damage = 25, speed = 20 } } },
  },
}
)";

// Gets the Lua state by way of the globals, an object that knows its interpreter. The state
// remains the vm's: callers only look at its stack and must not close it.
lua_State* stateOf(cvn::CLuaVM& vm) {
  luabind::object globals;
  vm.getGlobals(globals);
  return globals.interpreter();
}

TEST(LevelFile, AGoodFileGivesItsLevelWithTheWavesByStartTime) {
  test::CTestInterpreter interpreter;
  cvn::CLuaVM& vm = interpreter.vm();
  SLevel level;
  std::string error;
  ASSERT_TRUE(loadLevelText(vm, GoodLevel, "levels/bay.lua", level, error)) << error;
  EXPECT_EQ(level.File, "levels/bay.lua");
  EXPECT_EQ(level.Name, "Test Bay");
  EXPECT_EQ(level.Sky, "dusk");
  ASSERT_EQ(level.Waves.size(), 2u);

  // The wave written second, since it starts at 0 and the other at 30. Its three enemies are the
  // two turrets in the file's order, then the launcher.
  const SWaveSpec& first = level.Waves[0];
  EXPECT_EQ(first.StartMs, 0u);
  ASSERT_EQ(first.Enemies.size(), 3u);
  const SEnemySpec& turret = first.Enemies[1];
  EXPECT_EQ(turret.Kind, EER_TURRET);
  EXPECT_FLOAT_EQ(turret.X, 5.5f);
  EXPECT_FLOAT_EQ(turret.Z, 40.f);
  EXPECT_EQ(turret.Life, 20);
  EXPECT_EQ(turret.Score, 100);
  // Files give seconds and the level keeps milliseconds: 1.5 becomes 1500 here, and the start of
  // 30 becomes 30000 below.
  EXPECT_EQ(turret.FireIntervalMs, 1500u);
  EXPECT_FLOAT_EQ(turret.Range, 120.f);
  EXPECT_EQ(turret.Damage, 8) << "a turret's default";
  EXPECT_FLOAT_EQ(turret.ShotSpeed, 45.f);
  const SEnemySpec& launcher = first.Enemies[2];
  EXPECT_EQ(launcher.Kind, EER_LAUNCHER);
  EXPECT_EQ(launcher.Damage, 25);
  EXPECT_FLOAT_EQ(launcher.ShotSpeed, 20.f);
  EXPECT_EQ(launcher.FireIntervalMs, 4000u);

  EXPECT_EQ(level.Waves[1].StartMs, 30000u);
  EXPECT_FLOAT_EQ(level.Waves[1].Enemies[0].X, -20.f) << "the arena's edges are inside it";
  EXPECT_FLOAT_EQ(level.Waves[1].Enemies[0].Z, 200.f);
}

TEST(LevelFile, AFileIsReadFromItsPath) {
  const test::CScratchFolder scratch(test::CScratchFolder::NotWorkingDirectory, "ivromel-level-file");
  const std::filesystem::path path = scratch / "level.lua";
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the load reads it.
  std::ofstream(path) << GoodLevel;
  test::CTestInterpreter interpreter;
  cvn::CLuaVM& vm = interpreter.vm();
  SLevel level;
  std::string error;
  EXPECT_TRUE(loadLevel(vm, path.string(), level, error)) << error;
  EXPECT_EQ(level.Name, "Test Bay");
  std::filesystem::remove(path);

  // The same path again, now without a file. The error carries no line number, as no Lua has run.
  EXPECT_FALSE(loadLevel(vm, path.string(), level, error));
  EXPECT_EQ(error, path.string() + ": cannot be read");
}

// One broken text and a part of the error it must give. Text is a std::string because many cases
// are put together from the helpers below, and because some must hold zero bytes.
struct SBrokenCase {
  const char* Name;
  std::string Text;
  //! The error, after "levels/bad.lua" (and the line where Lua gives one).
  const char* Expected;
};

// Shows a failing case by its name; gtest looks for this function in the namespace of the type.
void PrintTo(const SBrokenCase& c, std::ostream* out) { *out << c.Name; }

// A level that is good except for what the case puts in. The enemy goes inside the turrets' list
// and needs its own braces; extra comes after that list in the same wave, so it must start with a
// comma, as in ", launchers = { ... }".
std::string levelWith(const std::string& enemy, const std::string& extra = "") {
  return "return { name = 'Bad', sky = 'day', waves = { { start = 0, turrets = { " + enemy + " } " + extra + " } } }";
}

// The fields without their braces, so that a case can add one more, as MisspeltField does. They
// are all that a turret or a launcher must give.
const std::string Enemy = "x = 0, z = 0, life = 10, score = 5, interval = 1, range = 50";

//! A level of waves whose turrets and launchers the file makes in loops: each wave gets
//! turrets of them, then launchers.
std::string crowdedLevel(int waves, int turrets, int launchers = 0) {
  // The loops run in Lua, so even 20,000 turrets need only a few lines of text. Wave w starts at
  // second w, which gives each wave its own start and keeps the order they are made in: wave 10 is
  // Waves[9] once loaded.
  return "local function many(n) local list = {} for i = 1, n do list[i] = {" + Enemy +
         "} end return list end\n"
         "local waves = {} for w = 1, " +
         std::to_string(waves) + " do waves[w] = { start = w, turrets = many(" + std::to_string(turrets) +
         "), launchers = many(" + std::to_string(launchers) +
         ") } end\n"
         "return { name = 'Crowd', sky = 'night', waves = waves }";
}

class BrokenLevelFileTest : public ::testing::TestWithParam<SBrokenCase> {};

// The same promise for every broken file: an error that names the file and the place, a level left
// untouched and a balanced stack. The last matters because one interpreter may read many files,
// and a value left behind by each failure would pile up.
TEST_P(BrokenLevelFileTest, IsReportedWithTheFileAndWhatIsWrong) {
  test::CTestInterpreter interpreter;
  cvn::CLuaVM& vm = interpreter.vm();
  lua_State* state = stateOf(vm);
  const int top = lua_gettop(state);
  SLevel level;
  // A mark that a loader filling the level before it had checked everything would overwrite.
  level.Name = "untouched";
  std::string error;
  EXPECT_FALSE(loadLevelText(vm, GetParam().Text, "levels/bad.lua", level, error));
  EXPECT_THAT(error, StartsWith("levels/bad.lua"));
  EXPECT_THAT(error, HasSubstr(GetParam().Expected));
  EXPECT_EQ(level.Name, "untouched");
  EXPECT_EQ(lua_gettop(state), top) << "the interpreter's stack is left as it was";
}

// The counts are chosen around the limits: 150 turrets and 51 launchers make 201 in a wave, and
// ten waves of 200 fill the level's 2000, so the first turret of wave 11 is one too many. 0/0 is
// NaN, which fails every comparison, so a check that only looked for values too small or too large
// would let it through. The doubled backslashes leave the escapes to Lua, which makes the zero
// bytes itself. Precompiled gives its length of 6, as its last byte is a zero.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLevelFileTest,
    ::testing::Values(
        SBrokenCase{"SyntaxError", "return {\n  name = 'x'\n  sky = 'day' }", "levels/bad.lua:3: '}' expected"},
        SBrokenCase{"RunTimeError", "local t\nlocal u = 1\nreturn t.waves", "levels/bad.lua:3: attempt to index"},
        SBrokenCase{"ErrorRaised", "error('no level here')", "levels/bad.lua:1: no level here"},
        SBrokenCase{"NotATable", "return 42", "levels/bad.lua: the file must return a table, not a number"},
        SBrokenCase{"NothingReturned", "local x = 1", "the file must return a table, not a nil"},
        SBrokenCase{"MissingName", "return { sky = 'day', waves = {} }", "levels/bad.lua: name: missing"},
        SBrokenCase{"NameOfTheWrongType", "return { name = 3, sky = 'day', waves = {} }",
                    "name: a string expected, got a number"},
        SBrokenCase{"NameNotText", "return { name = '\\255\\254', sky = 'day', waves = {} }",
                    "name: is not UTF-8 text"},
        SBrokenCase{"UnknownSky", "return { name = 'x', sky = 'noon', waves = {} }",
                    "sky: \"noon\" is not one of day, dusk, night"},
        SBrokenCase{"UnknownField", "return { name = 'x', sky = 'day', wave = {} }", "wave: unknown field"},
        SBrokenCase{"NoWave", "return { name = 'x', sky = 'day', waves = {} }", "waves: must hold at least one wave"},
        SBrokenCase{"WavesNotAList", "return { name = 'x', sky = 'day', waves = { first = {} } }",
                    "waves: a list expected, but it has the entry first"},
        SBrokenCase{"EmptyWave", "return { name = 'x', sky = 'day', waves = { { start = 0 } } }",
                    "waves[1]: holds no turret, no launcher, no fighter, no gunboat, no drone and no boss"},
        SBrokenCase{"MissingStart", "return { name = 'x', sky = 'day', waves = { { turrets = { {" + Enemy + "} } } } }",
                    "waves[1].start: missing"},
        SBrokenCase{"TurretOutsideTheArena",
                    levelWith("{ x = 25, z = 0, life = 10, score = 5, interval = 1, range = 50 }"),
                    "waves[1].turrets[1].x: 25 is outside the arena (-20 to 20)"},
        SBrokenCase{"TurretBeyondTheFarEnd",
                    levelWith("{ x = 0, z = 200.5, life = 10, score = 5, interval = 1, range = 50 }"),
                    "waves[1].turrets[1].z: 200.5 is outside the arena (-200 to 200)"},
        SBrokenCase{"MissingLife", levelWith("{ x = 0, z = 0, score = 5, interval = 1, range = 50 }"),
                    "waves[1].turrets[1].life: missing"},
        SBrokenCase{"LifeNotWhole", levelWith("{ x = 0, z = 0, life = 2.5, score = 5, interval = 1, range = 50 }"),
                    "waves[1].turrets[1].life: 2.5 is not a whole number"},
        SBrokenCase{"MisspeltField", levelWith("{" + Enemy + ", intervall = 2 }"),
                    "waves[1].turrets[1].intervall: unknown field"},
        SBrokenCase{"IntervalOfTheWrongType",
                    levelWith("{ x = 0, z = 0, life = 10, score = 5, interval = 'often', range = 50 }"),
                    "waves[1].turrets[1].interval: a number expected, got a string"},
        // Found by the monkey's random level files.
        SBrokenCase{"StartNotANumber",
                    "return { name = 'x', sky = 'day', waves = { { start = 0/0, turrets = { {" + Enemy + "} } } } }",
                    "nan is not between 0 and 3600 seconds"},
        SBrokenCase{"NameWithAZeroByte", "return { name = 'Reef\\0Bay', sky = 'day', waves = {} }",
                    "name: holds a zero byte"},
        SBrokenCase{"SkyWithAZeroByte", "return { name = 'x', sky = 'day\\0', waves = {} }", "sky: holds a zero byte"},
        SBrokenCase{"RangeNothing", levelWith("{ x = 0, z = 0, life = 10, score = 5, interval = 1, range = 0 }"),
                    "waves[1].turrets[1].range: 0 is not above 0 and at most 1000"},
        SBrokenCase{"TwentyThousandTurrets", crowdedLevel(1, 20000),
                    "levels/bad.lua: waves[1].turrets: more than 200 enemies in one wave"},
        SBrokenCase{"LaunchersOverTheWave", crowdedLevel(1, 150, 51),
                    "levels/bad.lua: waves[1].launchers: more than 200 enemies in one wave"},
        SBrokenCase{"WavesOverTheLevel", crowdedLevel(11, 150, 50),
                    "levels/bad.lua: waves[11].turrets: more than 2000 enemies in the level"},
        SBrokenCase{"SecondLauncherBroken",
                    levelWith("{" + Enemy + "}", ", launchers = { {" + Enemy + "}, { x = 0 } }"),
                    "waves[1].launchers[2].z: missing"},
        // Nothing outside the sandbox: no files, no processes, no way to quit the game.
        SBrokenCase{"NoSystem", "os.exit(3)", "levels/bad.lua:1: attempt to index global 'os'"},
        SBrokenCase{"NoFiles", "io.open('/etc/passwd')", "attempt to index global 'io'"},
        SBrokenCase{"NoLoading", "dofile('/etc/passwd')", "attempt to call global 'dofile'"},
        SBrokenCase{"RunsForever", "while true do end", "levels/bad.lua:1: the level file runs too long"},
        SBrokenCase{"EatsMemory", "local s = 'x'\nfor i = 1, 40 do s = s .. s end",
                    "levels/bad.lua: the level file takes too much memory"},
        SBrokenCase{"Precompiled", std::string("\x1bLua\x52\x00", 6), "attempt to load a binary chunk"}),
    [](const ::testing::TestParamInfo<SBrokenCase>& info) { return info.param.Name; });

TEST(LevelFile, AWaveAndALevelMayHoldTheMostEnemies) {
  test::CTestInterpreter interpreter;
  cvn::CLuaVM& vm = interpreter.vm();
  SLevel level;
  std::string error;
  // Exactly at both limits: 150 + 50 = 200 enemies in a wave and 10 * 200 = 2000 in the level.
  // WavesOverTheLevel is the same level with one more wave, and fails.
  ASSERT_TRUE(loadLevelText(vm, crowdedLevel(10, 150, 50), "levels/crowd.lua", level, error)) << error;
  ASSERT_EQ(level.Waves.size(), 10u);
  EXPECT_EQ(level.Waves[9].Enemies.size(), MaxEnemiesPerWave);
  // Launchers follow the turrets of their wave, also in a full one.
  EXPECT_EQ(level.Waves[9].Enemies.back().Kind, EER_LAUNCHER);
}

TEST(LevelFile, TheGamesGlobalsAreNotTheLevelsToChange) {
  test::CTestInterpreter interpreter;
  cvn::CLuaVM& vm = interpreter.vm();
  // Set in the game's own globals before the load, so that a file sharing them would overwrite it.
  ASSERT_TRUE(vm.loadString("marker = 'game'") && vm.execute());
  // The file changes a global, a number inside a library table and a library function. Tables are
  // shared by reference in Lua, so a new table of globals alone would not keep the last two from
  // the game. The level after them must still load: a file may spoil its own copies.
  const std::string text = "marker = 'level'\nmath.pi = 3\nstring.upper = nil\n" + std::string(GoodLevel);
  SLevel level;
  std::string error;
  ASSERT_TRUE(loadLevelText(vm, text, "levels/rude.lua", level, error)) << error;
  // Run as a script of the game's after the load. The three checks match the three changes:
  // math.pi would be 3, and a missing string.upper would raise an error.
  ASSERT_TRUE(vm.loadString("assert(marker == 'game' and math.pi > 3.14 and string.upper('a') == 'A')"));
  EXPECT_TRUE(vm.execute()) << vm.errors();
}

TEST(LevelFile, AFileThatRanTooLongLeavesTheInterpreterAsItWas) {
  test::CTestInterpreter interpreter;
  cvn::CLuaVM& vm = interpreter.vm();
  SLevel level;
  std::string error;
  // The loop makes no allocation and calls no function, so only a check that interrupts running
  // Lua code can end it.
  EXPECT_FALSE(loadLevelText(vm, "while true do end", "levels/loop.lua", level, error));
  // Neither the budget's hook nor its allocator stay: a long script of the game's own runs.
  ASSERT_TRUE(vm.loadString("local n = 0 for i = 1, 30000000 do n = n + 1 end s = string.rep('x', 40000000)"));
  // The loop is there to outrun a budget left in place, and the string of 40,000,000 bytes is
  // larger than the 32 MB a level file may take, so either leftover would make this fail.
  EXPECT_TRUE(vm.execute()) << vm.errors();
  // s is a global, so its 40 MB are still held by the interpreter here. The next level must load
  // all the same: what the game holds does not count against the file.
  EXPECT_TRUE(loadLevelText(vm, GoodLevel, "levels/bay.lua", level, error)) << error;
}

} // namespace
