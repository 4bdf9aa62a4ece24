// The game as a player meets it: a window on a virtual display, driven by real
// mouse and keyboard input (XTEST through xdotool).
#include "support/CraftPixels.h"
#include "support/DeviceFixtures.h"
#include "support/FileText.h"
#include "support/ProcessRun.h"
#include "support/ProgramSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <IrrlichtDevice.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using test::readFile;

//! The game in a program folder of its own on a display of its own.
class GameProgram : public ::testing::Test {
protected:
  test::CProgramFolder _folder;
  test::CVirtualDisplay _display;
  test::CProgramSession _game{_folder, _display};

  //! One run of the game with the settings file: opens the options, does what
  //! there, then saves, goes back and quits. The exit status.
  template <typename What> int play(const What& what, int run) {
    _game.start(test::GameExecutable, {"--verbose", "--config", _settings.string()}, {},
                "run" + std::to_string(run) + ".log");
    EXPECT_TRUE(_game.awaitWindow());
    EXPECT_TRUE(_game.awaitLog("State loaded, pushing it onto the stack"));
    _game.click(175, 298);
    EXPECT_TRUE(_game.awaitLog("Trying to push state [Options menu]"));
    test::pause(0.5);
    what();
    _game.click(223, 457);
    EXPECT_TRUE(_game.awaitLog("Config saved"));
    _game.click(574, 457);
    EXPECT_TRUE(_game.awaitLog("Popping state [Options menu]"));
    test::pause(0.3);
    _game.click(190, 424);
    return _game.end();
  }
  //! Captures a key for the binding button at x, y.
  void capture(int x, int y, const char* key) {
    _game.click(x, y);
    test::pause(0.3);
    _game.key(key);
    test::pause(0.8);
  }
  //! A key another binding uses brings a box: closes it.
  void closeBox() {
    EXPECT_TRUE(_game.awaitLog("caller textKey already in use"));
    test::pause(0.3);
    _game.click(399, 333);
    test::pause(0.3);
  }

  const fs::path _settings = _folder.root() / "settings/config.xml";
};

// The 800 x 600 window opens in the top-left corner. The menu's tab starts at
// (80, 240); Credits is at (15, 126)-(195, 158) on it and Quit at (20, 168)-(200, 200).
TEST_F(GameProgram, CreditsAndBackThenQuitEndsTheGameNormally) {
  _game.start(test::GameExecutable, {"--verbose"});
  ASSERT_TRUE(_game.awaitWindow());
  ASSERT_TRUE(_game.awaitLog("State loaded, pushing it onto the stack"));
  _game.click(185, 382);
  ASSERT_TRUE(_game.awaitLog("Trying to push state [Credits]"));
  test::pause(0.3);
  _game.key("a");
  ASSERT_TRUE(_game.awaitLog("Popping state [Credits]"));
  test::pause(0.3);
  _game.click(190, 424);
  EXPECT_EQ(_game.end(), 0) << _game.output();
  EXPECT_TRUE(_game.endedByItself());

  const std::string output = _game.output();
  EXPECT_THAT(output, HasSubstr("Notice: \tEngine created"));
  EXPECT_THAT(output, HasSubstr("Notice: \tTrying to push state [Main menu]"));
  EXPECT_THAT(output, HasSubstr("Notice: \tTrying to push state [Credits]"));
  EXPECT_THAT(output, HasSubstr("Notice: \tPopping state [Credits]"));
  EXPECT_THAT(output, HasSubstr("Notice: \tuser asked to quit"));
  EXPECT_THAT(output, HasSubstr("Warning:\tUser asked to leave game"));
  EXPECT_LT(output.find("Popping state [Credits]"), output.find("user asked to quit"));
}

// The options screen is 480 x 360 in the middle of the window: Shoot's bindings
// at (278, 274)-(451, 300) and (457, 274)-(630, 300), Save at (168, 442)-(279, 472),
// Back at (519, 442)-(630, 472); the message box's OK about (399, 333).
TEST_F(GameProgram, ABindingRebindInTheOptionsIsThereAfterARestart) {
  EXPECT_EQ(play(
                [this] {
                  capture(364, 287, "space");
                  capture(543, 287, "Left");
                  closeBox();
                },
                1),
            0)
      << _game.output();
  const std::string run1 = _game.output();
  const std::string written = readFile(_settings);
  EXPECT_THAT(written, HasSubstr(R"(<bind action="Shoot" slot="0" input="Key" key="space" />)")) << written;
  EXPECT_THAT(written, HasSubstr(R"(<bind action="Shoot" slot="1" input="JoyButton" button="0" />)"))
      << "the conflicting capture stored nothing: the slot keeps the pad's default";
  EXPECT_THAT(written, HasSubstr(R"(<bind action="Left" slot="0" input="Key" key="left" />)"));

  // Run 2 finds space taken (its box comes up) and saves the same file again.
  EXPECT_EQ(play(
                [this] {
                  capture(543, 287, "space");
                  closeBox();
                },
                2),
            0)
      << _game.output();
  EXPECT_EQ(readFile(_settings), written);
  EXPECT_THAT(run1 + _game.output(), HasSubstr("Notice: \tSettings written to "));
}

TEST_F(GameProgram, ABrokenSettingsFileIsReportedAndTheGameStarts) {
  const fs::path settings = _folder.root() / "config.xml";
  std::ofstream(settings) << R"(<ivromel><graphics mode="huge"/><bindings><bind action="Shoot" slot="0" inp)";
  _game.start(test::GameExecutable, {"--verbose", "--config", settings.string()});
  ASSERT_TRUE(_game.awaitWindow());
  EXPECT_TRUE(_game.awaitLog("State loaded, pushing it onto the stack"));
  _game.click(190, 424);
  EXPECT_EQ(_game.end(), 0) << _game.output();
  const std::string output = _game.output();
  EXPECT_THAT(output, HasSubstr("config.xml: the whole file: cannot be read as XML ("));
  EXPECT_THAT(output, HasSubstr("Notice: \tEngine created"));
  EXPECT_THAT(output, HasSubstr("Notice: \tTrying to push state [Main menu]"));
}

// Averages the three channels of each pixel, then all pixels, giving a value from 0 to 255. A
// pixel of (10, 20, 40) adds 70 / 3 = 23, as the colour average is a whole number. The image must
// have at least one pixel, since the sum is divided by its area.
double meanBrightness(irr::video::IImage* image) {
  double sum = 0;
  const irr::core::dimension2du size = image->getDimension();
  for (irr::u32 y = 0; y < size.Height; ++y)
    for (irr::u32 x = 0; x < size.Width; ++x)
      sum += image->getPixel(x, y).getAverage();
  return sum / size.getArea();
}

// Counts near-black pixels: all three channels must be below 24. So (23, 23, 23) counts, while a
// deep blue of (0, 0, 30) does not, which keeps dark but coloured parts of a picture out of the
// count.
unsigned countDark(irr::video::IImage* image) {
  unsigned n = 0;
  const irr::core::dimension2du size = image->getDimension();
  for (irr::u32 y = 0; y < size.Height; ++y)
    for (irr::u32 x = 0; x < size.Width; ++x) {
      const irr::video::SColor c = image->getPixel(x, y);
      n += c.getRed() < 24 && c.getGreen() < 24 && c.getBlue() < 24 ? 1 : 0;
    }
  return n;
}

// A game played from a folder of its own, its screenshots (F12) in the
// folder's pictures folder. Play at (170, 256) on the menu; on the pause menu's tab at (320, 240):
// Back to game at (410, 256), Abort game at (420, 340).
TEST_F(GameProgram, PlayMovePauseBackAbortToANewMenuThenQuit) {
  _game.start(test::GameExecutable, {"--verbose"});
  ASSERT_TRUE(_game.awaitWindow());
  ASSERT_TRUE(_game.awaitLog("State loaded, pushing it onto the stack"));
  test::pause(0.3);
  _game.click(170, 256);
  ASSERT_TRUE(_game.awaitLog("State loaded, pushing it onto the stack", 2));
  test::pause(1);
  fs::path shotFiles[4];
  shotFiles[0] = _game.screenshot(1);
  _game.keyDown("Left");
  test::pause(0.4);
  shotFiles[1] = _game.screenshot(2);
  _game.keyUp("Left");
  _game.key("Escape");
  ASSERT_TRUE(_game.awaitLog("push pause menu"));
  ASSERT_TRUE(_game.awaitLog("State loaded, pushing it onto the stack", 3));
  test::pause(0.3);
  shotFiles[2] = _game.screenshot(3);
  _game.click(410, 256);
  ASSERT_TRUE(_game.awaitLog("Popping state [Pause]"));
  test::pause(0.3);
  _game.key("Escape");
  ASSERT_TRUE(_game.awaitLog("push pause menu", 2));
  ASSERT_TRUE(_game.awaitLog("State loaded, pushing it onto the stack", 4));
  test::pause(0.3);
  _game.click(420, 340);
  ASSERT_TRUE(_game.awaitLog("State loaded, pushing it onto the stack", 5));
  test::pause(0.5);
  shotFiles[3] = _game.screenshot(4);
  _game.click(190, 424);
  EXPECT_EQ(_game.end(), 0) << _game.output();
  EXPECT_TRUE(_game.endedByItself());

  const std::string output = _game.output();
  // The pictures go to the user's pictures folder, never into the data folder.
  EXPECT_THAT(output, HasSubstr("Screenshot (F12) into [" + (_folder.pictures() / "ivromel").string() + "]"));
  for (const fs::path& shot : shotFiles)
    EXPECT_EQ(shot.parent_path(), _folder.pictures() / "ivromel");
  const char* const inOrder[] = {"Trying to push state [Game level]",
                                 "push pause menu",
                                 "Trying to push state [Pause]",
                                 "Popping state [Pause]",
                                 "push pause menu",
                                 "Exiting game from singleplayer state",
                                 "Trying to push state [Main menu]",
                                 "user asked to quit"};
  std::size_t at = 0;
  for (const char* record : inOrder) {
    at = output.find(record, at);
    ASSERT_NE(at, std::string::npos) << record << " missing, or out of order:\n" << output;
    ++at;
  }

  irr::IrrlichtDevice* device = test::createQuietDevice(irr::video::EDT_NULL, {64, 64});
  ASSERT_NE(device, nullptr);
  irr::video::IVideoDriver* driver = device->getVideoDriver();
  irr::video::IImage* shots[4] = {};
  for (int i = 0; i < 4; ++i) {
    shots[i] = driver->createImageFromFile(shotFiles[i].c_str());
    ASSERT_NE(shots[i], nullptr) << shotFiles[i];
  }
  const test::SCraftPixels level = test::craftPixels(shots[0]), moved = test::craftPixels(shots[1]);
  EXPECT_GT(level.Count, 3000u) << "the craft over the sea";
  EXPECT_GT(moved.Count, 2000u) << "the camera follows the craft";
  EXPECT_GT(moved.LeftLower, level.LeftLower + 15.0) << "Left banks the jet into its turn";
  const irr::core::dimension2du size = shots[2]->getDimension();
  EXPECT_LT(countDark(shots[2]), size.getArea() / 10) << "the pause menu over the level, not on black";
  EXPECT_LT(meanBrightness(shots[2]), meanBrightness(shots[0]) * 0.7) << "the level dimmed under the pause menu";
  EXPECT_LT(countDark(shots[3]), size.getArea() / 10) << "a new main menu over its sky";
  for (irr::video::IImage* shot : shots)
    shot->drop();
  device->drop();
}

// scripts/play.sh runs the game from the data folder of the build it is given:
// here a build folder of the test's own, with the build's programs linked in.
TEST_F(GameProgram, PlayScriptRunsItOnAVirtualDisplayAndStopsIt) {
  const test::CProgramFolder& folder = _folder;
  fs::create_directory_symlink(IVROMEL_BINARY_DIR "/bin", folder.root() / "bin");
  const test::SProcessResult run = folder.run(
      "timeout 60 bash " IVROMEL_SOURCE_DIR "/scripts/play.sh --virtual --seconds 3 '" + folder.root().string() + "'");
  EXPECT_EQ(run.ExitStatus, 0) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("play: stopped the game after 3 seconds"));
  // The terminal shows warnings and errors only; the log file every record.
  EXPECT_THAT(run.Output, Not(HasSubstr("State loaded, pushing it onto the stack")));
  std::ostringstream log;
  log << std::ifstream(folder.stateHome() / "ivromel" / "ivromel-game.log").rdbuf();
  EXPECT_THAT(log.str(), HasSubstr("State loaded, pushing it onto the stack"));
}

} // namespace
