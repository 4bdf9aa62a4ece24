// F12 on the running main menu writes the picture that is on the screen.
#include "CGameEngine.h"
#include "GuiIds.h"
#include "SEngineConfig.h"
#include "states/CMenuState.h"
#include "support/EngineProbe.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <IImage.h>
#include <Keycodes.h>

namespace {

// One channel of 64 or more is enough to make a pixel light.
bool dark(const irr::video::SColor& c) { return c.getRed() < 64 && c.getGreen() < 64 && c.getBlue() < 64; }

// Counts the dark pixels of a region, or the light ones when wantDark is false; over one region
// the two counts add up to its area.
unsigned countIn(irr::video::IImage* image, const irr::core::recti& region, bool wantDark) {
  unsigned n = 0;
  for (irr::s32 y = region.UpperLeftCorner.Y; y < region.LowerRightCorner.Y; ++y)
    for (irr::s32 x = region.UpperLeftCorner.X; x < region.LowerRightCorner.X; ++x)
      n += dark(image->getPixel(x, y)) == wantDark ? 1 : 0;
  return n;
}

// Runs the real engine with its main menu, presses F12 and loads the file that was written. The
// picture is then judged by size, by a light sky and by a Play button that has both a light face
// and dark caption pixels, so a black or empty capture fails.
class MenuScreenshotTest : public test::EngineLoggedTest {};

TEST_F(MenuScreenshotTest, F12WritesTheMenuAsShown) {
  CGameEngine& engine = CGameEngine::getInstance();
  ASSERT_TRUE(engine.init(SEngineConfig()));
  engine.pushState(new CMenuState());
  test::runFrame(engine);
  test::runFrame(engine);

  // Made once the menu has been loaded and drawn, and before the key press, because the
  // screenshot's relative name is looked up here.
  test::CScratchFolder folder;
  test::CUserInput(engine.getDevice()).tap(irr::KEY_F12, 0);
  // The tap only delivers the key; the picture is written while this frame runs.
  test::runFrame(engine);

  irr::video::IImage* shot = engine.getVideoDriver()->createImageFromFile("screenshot1.jpg");
  ASSERT_NE(shot, nullptr) << "F12 wrote no screenshot1.jpg";
  // The sky region below is given in fixed pixels and fits this window size only.
  ASSERT_EQ(shot->getDimension(), irr::core::dimension2du(800, 600));

  const irr::core::recti sky(0, 0, 800, 230);
  EXPECT_GT(countIn(shot, sky, false), sky.getArea() * 9u / 10u) << "the sky is missing: a black picture?";
  const irr::core::recti play =
      engine.getGUIEnvironment()->getRootGUIElement()->getElementFromId(NGuiId::MenuPlay, true)->getAbsolutePosition();
  EXPECT_GT(countIn(shot, play, false), play.getArea() * 8u / 10u) << "the Play button's face";
  EXPECT_GT(countIn(shot, play, true), 10u) << "the Play button's caption";
  shot->drop();
}

} // namespace
