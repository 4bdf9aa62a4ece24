// A game's start-up in one call, on the null driver: what a game gets from it
// without calling anything else first (the name tables are left empty here),
// and what a shipped game turns off.
#include "StartGame.h"
#include "audio/openal/COpenALDriver.h"
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/lua/CLuaVM.h"
#include "DebugFlags.h"
#include "gui/IGUIConsole.h"
#include "script/CScriptConsole.h"
#include "support/EngineProbe.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/StateInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <IGUIStaticText.h>
#include <IrrlichtDevice.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class StartGameTest : public test::LoggedTest {
protected:
  //! A start on the null driver, silent, from the data folder the test runs in.
  static ivromel::SGameStart nullStart() {
    // Only the driver type differs from the library's default device parameters. Tests change
    // single fields of the result before starting.
    ivromel::SGameStart start;
    irr::SIrrlichtCreationParameters device;
    device.DriverType = irr::video::EDT_NULL;
    start.Device = device;
    start.Sound = false;
    return start;
  }

  //! The engine's top state after one frame: a probe that keeps the events it is offered.
  test::CProbeState* pushProbe(CGameEngine& engine) {
    // The engine takes the push as a request, so a frame has to run before the probe is on top and
    // receives events. The pointer returned stays usable only while the engine keeps the state.
    test::CProbeState* probe = new test::CProbeState();
    engine.pushState(probe);
    test::runFrame(engine);
    return probe;
  }

  // Reads a Lua global as text and leaves the Lua stack as it found it. Numbers are converted too;
  // nil or a table gives the placeholder text.
  std::string global(CGameEngine& engine, const char* name) {
    lua_State* lua = engine.getInterpreter().getState();
    lua_getglobal(lua, name);
    const char* value = lua_tostring(lua, -1);
    // Copied before the pop, because Lua may free the string once it is off the stack.
    std::string text = value ? value : "(not a string)";
    lua_pop(lua, 1);
    return text;
  }

  // Taken when the fixture is constructed, before a test body can change the working directory.
  const fs::path _data = fs::current_path();
};

TEST_F(StartGameTest, OneCallGivesTheNameTablesTheDataFolderTheBindingsTheScriptsAndTheSound) {
  // The test moves to another working directory first, so the start has to enter DataFolder by
  // itself to find its files.
  const test::CScratchFolder scratch(test::CScratchFolder::MadeWorkingDirectory, "ivromel-start");
  const fs::path script = scratch.path() / "config/ivromel/scripts/init_engine.lua";
  fs::create_directories(script.parent_path());
  // The script records what it can see at the moment it runs. The tostring call is needed because
  // joining nil to a string is an error in Lua. The temporary stream closes at the end of the
  // statement, so the file is complete before the start reads it.
  std::ofstream(script) << "seen = type(engine) .. ' ' .. type(player) .. ' ' .. tostring(engine.state()) .. ' ' .. "
                           "yard.turrets()\n";
  ::setenv("XDG_CONFIG_HOME", (scratch.path() / "config").c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "null", 1);

  ivromel::SGameStart start = nullStart();
  start.DataFolder = _data;
  start.Caption = L"Turret yard";
  start.Sound = true;
  start.Prefetch = {"sounds/click.ogg"};
  start.Bindings = [](cvn::CLuaVM& lua) {
    // The plus sign turns the lambda into a plain function pointer, a type from which luabind can
    // deduce the signature.
    lua.registerScope(luabind::namespace_("yard")[luabind::def(
        "turrets", +[] { return 3; })]);
  };
  CGameEngine& engine = ivromel::startGame(start);

  EXPECT_EQ(&engine, &CGameEngine::getInstance());
  ASSERT_NE(engine.getDevice(), nullptr);
  EXPECT_EQ(fs::current_path(), _data) << "the game works in its data folder";
  EXPECT_NE(engine.getWalkyrie(), nullptr) << "the craft's mesh was found there";
  EXPECT_EQ(engine.getWindowCaption(), L"Turret yard");
  // The default bindings were built from filled name tables.
  EXPECT_THAT(texts(), Not(testing::Contains(HasSubstr("Descriptor already registered"))));
  EXPECT_EQ(engine.getConfig(), SEngineConfig());
  // With sound on, the real driver class is expected. The null backend chosen through
  // ALSOFT_DRIVERS lets it open without audio hardware.
  EXPECT_NE(dynamic_cast<audio::COpenALDriver*>(engine.getSoundManager()), nullptr);
  // Both start-up scripts ran, the user's with the engine's and the game's bindings in place.
  EXPECT_TRUE(logged(cvn::Notice, "Running script scripts/init_engine.lua"));
  // The parts are the types of engine and player, the state, and the 3 returned by the game's own
  // binding.
  EXPECT_EQ(global(engine, "seen"), "table table nil 3") << "no state before run";
  EXPECT_TRUE(engine.getScriptConsole()->runLine(std::string("return type(fps)")));
}

TEST_F(StartGameTest, ADataFolderThatIsNotThereIsAnErrorBeforeAnyDevice) {
  ivromel::SGameStart start = nullStart();
  start.DataFolder = _data / "no such folder";
  try {
    ivromel::startGame(start);
    FAIL() << "started";
  } catch (const std::runtime_error& e) {
    // Only the start of the message is fixed; after the colon comes the reason, which is not
    // compared.
    EXPECT_THAT(e.what(), testing::StartsWith("could not enter the data folder " + start.DataFolder.string() + ": "));
  }
  // The folder is entered before the device is created, so a failure leaves neither a device nor a
  // changed working directory behind.
  EXPECT_EQ(CGameEngine::getInstance().getDevice(), nullptr);
  EXPECT_EQ(fs::current_path(), _data);
}

TEST_F(StartGameTest, ScriptsCanBeLeftOutAndTheSoundSilent) {
  ivromel::SGameStart start = nullStart();
  start.StartupScripts = false;
  CGameEngine& engine = ivromel::startGame(start);
  EXPECT_FALSE(logged(cvn::Notice, "Running script scripts/init_engine.lua"));
  EXPECT_EQ(dynamic_cast<audio::COpenALDriver*>(engine.getSoundManager()), nullptr);
  // Leaving out the scripts does not leave out the bindings: engine.fps and player exist all the
  // same.
  EXPECT_TRUE(engine.getScriptConsole()->runLine(std::string("assert(engine.fps and player)")));
}

//! The keys a shipped game turns off, and what each does while it is on.
struct SDebugKey {
  irr::EKEY_CODE Key;
  const char* Name;
  //! Whether what the key does shows.
  bool (*Shows)(CGameEngine&);
};

// F1 and F2 are judged by whether their window is visible, the others by their debug flag. The
// lambdas capture nothing, so they convert to the plain function pointers of the table.
const SDebugKey DebugKeys[] = {
    {irr::KEY_F1, "F1", [](CGameEngine& e) { return e.getConsole()->isVisible(); }},
    {irr::KEY_F2, "F2", [](CGameEngine& e) { return e.getDebugPanel()->isVisible(); }},
    {irr::KEY_F3, "F3", [](CGameEngine& e) { return e.getDebugFlag(NDebugFlag::BulletTime); }},
    {irr::KEY_F6, "F6", [](CGameEngine& e) { return e.getDebugFlag(NDebugFlag::DebugPanel); }},
    {irr::KEY_F9, "F9", [](CGameEngine& e) { return e.getDebugFlag(NDebugFlag::Hitboxes); }},
};

TEST_F(StartGameTest, InDevelopmentTheConsoleAndTheDebugKeysWork) {
  CGameEngine& engine = ivromel::startGame(nullStart());
  test::CProbeState* probe = pushProbe(engine);
  for (const SDebugKey& key : DebugKeys) {
    // Each key toggles: the first tap must show its effect and the second must take it away, which
    // also leaves the next key a clean start.
    test::CUserInput(engine.getDevice()).tap(key.Key, 0);
    EXPECT_TRUE(key.Shows(engine)) << key.Name;
    test::CUserInput(engine.getDevice()).tap(key.Key, 0);
    EXPECT_FALSE(key.Shows(engine)) << key.Name;
  }
  // Releases may reach the state, but a press must not while the engine uses the key itself.
  for (const auto& [key, pressed] : probe->keys())
    EXPECT_FALSE(pressed) << "the engine kept the presses of key " << key;
}

TEST_F(StartGameTest, AShippedGameTurnsTheConsoleAndTheDebugKeysOff) {
  ivromel::SGameStart start = nullStart();
  start.Console = false;
  start.DebugKeys = false;
  CGameEngine& engine = ivromel::startGame(start);
  test::CProbeState* probe = pushProbe(engine);
  // Start-up messages are dropped, so the check for "Switch " lines below covers only the taps.
  clearLog();
  for (const SDebugKey& key : DebugKeys) {
    // Cleared for each key, so the press found below belongs to this tap.
    probe->Events.clear();
    test::CUserInput(engine.getDevice()).tap(key.Key, 0);
    EXPECT_FALSE(key.Shows(engine)) << key.Name;
    EXPECT_THAT(probe->keys(), testing::Contains(std::make_pair(key.Key, true))) << key.Name << " goes to the state";
  }
  EXPECT_THAT(texts(), Not(testing::Contains(testing::StartsWith("Switch "))));
  // Nor can a script open the console; its other debug flags stay its own.
  EXPECT_TRUE(engine.getScriptConsole()->runLine(std::string("assert(engine.toggle_debug_flag(0) == false)")));
  EXPECT_FALSE(engine.getConsole()->isVisible());
  EXPECT_TRUE(engine.getScriptConsole()->runLine(std::string("assert(engine.toggle_debug_flag(9))")));
  // F12 is no debug key.
  test::CUserInput(engine.getDevice()).tap(irr::KEY_F12, 0);
  // The null driver has no picture to give, so this error is the proof that F12 still reached the
  // screenshot code.
  EXPECT_TRUE(logged(cvn::Error, "Could not take a screenshot: the video driver gave no picture"));
}

TEST_F(StartGameTest, TurningThemOffHidesTheConsoleAndThePanelTheyShowed) {
  CGameEngine& engine = ivromel::startGame(nullStart());
  pushProbe(engine);
  test::CUserInput(engine.getDevice()).tap(irr::KEY_F1, 0);
  test::CUserInput(engine.getDevice()).tap(irr::KEY_F2, 0);
  ASSERT_TRUE(engine.getConsole()->isVisible() && engine.getDebugPanel()->isVisible());
  // Switching off must also close what is open, because afterwards F1 and F2 no longer toggle
  // these windows and the player could not close them.
  engine.setConsoleEnabled(false);
  engine.setDebugKeysEnabled(false);
  EXPECT_FALSE(engine.getConsole()->isVisible());
  EXPECT_FALSE(engine.getDebugPanel()->isVisible());
  EXPECT_FALSE(engine.getDebugFlag(NDebugFlag::Console));
}

} // namespace
