/*
 * Checks on an OpenGL device that a sprite draws just the selected frame of its sheet, at the
 * screen's top-left corner. SetUp paints the sheet through frameColour, and the test compares
 * pixels read back from the screen with that same function, so a wrong frame shows up as a wrong
 * colour.
 */
#include "effects/CSpriteManager.h"
#include "support/DeviceFixtures.h"

#include <gmock/gmock.h>
#include <ITexture.h>

#include <memory>

namespace {

using namespace irr;

// A 4 x 4 sheet of 64 x 64 frames; frame f fills column f / 4, row f % 4 with its own
// colour, and frame 15 is fully transparent.
video::SColor frameColour(s32 frame) {
  // White under zero alpha: drawn without blending, this frame would show white instead of the
  // black screen.
  if (frame == 15)
    return video::SColor(0, 255, 255, 255);
  return video::SColor(255, 30 + 60 * (frame / 4), 30 + 60 * (frame % 4), 200);
}

class SpriteDrawTest : public test::GLDeviceTest {
protected:
  void SetUp() override {
    GLDeviceTest::SetUp();
    video::IImage* image = _driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(256, 256));
    for (u32 y = 0; y < 256; ++y)
      for (u32 x = 0; x < 256; ++x)
        image->setPixel(x, y, frameColour(static_cast<s32>((x / 64) * 4 + y / 64)));
    _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    _sheet = _driver->addTexture("sheet", image);
    image->drop();
    ASSERT_NE(_sheet, nullptr);
    _manager = std::make_unique<CSpriteManager>(_device);
  }

  // Draws the sprite on a black screen and returns the colour at a point.
  video::SColor drawnAt(C2DSprite& sprite, s32 x, s32 y) {
    _driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    sprite.draw(_driver);
    // Read before endScene, which presents the back buffer.
    video::IImage* shot = test::readBackBuffer(_driver);
    _driver->endScene();
    const video::SColor c = shot->getPixel(x, y);
    shot->drop();
    return c;
  }

  video::ITexture* _sheet = nullptr;
  std::unique_ptr<CSpriteManager> _manager;
};

// Allows 2 steps of rounding per channel and ignores alpha; different opaque frames lie at least
// 60 apart in red or green.
MATCHER_P(LooksLike, colour, "") {
  return std::abs(int(arg.getRed()) - int(colour.getRed())) <= 2 &&
         std::abs(int(arg.getGreen()) - int(colour.getGreen())) <= 2 &&
         std::abs(int(arg.getBlue()) - int(colour.getBlue())) <= 2;
}

TEST_F(SpriteDrawTest, DrawsTheCurrentFrameAtTheTopLeftCorner) {
  std::unique_ptr<C2DSprite> sprite(_manager->create2DSprite(_sheet, 4, 4));
  const video::SColor black(255, 0, 0, 0);
  // Frames 1 and 4 catch swapped rows and columns: frame 1 is (30, 90, 200), frame 4 is (90, 30,
  // 200).
  for (s32 frame : {0, 1, 4, 6, 14}) {
    SCOPED_TRACE(frame);
    sprite->setFrameRange(frame, frame);
    EXPECT_THAT(drawnAt(*sprite, 2, 2), LooksLike(frameColour(frame)));
    EXPECT_THAT(drawnAt(*sprite, 61, 61), LooksLike(frameColour(frame)));
    EXPECT_THAT(drawnAt(*sprite, 66, 10), LooksLike(black)) << "only one frame is drawn";
    EXPECT_THAT(drawnAt(*sprite, 10, 66), LooksLike(black));
  }
  sprite->setFrameRange(15, 15);
  EXPECT_THAT(drawnAt(*sprite, 32, 32), LooksLike(black)) << "transparent texels leave the screen alone";
}

} // namespace
