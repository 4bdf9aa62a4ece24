// The main menu as it appears on an OpenGL window.
#include "CGameEngine.h"
#include "GuiIds.h"
#include "InputNames.h"
#include "states/CCreditsState.h"
#include "states/CMenuState.h"
#include "support/DeviceFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <IGUIStaticText.h>
#include <IImage.h>

namespace {

// Draws single menu screens straight into the back buffer and checks them by counting dark and
// light pixels. The fixture lends its own device to the engine singleton; each test then pushes
// its states, lets processPending put them on the stack, draws between beginScene and endScene,
// and reads the picture back before it is shown.
class MenuDrawTest : public test::GLDeviceTest {
protected:
  void SetUp() override {
    fillKeyNames();
    fillInputTypeNames();
    GLDeviceTest::SetUp();
    ASSERT_NE(_device, nullptr);
    // A further reference is taken before the engine gets the device, so that a single drop by one
    // of its two users does not destroy it.
    _device->grab();
    CGameEngine::getInstance().useDevice(_device);
  }

  //! Counts the pixels of a screen region for which the test holds.
  template <class TTest> unsigned count(irr::video::IImage* image, const irr::core::recti& region, TTest test) {
    unsigned n = 0;
    for (irr::s32 y = region.UpperLeftCorner.Y; y < region.LowerRightCorner.Y; ++y)
      for (irr::s32 x = region.UpperLeftCorner.X; x < region.LowerRightCorner.X; ++x)
        n += test(image->getPixel(x, y)) ? 1 : 0;
    return n;
  }
};

// All three channels must be below 64: (63, 63, 63) is dark, (0, 0, 64) is not. Black text passes,
// and so does a background nobody has drawn on.
bool dark(const irr::video::SColor& c) { return c.getRed() < 64 && c.getGreen() < 64 && c.getBlue() < 64; }

TEST_F(MenuDrawTest, SkyAboveTheTabAndTheVersionTextInTheCorner) {
  CGameEngine& engine = CGameEngine::getInstance();
  CMenuState* menu = new CMenuState;
  engine.pushState(menu);
  // pushState only queues the state. Without this call the menu would not be on top yet, and its
  // GUI elements could not be looked up.
  engine.processPending();
  ASSERT_EQ(engine.getTopState(), menu);

  irr::gui::IGUIStaticText* version = static_cast<irr::gui::IGUIStaticText*>(
      _gui->getRootGUIElement()->getElementFromId(NGuiId::MenuVersionText, true));
  ASSERT_NE(version, nullptr);
  const irr::core::recti textArea = version->getAbsoluteClippingRect();
  ASSERT_FALSE(textArea.getArea() == 0) << "the version text is off the screen";

  // The buffer is cleared to black, so a part that is not drawn counts as dark and fails the sky
  // check.
  _driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
  menu->draw();
  // Read before endScene, which presents the frame; after that the back buffer's content can no
  // longer be relied on.
  irr::video::IImage* shot = test::readBackBuffer(_driver);
  _driver->endScene();
  // MENU_SHOT=file.png keeps the picture for a look.
  if (const char* file = std::getenv("MENU_SHOT"))
    _driver->writeImageToFile(shot, file);

  // Above the tab the skybox fills the screen.
  const irr::core::recti sky(0, 0, 800, 230);
  // The region has 800 * 230 = 184000 pixels, so more than 165600 of them must be light.
  EXPECT_GT(count(shot, sky, [](const irr::video::SColor& c) { return !dark(c); }), sky.getArea() * 9u / 10u);

  // The buttons are drawn with their captions.
  const irr::core::recti play =
      _gui->getRootGUIElement()->getElementFromId(NGuiId::MenuPlay, true)->getAbsolutePosition();
  EXPECT_GT(count(shot, play, [](const irr::video::SColor& c) { return !dark(c); }), play.getArea() * 8u / 10u);
  EXPECT_GT(count(shot, play, [](const irr::video::SColor& c) { return dark(c); }), 10u);

  // The version text's glyphs stand out of that background in the corner.
  EXPECT_GT(count(shot, textArea, [](const irr::video::SColor& c) { return dark(c); }), 20u);
  shot->drop();
}

} // namespace

TEST_F(MenuDrawTest, CreditsTextIsCentredInItsBox) {
  CGameEngine& engine = CGameEngine::getInstance();
  engine.pushState(new CMenuState);
  engine.processPending();
  CCreditsState* credits = new CCreditsState;
  engine.pushState(credits);
  engine.processPending();
  ASSERT_EQ(engine.getTopState(), credits);
  // The box can be measured only now that the credits state is on the stack with its tab made.
  const irr::core::recti box = credits->getMainTab()->getAbsolutePosition();

  _driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
  credits->draw();
  irr::video::IImage* shot = test::readBackBuffer(_driver);
  _driver->endScene();
  if (const char* file = std::getenv("CREDITS_SHOT"))
    _driver->writeImageToFile(shot, file);

  // The glyphs, inside the box's border, gather around the box's centre.
  irr::core::recti glyphs(box.LowerRightCorner, box.UpperLeftCorner);
  for (irr::s32 y = box.UpperLeftCorner.Y + 4; y < box.LowerRightCorner.Y - 4; ++y)
    for (irr::s32 x = box.UpperLeftCorner.X + 4; x < box.LowerRightCorner.X - 4; ++x)
      if (dark(shot->getPixel(x, y))) {
        // The rectangle starts with its corners swapped, so the first dark pixel sets both of
        // them. With a box from (100, 100) to (300, 200), a first pixel at (150, 120) gives
        // min(300, 150) = 150 on the left and max(100, 150) = 150 on the right; later pixels only
        // widen it.
        glyphs.UpperLeftCorner.X = std::min(glyphs.UpperLeftCorner.X, x);
        glyphs.UpperLeftCorner.Y = std::min(glyphs.UpperLeftCorner.Y, y);
        glyphs.LowerRightCorner.X = std::max(glyphs.LowerRightCorner.X, x);
        glyphs.LowerRightCorner.Y = std::max(glyphs.LowerRightCorner.Y, y);
      }
  shot->drop();
  // With no dark pixel the corners stay swapped and the rectangle is invalid, which stops the test
  // before a meaningless centre is compared.
  ASSERT_TRUE(glyphs.isValid()) << "no text drawn";
  EXPECT_NEAR(glyphs.getCenter().X, box.getCenter().X, 8);
  EXPECT_NEAR(glyphs.getCenter().Y, box.getCenter().Y, 8);
  EXPECT_GT(glyphs.getHeight(), 50) << "the staff list stands on several lines";
}
