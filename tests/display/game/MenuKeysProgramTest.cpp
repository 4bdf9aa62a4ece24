// The game program used from the keyboard alone, as a player without a mouse uses it: real
// X key presses on a virtual display, through the receivers the game's session sets up.
#include "support/DeviceFixtures.h"
#include "support/ProgramSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <IImage.h>
#include <IrrlichtDevice.h>
#include <IVideoDriver.h>
#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;

//! Yellow pixels (the focus frame's colour) in the rectangle.
unsigned yellowPixels(irr::video::IImage* image, const irr::core::recti& rect) {
  unsigned n = 0;
  for (irr::s32 y = rect.UpperLeftCorner.Y; y < rect.LowerRightCorner.Y; ++y)
    for (irr::s32 x = rect.UpperLeftCorner.X; x < rect.LowerRightCorner.X; ++x) {
      const irr::video::SColor c = image->getPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y));
      n += c.getRed() > 200 && c.getGreen() > 150 && c.getBlue() < 110 ? 1 : 0;
    }
  return n;
}

// The 800 x 600 window opens in the top-left corner: the menu's Scores button spans
// (90, 324) to (270, 356), the YF-21 button (410, 458) to (590, 490).
TEST(MenuKeysProgram, TheMenuIsPlayedFromTheKeyboardWithTheFocusFramed) {
  const test::CProgramFolder folder;
  const test::CVirtualDisplay display;
  test::CProgramSession game(folder, display);
  game.start(test::GameExecutable, {"--verbose"}, {}, "run.log");
  ASSERT_TRUE(game.awaitWindow());
  ASSERT_TRUE(game.awaitLog("State loaded, pushing it onto the stack"));
  test::pause(0.3);

  for (int i = 0; i < 3; ++i)
    game.key("Down");
  test::pause(0.3);
  const std::filesystem::path shot = game.screenshot(1);
  irr::IrrlichtDevice* device = test::createQuietDevice(irr::video::EDT_NULL, {64, 64});
  ASSERT_NE(device, nullptr);
  irr::video::IImage* picture = device->getVideoDriver()->createImageFromFile(shot.string().c_str());
  ASSERT_NE(picture, nullptr) << shot;
  const irr::core::recti scores(86, 320, 274, 360), yf21(406, 454, 594, 494);
  EXPECT_GT(yellowPixels(picture, scores), 300u) << "the frame around Scores";
  EXPECT_LT(yellowPixels(picture, yf21), 20u);
  picture->drop();
  device->drop();
  if (const char* keep = std::getenv("MENUKEYS_SHOTS"))
    std::filesystem::copy_file(shot, std::filesystem::path(keep) / "program-scores.jpg",
                               std::filesystem::copy_options::overwrite_existing);

  game.key("Return");
  ASSERT_TRUE(game.awaitLog("Trying to push state [High scores]"));
  test::pause(0.5);
  game.key("Escape");
  ASSERT_TRUE(game.awaitLog("Popping state [High scores]"));
  test::pause(0.3);
  // Back on the menu: Scores framed again, then down the column to the craft row.
  for (const char* key : {"Down", "Down", "Down", "Down", "Right", "Return"})
    game.key(key);
  ASSERT_TRUE(game.awaitLog("Craft chosen for the next game: YF-21"));
  for (const char* key : {"Up", "Return"})
    game.key(key);
  EXPECT_EQ(game.end(), 0) << "Quit, pressed with Enter\n" << game.output();
  std::ostringstream settings;
  settings << std::ifstream(folder.configHome() / "ivromel/config.xml").rdbuf();
  EXPECT_THAT(settings.str(), HasSubstr(R"(<game craft="YF-21" difficulty="Normal" />)"));
}

} // namespace
