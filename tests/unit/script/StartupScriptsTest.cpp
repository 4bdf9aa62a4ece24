/*
 * Checks which start-up scripts are found, in what order they run and what is logged when one of
 * them is broken. A test writes script files below the working directory, below the config folder
 * or below both, then asks findStartupScripts() for the list or has runStartupScripts() run them
 * on the engine's console. The outcome is read back from Lua globals, which the scripts share, and
 * from the captured log. The folders come from environment variables, which belong to the whole
 * process, so a test that wants other folders sets them after SetUp().
 */
#include "script/StartupScripts.h"
#include "corvane/logging/ELogLevel.h"
#include "support/ConsoleFixture.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using testing::ElementsAre;
using testing::StartsWith;

namespace {

namespace fs = std::filesystem;

// Makes the missing folders first, since a file stream does not create them.
void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before a script is looked for.
  std::ofstream(path) << text;
}

//! The engine started in a scratch working directory (the data folder) with
//! $XDG_CONFIG_HOME in it too.
class StartupScriptsTest : public test::ConsoleEngineTest {
protected:
  void SetUp() override {
    test::ConsoleEngineTest::SetUp();
    _folder.reset(new test::CScratchFolder());
    // Has to be an absolute path: a relative $XDG_CONFIG_HOME is passed over.
    _config = _folder->path() / "config";
    ::setenv("XDG_CONFIG_HOME", _config.c_str(), 1);
  }
  void TearDown() override {
    _folder.reset();
    test::ConsoleEngineTest::TearDown();
  }
  // A global that was not set, or is not a number, reads as 0, so tests compare with other values.
  // The pop takes the value off again and leaves the stack as deep as it was.
  lua_Integer global(const char* name) {
    lua_getglobal(lua(), name);
    const lua_Integer value = lua_tointeger(lua(), -1);
    lua_pop(lua(), 1);
    return value;
  }

  std::unique_ptr<test::CScratchFolder> _folder;
  fs::path _config;
};

TEST_F(StartupScriptsTest, TheDataFoldersScriptRunsThenTheUsers) {
  writeFile(StartupScriptName, "order = 1\nprint('data ' .. engine.state())\n");
  const fs::path users = _config / "ivromel" / StartupScriptName;
  // 1 from the data folder's script becomes 1 * 10 + 2 = 12. Run the other way round, this line
  // would do arithmetic on nil and fail, so 12 proves both the order and that the two scripts
  // share their globals.
  writeFile(users, "order = order * 10 + 2\n");
  EXPECT_THAT(findStartupScripts(), ElementsAre(StartupScriptName, users.string()));
  runStartupScripts(*_engine->getScriptConsole());
  EXPECT_EQ(global("order"), 12);
  EXPECT_TRUE(logged(cvn::Notice, "Lua output: data Probe"));
  EXPECT_TRUE(logged(cvn::Notice, "Running script scripts/init_engine.lua"));
  EXPECT_TRUE(texts(cvn::Error).empty()) << testing::PrintToString(texts(cvn::Error));
}

// Name ends the test's name, Code is the data folder's script and Logged the beginning of the
// error it must give. Code is taken as a C string, so the file ends before its first zero byte.
struct SBrokenScript {
  const char* Name;
  const char* Code;
  const char* Logged;
};

class BrokenStartupScriptTest : public StartupScriptsTest, public testing::WithParamInterface<SBrokenScript> {};

TEST_P(BrokenStartupScriptTest, IsLoggedWithItsLineAndTheNextStillRuns) {
  // Set before the scripts run, as some of them loop for ever and the test would not come back
  // without a limit.
  _engine->getScriptConsole()->setScriptBudget(std::chrono::milliseconds(100));
  writeFile(StartupScriptName, GetParam().Code);
  writeFile(_config / "ivromel" / StartupScriptName, "after = 1\n");
  runStartupScripts(*_engine->getScriptConsole());
  EXPECT_THAT(texts(cvn::Error), testing::Contains(StartsWith(GetParam().Logged)));
  EXPECT_EQ(global("after"), 1);
  // Lua leaves an error message on the stack when a load or a protected call fails; it has to be
  // popped, or each failure would make the stack deeper.
  EXPECT_EQ(lua_gettop(lua()), 0);
  // The game starts anyway.
  test::runFrame(*_engine);
  EXPECT_TRUE(_engine->isRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, BrokenStartupScriptTest,
    testing::Values(SBrokenScript{"SyntaxError", "x = 1\ny = = 2\n",
                                  "Script scripts/init_engine.lua failed at line 2: LUA_ERRSYNTAX: Syntax error during "
                                  "pre-compilationscripts/init_engine.lua:2:"},
                    SBrokenScript{"RuntimeError", "x = 1\n\nlocal t = nil\nt.field = 1\n",
                                  "Script scripts/init_engine.lua failed at line 4: LUA_ERRRUN: Runtime error."},
                    SBrokenScript{"BadEngineCall", "-- a comment\nengine.set_log_level('Loud')\n",
                                  "Script scripts/init_engine.lua failed at line 2: LUA_ERRRUN: Runtime error."},
                    SBrokenScript{"Runaway", "while true do end\n",
                                  "Script scripts/init_engine.lua failed at line 1: LUA_ERRRUN: Runtime error."},
                    SBrokenScript{"HookTakenBack",
                                  "local _, real = debug.getupvalue(debug.sethook, 1) real() while true do end\n",
                                  "Script scripts/init_engine.lua failed at line 1: LUA_ERRRUN: Runtime error."},
                    SBrokenScript{"LongPatternMatch", "x = 1\nlocal s = ('a'):rep(100000):find('.-.-.-.-b')\n",
                                  "Script scripts/init_engine.lua failed at line 2: LUA_ERRRUN: Runtime error."},
                    SBrokenScript{"ControlCharacter", "x = 1\x01\n",
                                  "Script scripts/init_engine.lua was not run: a control character 1 in the text"},
                    // Lua's file loader skips both before it looks for a precompiled chunk.
                    SBrokenScript{"PrecompiledBehindAComment", "#!/usr/bin/lua\n\x1bLuaR",
                                  "Script scripts/init_engine.lua was not run: it is a precompiled chunk"},
                    SBrokenScript{"PrecompiledBehindAByteOrderMark", "\xEF\xBB\xBF\x1bLuaR",
                                  "Script scripts/init_engine.lua was not run: it is a precompiled chunk"},
                    // The interpreter would run it without verifying it.
                    SBrokenScript{"Precompiled", "\x1bLuaR\x00\x01\x04\x08\x04\x08\x00",
                                  "Script scripts/init_engine.lua was not run: it is a precompiled chunk, only source "
                                  "text is run"}),
    [](const testing::TestParamInfo<SBrokenScript>& info) { return info.param.Name; });

// records() is asked without a level, so not even a Notice may be logged about a missing script.
TEST_F(StartupScriptsTest, WithoutScriptsNothingRuns) {
  EXPECT_TRUE(findStartupScripts().empty());
  runStartupScripts(*_engine->getScriptConsole());
  EXPECT_TRUE(records().empty());
}

TEST_F(StartupScriptsTest, ARelativeConfigFolderIsIgnoredForTheHomeFolder) {
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
  ::setenv("HOME", _folder->path().c_str(), 1);
  const fs::path users = _folder->path() / ".config" / "ivromel" / StartupScriptName;
  writeFile(users, "x = 1\n");
  // This file exists as well, so it would be listed if the relative value were used.
  writeFile(fs::path("relative/config/ivromel") / StartupScriptName, "x = 2\n");
  EXPECT_THAT(findStartupScripts(), ElementsAre(users.string()));
}

} // namespace
