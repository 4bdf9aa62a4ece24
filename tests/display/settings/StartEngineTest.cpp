// The game's start-up with the device its settings ask for.
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "game/GameStartup.h"
#include "support/EngineProbe.h"
#include "support/ScratchFolder.h"

#include <EDriverTypes.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Each test hands its settings to the engine singleton through useSettings, calls startEngine with
// their Config, and then compares three things: the log, the driver that runs and the user
// settings. A fallback may change how the engine runs, but the stored choice has to stay as the
// player made it.
class StartEngineTest : public test::EngineLoggedTest {};

TEST_F(StartEngineTest, ADriverTheLibraryLacksFallsBackToItsSoftwareRenderer) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
  // Comes before useSettings because config.xml is a relative name, which then belongs to this
  // folder.
  test::CScratchFolder folder;
  CGameEngine& engine = CGameEngine::getInstance();
  SGameSettings settings = defaultSettings();
  settings.User.Driver = irr::video::EDT_DIRECT3D9;
  useSettings(engine, settings, "config.xml");

  ASSERT_TRUE(startEngine(engine, settings.Config));
  EXPECT_TRUE(logged(cvn::Warning, "Driver not supported, trying with BURNINGSVIDEO software driver"));
  EXPECT_EQ(engine.getVideoDriver()->getDriverType(), irr::video::EDT_BURNINGSVIDEO);
  EXPECT_TRUE(logged(cvn::Notice, "Engine created"));
  // The driver now runs as Burnings Video while the setting still names Direct3D 9, so the
  // fallback must not be written back into the settings.
  EXPECT_EQ(engine.getUserSettings().Driver, irr::video::EDT_DIRECT3D9) << "the choice stays for the next start";
}

TEST_F(StartEngineTest, VsyncWithoutSwapControlIsReportedAndTheGameStarts) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
  test::CScratchFolder folder;
  CGameEngine& engine = CGameEngine::getInstance();
  SGameSettings settings = defaultSettings();
  settings.User.Vsync = true;
  useSettings(engine, settings, "config.xml");

  // Xvfb's GLX offers no swap control; asked through the library, vsync ends the process.
  ASSERT_TRUE(startEngine(engine, settings.Config));
  EXPECT_TRUE(
      logged(cvn::Warning, "Vsync is not available: the OpenGL driver offers no swap control; going on without it"));
  EXPECT_EQ(engine.getVideoDriver()->getDriverType(), irr::video::EDT_OPENGL);
  // A whole frame is run because a successful start alone would not show that the engine can draw.
  test::runFrame(engine);
  EXPECT_TRUE(engine.getUserSettings().Vsync) << "the choice stays";
}

} // namespace
