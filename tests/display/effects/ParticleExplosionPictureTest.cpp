/*
 * Renders the particle explosion off a hand-driven clock and judges the pictures by counting
 * pixels that differ from a plain background. A test creates the particle manager, places one
 * explosion in which chosen groups emit, then asks for pictures at rising ages and compares the
 * counts. The clock, the explosion's age and the random seed are under the fixture's control, so
 * that runs repeat. Counts are compared with loose bounds or with each other, since the textures
 * may come from the game data or be generated here.
 */
#include "effects/CParticleManager.h"

#include "particles/SPK.h"
#include "support/DeviceFixtures.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <ISceneCollisionManager.h>
#include <ITimer.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

namespace {

// The colour the pixel counts are measured against. Its red is well below its blue, so bare sky
// can count neither as fire nor as white.
const irr::video::SColor BACKGROUND(255, 60, 80, 110);

//! Pictures of an explosion copy placed as the game places one (scaled by 4 under the root).
class ParticleExplosionPictureTest : public test::GLDeviceTest {
protected:
  ParticleExplosionPictureTest() { _windowSize.set(640, 480); }

  void SetUp() override {
    test::GLDeviceTest::SetUp();
    ensureTextures();
    _timer = _device->getTimer();
    // With the timer stopped, scene time moves only when pictureAt sets it, so a slow machine gets
    // the same particle ages as a fast one.
    _timer->stop();
    _timer->setTime(10000);
    _smgr->addCameraSceneNode(nullptr, irr::core::vector3df(0, 7, -14), irr::core::vector3df(0, 0.5f, 0));
  }

  void TearDown() override {
    // The manager and the particle objects go first, while the device whose scene and textures
    // they use still exists.
    resetParticleManager();
    SPK::ObjectRegistry::get().destroyAll();
    test::GLDeviceTest::TearDown();
  }

  //! The game data's textures when present, otherwise ones made here under the same names.
  void ensureTextures() {
    auto make = [this](const char* name, unsigned w, unsigned h,
                       const std::function<irr::video::SColor(float, float)>& f) {
      // A file on disk wins. Otherwise the image is registered under the file's name, and a later
      // getTexture for that name finds it in the driver's cache.
      if (std::ifstream(name).good())
        return;
      irr::video::IImage* image = _driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(w, h));
      // Sampling at pixel centres keeps u and v strictly between 0 and 1: for 16 pixels they run
      // from 0.03125 to 0.96875.
      for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
          image->setPixel(x, y, f((x + 0.5f) / w, (y + 0.5f) / h));
      _driver->addTexture(name, image);
      image->drop();
    };
    auto grey = [](float v, float alpha) {
      // Clamps before scaling, so the shapes below may hand in values outside 0 to 1: an alpha of
      // -0.4 becomes 0, and 0.5 becomes 127 because the cast truncates.
      auto c = [](float t) { return static_cast<irr::u32>(std::fmax(0.0f, std::fmin(1.0f, t)) * 255.0f); };
      return irr::video::SColor(c(alpha), c(v), c(v), c(v));
    };
    // Four soft puffs in a 2 x 2 atlas.
    make("images/explosion/explosion.bmp", 128, 128, [&](float u, float v) {
      // Coordinates within one cell, from -0.5 to 0.5 around its middle: u = 0.75 gives fmod(1.5,
      // 1) - 0.5 = 0, the centre of the right-hand column.
      const float cu = std::fmod(u * 2.0f, 1.0f) - 0.5f, cv = std::fmod(v * 2.0f, 1.0f) - 0.5f;
      const int cell = (u >= 0.5f) + 2 * (v >= 0.5f);
      const float r = std::sqrt(cu * cu + cv * cv) * 2.0f;
      // Stays between 0.5 and 1. The cell number shifts the waves, so the four puffs differ from
      // one another.
      const float lumps = 0.75f + 0.25f * std::sin(9.0f * cu + 3.0f * cell) * std::cos(11.0f * cv - 2.0f * cell);
      return grey(0.8f + 0.2f * lumps, (1.0f - r) * lumps * 0.6f);
    });
    make("images/explosion/flash.bmp", 64, 64, [&](float u, float v) {
      const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
      // In the corners r exceeds 1, and a negative base raised to 1.5 would be NaN, hence the fmax
      // before the pow.
      return grey(1.0f, std::pow(std::fmax(0.0f, 1.0f - r), 1.5f));
    });
    make("images/explosion/spark1.bmp", 16, 64, [&](float u, float v) {
      // Both values are positive because u and v never reach 0 or 1, so the square root below is
      // defined.
      const float across = 1.0f - std::fabs(u - 0.5f) * 2.0f, along = 1.0f - std::fabs(v - 0.5f) * 2.0f;
      return grey(1.0f, across * across * std::sqrt(along));
    });
    make("images/explosion/point.bmp", 16, 16, [&](float u, float v) {
      const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
      return grey(1.0f, 1.0f - r);
    });
    make("images/explosion/wave.bmp", 128, 128, [&](float u, float v) {
      const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
      // The ring peaks at r = 0.85 and fades to nothing 0.125 to either side, from 0.725 to 0.975,
      // so it does not touch the border of the picture.
      const float band = std::fmax(0.0f, 1.0f - std::fabs(r - 0.85f) * 8.0f);
      return grey(1.0f, band);
    });
  }

  //! Renders frames of 16 ms until the explosion's age reaches ms, and returns the last picture.
  irr::video::IImage* pictureAt(irr::u32 ms) {
    irr::video::IImage* picture = nullptr;
    // The second condition makes sure at least one frame is drawn even if the age is already past
    // ms. Ages move in steps of 16 and only forward: asking for 60 yields the picture at 64, and a
    // test must ask for its moments in rising order. The caller owns the returned image and drops
    // it.
    while (_age < ms || !picture) {
      if (picture)
        picture->drop();
      // The very first frame advances by nothing, so the explosion is drawn once at age 0 before
      // time starts to move.
      const irr::u32 step = _started ? 16 : 0;
      _started = true;
      _age += step;
      _timer->setTime(_timer->getTime() + step);
      _driver->beginScene(true, true, BACKGROUND);
      _smgr->drawAll();
      // Read before endScene, which swaps the buffers.
      picture = test::readBackBuffer(_driver);
      _driver->endScene();
    }
    return picture;
  }

  static void save(irr::video::IVideoDriver* driver, irr::video::IImage* image, const std::string& name) {
    driver->writeImageToFile(image, (test::pictureFolder("explosion") / (name + ".png")).c_str());
  }

  //! How many pixels of the image is holds for.
  static unsigned countPixels(irr::video::IImage* image, const std::function<bool(irr::video::SColor)>& is) {
    unsigned n = 0;
    const auto size = image->getDimension();
    for (unsigned y = 0; y < size.Height; ++y)
      for (unsigned x = 0; x < size.Width; ++x)
        n += is(image->getPixel(x, y)) ? 1 : 0;
    return n;
  }

  //! Pixels that differ from the background by more than threshold in any channel.
  static unsigned changedPixels(irr::video::IImage* image, int threshold = 24) {
    return countPixels(image, [threshold](irr::video::SColor c) { return difference(c) > threshold; });
  }

  //! Near-white pixels.
  static unsigned whitePixels(irr::video::IImage* image) {
    return countPixels(
        image, [](irr::video::SColor c) { return c.getRed() > 230 && c.getGreen() > 220 && c.getBlue() > 180; });
  }

  //! Fire-coloured pixels (red well above blue, brighter than the background).
  static unsigned firePixels(irr::video::IImage* image) {
    // Sixty is added to blue rather than taken from red because the channels are unsigned and a
    // difference could wrap.
    return countPixels(image, [](irr::video::SColor c) { return c.getRed() > 150 && c.getRed() > c.getBlue() + 60; });
  }

  //! A copy of the explosion placed as the game does, where only the groups in keep emit.
  SPK::IRR::IRRSystem* placeExplosion(std::initializer_list<size_t> keep) {
    // Set after the manager exists and before the copy is made; the other way round, the manager's
    // own seeding would overwrite it.
    SPK::randomSeed = 20261222; // the manager seeds from the clock; pictures should repeat
    SPK::IRR::IRRSystem* explosion = getParticleManager()->createExplosion(true);
    if (!explosion)
      return nullptr;
    // Silenced groups get an empty tank instead of being removed, so the group indices of the enum
    // below stay valid for the copy.
    for (size_t g = 0; g < explosion->getNbGroups(); ++g)
      if (std::find(keep.begin(), keep.end(), g) == keep.end())
        explosion->getGroup(g)->getEmitter(0)->setTank(0);
    explosion->setPosition(irr::core::vector3df(0, 0, 0));
    explosion->setParent(_smgr->getRootSceneNode());
    explosion->setScale(irr::core::vector3df(4, 4, 4));
    return explosion;
  }

  irr::core::position2di screenOf(const irr::core::vector3df& world) {
    return _smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(world, _smgr->getActiveCamera());
  }

  //! Largest channel difference from the background.
  static int difference(irr::video::SColor c) {
    // The channels are cast to int first, since an unsigned subtraction would wrap whenever the
    // pixel is darker than the background.
    return std::max({std::abs(static_cast<int>(c.getRed()) - static_cast<int>(BACKGROUND.getRed())),
                     std::abs(static_cast<int>(c.getGreen()) - static_cast<int>(BACKGROUND.getGreen())),
                     std::abs(static_cast<int>(c.getBlue()) - static_cast<int>(BACKGROUND.getBlue()))});
  }

  //! Pixels farther than radius pixels from centre that differ from the background by more than threshold.
  static unsigned changedOutside(irr::video::IImage* image, irr::core::position2di centre, int radius, int threshold) {
    unsigned changed = 0;
    const auto size = image->getDimension();
    for (int y = 0; y < static_cast<int>(size.Height); ++y)
      for (int x = 0; x < static_cast<int>(size.Width); ++x)
        if ((x - centre.X) * (x - centre.X) + (y - centre.Y) * (y - centre.Y) > radius * radius &&
            difference(image->getPixel(x, y)) > threshold)
          ++changed;
    return changed;
  }

  //! Pixels clearly darker than the background.
  static unsigned darkerPixels(irr::video::IImage* image) {
    // The background sums to 60 + 80 + 110 = 250, so a pixel counts when its own sum is below 220.
    return countPixels(image, [](irr::video::SColor c) {
      return c.getRed() + c.getGreen() + c.getBlue() + 30 <
             BACKGROUND.getRed() + BACKGROUND.getGreen() + BACKGROUND.getBlue();
    });
  }

  irr::ITimer* _timer = nullptr;
  // Milliseconds the scene has been advanced so far, carried over from one pictureAt call to the
  // next.
  irr::u32 _age = 0;
  bool _started = false;
};

} // namespace

// Groups of the explosion copy, in order.
enum { WAVE, SMOKE, FLAME, FLASH, SPARK1, SPARK2 };

TEST_F(ParticleExplosionPictureTest, WholeExplosionGrowsFadesAndLeavesTheScene) {
  createParticleManager(_device);
  SPK::IRR::IRRSystem* explosion = placeExplosion({WAVE, SMOKE, FLAME, FLASH, SPARK1, SPARK2});
  ASSERT_NE(explosion, nullptr);
  // The textures the prototype asked for are the ones in place.
  EXPECT_EQ(dynamic_cast<const SPK::IRR::IRRRenderer*>(explosion->getGroup(FLASH)->getRenderer())->getTexture(),
            _driver->getTexture("images/explosion/flash.bmp"));

  // The moments must rise, and each is rounded up to a multiple of 16, so 60 is taken at 64 and
  // 1000 at 1008. The array below and the loop both rely on there being seven.
  const irr::u32 moments[] = {16, 60, 160, 400, 1000, 2000, 2800};
  unsigned changed[7];
  for (int m = 0; m < 7; ++m) {
    irr::video::IImage* picture = pictureAt(moments[m]);
    save(_driver, picture, std::to_string(moments[m]) + "ms");
    changed[m] = changedPixels(picture);
    std::printf("%5u ms: %6u changed, %6u white, %6u fire, %6u darker pixels\n", moments[m], changed[m],
                whitePixels(picture), firePixels(picture), darkerPixels(picture));
    picture->drop();
  }
  EXPECT_GT(changed[0], 1000u);
  EXPECT_GT(changed[3], 2 * changed[0]) << "the cloud spreads";
  EXPECT_LT(changed[6], changed[5] / 2) << "then fades";

  irr::video::IImage* after = pictureAt(3300);
  // A much lower threshold than the default 24, so that even a faint remainder would be noticed.
  EXPECT_EQ(changedPixels(after, 2), 0u) << "nothing is left after the longest life";
  after->drop();
  // Also shows that the finished explosion has taken its own node out of the scene, as
  // placeExplosion had attached it to the root.
  EXPECT_EQ(_smgr->getRootSceneNode()->getChildren().size(), 1u) << "only the camera is left";
}

TEST_F(ParticleExplosionPictureTest, FlashIsABriefWhiteBurst) {
  createParticleManager(_device);
  ASSERT_NE(placeExplosion({FLASH}), nullptr);
  irr::video::IImage* burst = pictureAt(60);
  save(_driver, burst, "flash_60ms");
  const unsigned white = whitePixels(burst);
  burst->drop();
  irr::video::IImage* later = pictureAt(300);
  const unsigned whiteLater = whitePixels(later);
  later->drop();
  // The lower bound also gives the ratio below something to stand on: a handful of white pixels
  // fading away would prove little.
  EXPECT_GT(white, 800u);
  EXPECT_LT(whiteLater, white / 10);
}

TEST_F(ParticleExplosionPictureTest, FlamesBurnOrangeThenCool) {
  createParticleManager(_device);
  ASSERT_NE(placeExplosion({FLAME}), nullptr);
  irr::video::IImage* hot = pictureAt(400);
  save(_driver, hot, "flame_400ms");
  const unsigned fire = firePixels(hot);
  hot->drop();
  irr::video::IImage* cool = pictureAt(1700);
  const unsigned fireLater = firePixels(cool);
  cool->drop();
  EXPECT_GT(fire, 1000u);
  EXPECT_LT(fireLater, fire / 4);
}

TEST_F(ParticleExplosionPictureTest, SmokeDarkensTheSkyAfterTheFire) {
  createParticleManager(_device);
  ASSERT_NE(placeExplosion({SMOKE}), nullptr);
  irr::video::IImage* young = pictureAt(100);
  const unsigned darkYoung = darkerPixels(young);
  young->drop();
  irr::video::IImage* grown = pictureAt(1400);
  save(_driver, grown, "smoke_1400ms");
  const unsigned dark = darkerPixels(grown);
  grown->drop();
  EXPECT_GT(dark, 1000u);
  EXPECT_LT(darkYoung, dark / 4) << "smoke fades in";
}

TEST_F(ParticleExplosionPictureTest, SparksFlyFarOut) {
  createParticleManager(_device);
  ASSERT_NE(placeExplosion({SPARK1, SPARK2}), nullptr);
  const irr::core::position2di centre = screenOf(irr::core::vector3df(0, 0, 0));
  irr::video::IImage* start = pictureAt(16);
  // Threshold 8 instead of 24, because sparks are thin and faint. At 16 ms nothing may have left
  // the 70-pixel circle yet, which shows that the later pixels travelled there.
  const unsigned outStart = changedOutside(start, centre, 70, 8);
  start->drop();
  irr::video::IImage* flying = pictureAt(400);
  save(_driver, flying, "sparks_400ms");
  const unsigned out = changedOutside(flying, centre, 70, 8);
  flying->drop();
  EXPECT_EQ(outStart, 0u);
  EXPECT_GT(out, 60u);
}

TEST_F(ParticleExplosionPictureTest, ShockWaveIsAFlatRing) {
  createParticleManager(_device);
  ASSERT_NE(placeExplosion({WAVE}), nullptr);
  irr::video::IImage* wave = pictureAt(400);
  save(_driver, wave, "wave_400ms");
  // At half its life the wave is 2 wide (8 after the scale): look for its band along each radius.
  auto litAlong = [&](float angle, bool flat) {
    int strongest = 0;
    // Walks outwards from 1 to 4 world units. With the texture made here the band peaks at 0.85 *
    // 4 = 3.4, well inside that range.
    for (float r = 1.0f; r <= 4.0f; r += 0.05f) {
      const float a = r * std::cos(angle), b = r * std::sin(angle);
      const irr::core::position2di at = screenOf(flat ? irr::core::vector3df(a, 0, b) : irr::core::vector3df(a, b, 0));
      if (at.X >= 0 && at.Y >= 0 && at.X < 640 && at.Y < 480)
        strongest = std::max(strongest, difference(wave->getPixel(at.X, at.Y)));
    }
    return strongest > 6;
  };
  // Sixteen directions, pi / 8 apart, cover the full circle, and each must meet the band, so a gap
  // in the ring fails the test.
  unsigned litOnRing = 0;
  for (int k = 0; k < 16; ++k)
    litOnRing += litAlong(k * 3.14159265f / 8.0f, true);
  // Seen from above at a slant, a flat ring is an ellipse much wider than high.
  irr::core::rect<int> box(640, 480, 0, 0);
  // The box starts inside out, so the first lit pixel sets all four sides. If nothing is lit it
  // stays inverted, and the isValid check below stops the test.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (difference(wave->getPixel(x, y)) > 6) {
        box.UpperLeftCorner.X = std::min(box.UpperLeftCorner.X, x);
        box.UpperLeftCorner.Y = std::min(box.UpperLeftCorner.Y, y);
        box.LowerRightCorner.X = std::max(box.LowerRightCorner.X, x);
        box.LowerRightCorner.Y = std::max(box.LowerRightCorner.Y, y);
      }
  const irr::core::position2di centre = screenOf(irr::core::vector3df(0, 0, 0));
  EXPECT_LE(difference(wave->getPixel(centre.X, centre.Y)), 2) << "the middle of the ring stays clear";
  wave->drop();
  EXPECT_EQ(litOnRing, 16u);
  ASSERT_TRUE(box.isValid());
  EXPECT_GT(box.getWidth(), 2 * box.getHeight()) << "the ring lies flat";
}
