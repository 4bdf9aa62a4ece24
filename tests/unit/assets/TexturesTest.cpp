// The images the menu, the level and the explosions load: sizes, formats and alpha where the
// renderer relies on it.
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;

namespace {

class TexturesTest : public test::NullDeviceTest {
protected:
  video::IImage* load(const std::string& path) { return _driver->createImageFromFile(path.c_str()); }
};

TEST_F(TexturesTest, EveryImageLoadsWithItsSizeAndFormat) {
  struct SCase {
    std::string Path;
    u32 Width, Height;
    video::ECOLOR_FORMAT Format;
  };
  std::vector<SCase> cases = {
      {"images/hud/lifebar.png", 256, 32, video::ECF_A8R8G8B8},
      {"images/hud/lifePictogram.png", 32, 32, video::ECF_A8R8G8B8},
      {"images/explosion/explosion.bmp", 256, 256, video::ECF_A8R8G8B8},
      {"images/explosion/spark1.bmp", 64, 64, video::ECF_A8R8G8B8},
      {"images/explosion/point.bmp", 64, 64, video::ECF_A8R8G8B8},
      {"images/explosion/flash.bmp", 128, 128, video::ECF_A8R8G8B8},
      {"images/explosion/wave.bmp", 128, 128, video::ECF_A8R8G8B8},
  };
  // Both spellings of the skybox folder: the menu's and the level's.
  for (const char* folder : {"images/irrSkyBox/", "images/irrSkybox/"})
    for (const char* face : {"bk", "ft", "rt", "lf", "dn", "up"})
      cases.push_back({std::string(folder) + "irrlicht2_" + face + ".jpg", 512, 512, video::ECF_R8G8B8});

  for (const SCase& c : cases) {
    video::IImage* image = load(c.Path);
    ASSERT_NE(image, nullptr) << c.Path;
    EXPECT_EQ(image->getDimension(), core::dimension2du(c.Width, c.Height)) << c.Path;
    EXPECT_EQ(image->getColorFormat(), c.Format) << c.Path;
    image->drop();
  }
}

TEST_F(TexturesTest, AlphaShapesTheParticlesAndIcons) {
  // Probes at fractions of the image: the alpha must lie in [Min, Max].
  struct SProbe {
    const char* Path;
    f32 X, Y;
    u32 Min, Max;
  };
  const SProbe probes[] = {
      // The ring renderer alpha-tests the wave at threshold 0: nothing outside the ring may pass.
      {"images/explosion/wave.bmp", 0.5f, 0.5f, 0, 0},
      {"images/explosion/wave.bmp", 0.02f, 0.02f, 0, 0},
      {"images/explosion/wave.bmp", 0.5f, 0.1f, 200, 255},
      {"images/explosion/wave.bmp", 0.9f, 0.5f, 200, 255},
      {"images/explosion/wave.bmp", 0.7f, 0.5f, 0, 0},
      // Four puffs in a 2 x 2 atlas, each fading to nothing at its cell's border.
      {"images/explosion/explosion.bmp", 0.25f, 0.25f, 100, 255},
      {"images/explosion/explosion.bmp", 0.75f, 0.25f, 100, 255},
      {"images/explosion/explosion.bmp", 0.25f, 0.75f, 100, 255},
      {"images/explosion/explosion.bmp", 0.75f, 0.75f, 100, 255},
      {"images/explosion/explosion.bmp", 0.5f, 0.5f, 0, 0},
      {"images/explosion/explosion.bmp", 0.0f, 0.25f, 0, 0},
      {"images/explosion/explosion.bmp", 0.5f, 0.25f, 0, 10},
      // A vertical streak, a soft dot, a flash: bright middle, clear corners.
      {"images/explosion/spark1.bmp", 0.5f, 0.4f, 200, 255},
      {"images/explosion/spark1.bmp", 0.1f, 0.4f, 0, 10},
      {"images/explosion/spark1.bmp", 0.5f, 0.99f, 0, 30},
      {"images/explosion/point.bmp", 0.5f, 0.5f, 240, 255},
      {"images/explosion/point.bmp", 0.75f, 0.5f, 60, 200},
      {"images/explosion/point.bmp", 0.0f, 0.0f, 0, 0},
      {"images/explosion/flash.bmp", 0.5f, 0.5f, 250, 255},
      {"images/explosion/flash.bmp", 0.0f, 0.0f, 0, 0},
      {"images/hud/lifePictogram.png", 0.5f, 0.5f, 255, 255},
      {"images/hud/lifePictogram.png", 0.0f, 0.0f, 0, 0},
  };
  for (const SProbe& p : probes) {
    video::IImage* image = load(p.Path);
    ASSERT_NE(image, nullptr) << p.Path;
    const core::dimension2du size = image->getDimension();
    const u32 x = std::min(size.Width - 1, static_cast<u32>(p.X * static_cast<f32>(size.Width)));
    const u32 y = std::min(size.Height - 1, static_cast<u32>(p.Y * static_cast<f32>(size.Height)));
    const u32 alpha = image->getPixel(x, y).getAlpha();
    EXPECT_GE(alpha, p.Min) << p.Path << " at " << x << ", " << y;
    EXPECT_LE(alpha, p.Max) << p.Path << " at " << x << ", " << y;
    image->drop();
  }
}

TEST_F(TexturesTest, LifeBarIsOpaqueWhereItIsDrawnWithoutAlpha) {
  // The level draws the bar with draw2DImage and no alpha: its colours must read on their own,
  // a bright gauge inside a dark panel.
  video::IImage* bar = load("images/hud/lifebar.png");
  ASSERT_NE(bar, nullptr);
  const video::SColor gauge = bar->getPixel(230, 16), panel = bar->getPixel(128, 5);
  EXPECT_GT(gauge.getGreen(), 180u);
  EXPECT_LT(panel.getRed() + panel.getGreen() + panel.getBlue(), 120u);
  bar->drop();
}

} // namespace
