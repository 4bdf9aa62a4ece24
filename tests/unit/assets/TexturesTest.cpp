// The images the menu, the level and the explosions load: sizes, formats and alpha where the
// renderer relies on it.
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <IImage.h>
#include <path.h>

#include <cmath>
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
  cases.push_back({"images/sea.png", 512, 512, video::ECF_R8G8B8});
  // Both spellings of the skybox folder (the menu's and the test level's), and the game's skies.
  for (const char* folder :
       {"images/irrSkyBox/", "images/irrSkybox/", "images/skies/day/", "images/skies/dusk/", "images/skies/night/"})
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

TEST_F(TexturesTest, SeaTilesWithoutSeamsAndKeepsItsWavesWhenMipMapped) {
  video::IImage* sea = load("images/sea.png");
  ASSERT_NE(sea, nullptr);
  const core::dimension2du size = sea->getDimension();
  const u32 n = size.Width;
  ASSERT_EQ(size.Height, n);
  auto difference = [](const video::SColor& a, const video::SColor& b) {
    auto d = [](u32 x, u32 y) { return static_cast<f32>(x > y ? x - y : y - x); };
    return d(a.getRed(), b.getRed()) + d(a.getGreen(), b.getGreen()) + d(a.getBlue(), b.getBlue());
  };
  // Across the wrap-around edges the colour changes no more than between neighbours inside.
  f32 wrapColumns = 0, wrapRows = 0, insideColumns = 0, insideRows = 0;
  for (u32 i = 0; i < n; ++i) {
    wrapColumns += difference(sea->getPixel(n - 1, i), sea->getPixel(0, i));
    insideColumns += difference(sea->getPixel(n / 2 - 1, i), sea->getPixel(n / 2, i));
    wrapRows += difference(sea->getPixel(i, n - 1), sea->getPixel(i, 0));
    insideRows += difference(sea->getPixel(i, n / 2 - 1), sea->getPixel(i, n / 2));
  }
  EXPECT_LT(wrapColumns, 1.5f * insideColumns);
  EXPECT_LT(wrapRows, 1.5f * insideRows);
  EXPECT_GT(insideColumns, 0.0f);

  // Averaged 16 x 16 texels at a time, as a far mip-map level shows it, the waves still
  // vary the brightness: the pattern, not the texel noise, carries the motion.
  const u32 block = 16, blocks = n / block;
  f32 total = 0, squares = 0;
  for (u32 by = 0; by < blocks; ++by)
    for (u32 bx = 0; bx < blocks; ++bx) {
      f32 sum = 0;
      for (u32 y = 0; y < block; ++y)
        for (u32 x = 0; x < block; ++x)
          sum += sea->getPixel(bx * block + x, by * block + y).getLuminance();
      const f32 mean = sum / static_cast<f32>(block * block);
      total += mean;
      squares += mean * mean;
    }
  const f32 count = static_cast<f32>(blocks * blocks);
  const f32 mean = total / count, deviation = std::sqrt(squares / count - mean * mean);
  EXPECT_GT(deviation, 8.0f);
  // A sea: blue above all, dark enough for bright objects to stand out over it.
  const video::SColor middle = sea->getPixel(n / 2, n / 2);
  EXPECT_GT(middle.getBlue(), middle.getRed());
  EXPECT_LT(mean, 110.0f);
  sea->drop();
}

TEST_F(TexturesTest, LevelSkiesDarkenFromDayThroughDuskToNight) {
  struct SSkyLook {
    f32 Brightness = 0; //!< mean of the sky above the horizon, all four sides
    f32 Warmth = 0;     //!< red minus blue just above the horizon ahead (+z, the back face)
    u32 StarPixels = 0; //!< points on the top face much brighter than the sky round them
  };
  auto look = [this](const std::string& folder) {
    SSkyLook l;
    u32 count = 0;
    for (const char* face : {"bk", "ft", "rt", "lf"}) {
      video::IImage* image = load(folder + "irrlicht2_" + face + ".jpg");
      EXPECT_NE(image, nullptr) << folder << face;
      if (!image)
        return l;
      const core::dimension2du size = image->getDimension();
      for (u32 y = 0; y < size.Height / 2; y += 2)
        for (u32 x = 0; x < size.Width; x += 2) {
          l.Brightness += image->getPixel(x, y).getLuminance();
          ++count;
        }
      if (std::string(face) == "bk") {
        const video::SColor horizon = image->getPixel(size.Width / 2, size.Height / 2 - size.Height / 32);
        l.Warmth = static_cast<f32>(horizon.getRed()) - static_cast<f32>(horizon.getBlue());
      }
      image->drop();
    }
    l.Brightness /= static_cast<f32>(count);
    video::IImage* up = load(folder + "irrlicht2_up.jpg");
    EXPECT_NE(up, nullptr) << folder;
    if (!up)
      return l;
    const core::dimension2du size = up->getDimension();
    for (u32 y = 2; y + 2 < size.Height; ++y)
      for (u32 x = 2; x + 2 < size.Width; ++x) {
        const f32 here = up->getPixel(x, y).getLuminance();
        const f32 around = (up->getPixel(x - 2, y).getLuminance() + up->getPixel(x + 2, y).getLuminance() +
                            up->getPixel(x, y - 2).getLuminance() + up->getPixel(x, y + 2).getLuminance()) /
                           4;
        if (here > around + 40)
          ++l.StarPixels;
      }
    up->drop();
    return l;
  };
  const SSkyLook day = look("images/skies/day/"), dusk = look("images/skies/dusk/"),
                 night = look("images/skies/night/");
  EXPECT_GT(day.Brightness, 1.25f * dusk.Brightness);
  EXPECT_GT(dusk.Brightness, 2.0f * night.Brightness);
  EXPECT_LT(night.Brightness, 40.0f);
  EXPECT_LT(day.Warmth, 0.0f) << "a blue day";
  EXPECT_GT(dusk.Warmth, 100.0f) << "a sunset ahead";
  EXPECT_GT(night.StarPixels, 100u) << "stars";
  EXPECT_LT(day.StarPixels, 10u);
}

} // namespace
