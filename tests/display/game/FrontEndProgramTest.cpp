// The game program's craft choice and high scores as a player meets them:
// real mouse and keyboard input on a virtual display, two runs of the game.
#include "support/DeviceFixtures.h"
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

//! Pixels of a neutral grey from low to high below the top third of a level's
//! picture (the sea and the sky are blue there): the crafts' paint.
unsigned greyPixels(irr::video::IImage* image, irr::u32 low, irr::u32 high) {
  unsigned n = 0;
  const irr::core::dimension2du size = image->getDimension();
  for (irr::u32 y = size.Height / 3; y < size.Height; ++y)
    for (irr::u32 x = 0; x < size.Width; ++x) {
      const irr::video::SColor c = image->getPixel(x, y);
      const irr::u32 least = std::min({c.getRed(), c.getGreen(), c.getBlue()});
      const irr::u32 most = std::max({c.getRed(), c.getGreen(), c.getBlue()});
      n += least >= low && most <= high && most - least < 30 ? 1 : 0;
    }
  return n;
}

using ::testing::HasSubstr;

// The 800 x 600 window opens in the top-left corner; the menu's tab starts at
// (80, 240): Play at (170, 256), Scores at (180, 340), Quit at (190, 424),
// YF-19 at (290, 474) and YF-21 at (500, 474); the pause menu's Abort game at
// (420, 340). The game runs in a folder of its own so that its screenshots land there.
TEST(FrontEndProgram, TheCraftChosenInOneRunFliesInTheNextAndADamagedScoreIsReported) {
  const test::CProgramFolder folder;
  const test::CVirtualDisplay display;
  test::CProgramSession game(folder, display);
  std::filesystem::create_directories(folder.dataHome() / "ivromel");
  std::ofstream(folder.dataHome() / "ivromel/scores.xml") << R"(<scores>
  <score name="Ada" points="900" kills="9" level="2" date="2024-05-01"/>
  <score name="Bob" points="99999999999999999999" kills="1" level="1" date="2024-05-01"/>
</scores>
)";
  const auto start = [&game](int run) {
    game.start(test::GameExecutable, {"--verbose"}, {}, "run" + std::to_string(run) + ".log");
    EXPECT_TRUE(game.awaitWindow());
    EXPECT_TRUE(game.awaitLog("State loaded, pushing it onto the stack"));
    test::pause(0.3);
  };

  // Run 1: the scores; a game with the YF-19, aborted; the YF-21 on the new menu; Quit.
  start(1);
  game.click(180, 340);
  ASSERT_TRUE(game.awaitLog("Trying to push state [High scores]"));
  test::pause(0.5);
  game.key("space");
  ASSERT_TRUE(game.awaitLog("Popping state [High scores]"));
  test::pause(0.3);
  // The menu and the scores were the first two states loaded.
  game.click(170, 256);
  ASSERT_TRUE(game.awaitLog("State loaded, pushing it onto the stack", 3));
  test::pause(1);
  const std::filesystem::path yf19File = folder.root() / "yf19.jpg";
  std::filesystem::rename(game.screenshot(1), yf19File);
  game.key("Escape");
  ASSERT_TRUE(game.awaitLog("State loaded, pushing it onto the stack", 4));
  test::pause(0.3);
  game.click(420, 340);
  ASSERT_TRUE(game.awaitLog("State loaded, pushing it onto the stack", 5));
  test::pause(0.5);
  game.click(500, 474);
  ASSERT_TRUE(game.awaitLog("Craft chosen for the next game: YF-21"));
  test::pause(0.3);
  game.click(190, 424);
  EXPECT_EQ(game.end(), 0) << game.output();
  const std::string run1 = game.output();
  EXPECT_THAT(run1, HasSubstr("scores.xml: score 2: points \"99999999999999999999\" is not a whole number"))
      << "the damaged entry is reported at start-up";
  std::ostringstream settings;
  settings << std::ifstream(folder.configHome() / "ivromel/config.xml").rdbuf();
  EXPECT_THAT(settings.str(), HasSubstr(R"(<game craft="YF-21" difficulty="Normal" />)"));

  // Run 2: Play flies the YF-21.
  start(2);
  game.click(170, 256);
  ASSERT_TRUE(game.awaitLog("State loaded, pushing it onto the stack", 2));
  test::pause(1);
  const std::filesystem::path yf21File = folder.root() / "yf21.jpg";
  std::filesystem::rename(game.screenshot(1), yf21File);
  game.stop();
  const std::string run2 = game.output();
  EXPECT_THAT(run2, HasSubstr("Notice: \tCraft rebuilt from [models/animated/yf21.b3d]"));
  EXPECT_LT(run2.find("Craft rebuilt from"), run2.find("Trying to push state [Game level]"));

  // The white YF-19 in the first game, the darker YF-21 in the second.
  irr::IrrlichtDevice* device = test::createQuietDevice(irr::video::EDT_NULL, {64, 64});
  ASSERT_NE(device, nullptr);
  irr::video::IImage* yf19 = device->getVideoDriver()->createImageFromFile(yf19File.c_str());
  irr::video::IImage* yf21 = device->getVideoDriver()->createImageFromFile(yf21File.c_str());
  ASSERT_NE(yf19, nullptr);
  ASSERT_NE(yf21, nullptr);
  const unsigned light19 = greyPixels(yf19, 150, 255), light21 = greyPixels(yf21, 150, 255);
  const unsigned mid19 = greyPixels(yf19, 60, 150), mid21 = greyPixels(yf21, 60, 150);
  EXPECT_GT(light19, 3000u);
  EXPECT_GT(mid21, 3000u);
  EXPECT_LT(light21 * 4, light19) << "light " << light19 << " / " << light21 << ", mid " << mid19 << " / " << mid21;
  EXPECT_GT(mid21, mid19 * 2) << "mid " << mid19 << " / " << mid21;
  yf19->drop();
  yf21->drop();
  device->drop();
}

} // namespace
