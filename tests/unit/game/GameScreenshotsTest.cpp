// The game's screenshots: F12 goes through the game on its way to the engine,
// which then writes into the user's pictures folder, made when first needed.
#include "game/GameScreenshots.h"
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "script/CScriptConsole.h"
#include "script/ScriptBindings.h"
#include "support/EngineFixtures.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <IrrlichtDevice.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class GameScreenshotsTest : public test::StartedNullEngineTest {
protected:
  // Receivers are local objects of each test, already destroyed when this runs, so the device must
  // let go of them before the base class goes on using it.
  void TearDown() override {
    // The receiver under test lives on the test's stack.
    _device->setEventReceiver(_engine);
    StartedNullEngineTest::TearDown();
  }

  // Posts both the press and the release through the device, so the key passes whichever receiver
  // is installed, as a real one does.
  void pressF12() {
    irr::SEvent event{};
    event.EventType = irr::EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = irr::KEY_F12;
    event.KeyInput.PressedDown = true;
    _device->postEventFromUser(event);
    event.KeyInput.PressedDown = false;
    _device->postEventFromUser(event);
  }

  const test::CScratchFolder _scratch{test::CScratchFolder::NotWorkingDirectory, "ivromel-screenshots"};
};

TEST_F(GameScreenshotsTest, F12MakesThePicturesFolderAndSaysWhereBeforeTheEngineTakesThePicture) {
  const fs::path pictures = _scratch.path() / "Pictures" / "ivromel";
  CGameScreenshots screenshots(*_engine, pictures, _scratch.path() / "share" / "ivromel");
  screenshots.install();
  // Installing sets the engine's base name at once, while the folder itself waits for the first
  // screenshot.
  EXPECT_EQ(_engine->getScreenshotBaseName(), (pictures / "screenshot").wstring());
  EXPECT_FALSE(fs::exists(pictures)) << "made when first needed";

  clearLog();
  pressF12();
  EXPECT_TRUE(fs::is_directory(pictures));
  const int game = indexOf("Screenshot (F12) into [" + pictures.string() + "]");
  // A negative index means the record is absent, and the next line uses the index to read the
  // records.
  ASSERT_GE(game, 0);
  EXPECT_EQ(records()[game].Level, cvn::Notice);
  // The engine's own record of the key follows, as it always did.
  EXPECT_EQ(indexOf("Event processed by main handler", game), game + 2) << "after the null driver's no-picture Error";
  // The null driver has no picture to give, so this Error is the sign that the engine did try to
  // take one.
  EXPECT_TRUE(logged(cvn::Error, "Could not take a screenshot: the video driver gave no picture"));
}

TEST_F(GameScreenshotsTest, APicturesFolderThatCannotBeMadeSendsThemToTheFallbackWithAWarning) {
  // A plain file now has the name the parent folder needs, so no folder can be made below it.
  std::ofstream(_scratch.path() / "Pictures").close();
  const fs::path pictures = _scratch.path() / "Pictures" / "ivromel";
  const fs::path fallback = _scratch.path() / "share" / "ivromel";
  CGameScreenshots screenshots(*_engine, pictures, fallback);
  screenshots.install();
  clearLog();
  pressF12();
  EXPECT_TRUE(fs::is_directory(fallback));
  // The engine's base name moves along with the folder, or the picture would still go to the path
  // that failed.
  EXPECT_EQ(_engine->getScreenshotBaseName(), (fallback / "screenshot").wstring());
  // Only the start is compared, because the reason after the colon comes from the system.
  EXPECT_THAT(texts(cvn::Warning), testing::Contains(testing::StartsWith("Could not make the screenshot folder [" +
                                                                         pictures.string() + "]: ")));
  EXPECT_TRUE(logged(cvn::Notice, "Screenshot (F12) into [" + fallback.string() + "]"));
}

TEST_F(GameScreenshotsTest, TheConsolesScreenshotMakesThePicturesFolderToo) {
  const fs::path pictures = _scratch.path() / "Pictures" / "ivromel";
  CGameScreenshots screenshots(*_engine, pictures, _scratch.path() / "share" / "ivromel");
  screenshots.install();
  // Without the bindings the interpreter does not know engine.screenshot.
  registerScriptBindings(_engine->getInterpreter());
  clearLog();
  EXPECT_TRUE(_engine->getScriptConsole()->runLine(std::string("engine.screenshot()")));
  EXPECT_TRUE(fs::is_directory(pictures));
  // The folder is made on this path too, but the F12 notice belongs to the key alone.
  EXPECT_FALSE(logged(cvn::Notice, "Screenshot (F12) into [" + pictures.string() + "]")) << "no F12";
  EXPECT_TRUE(logged(cvn::Error, "Could not take a screenshot: the video driver gave no picture"));
}

} // namespace
