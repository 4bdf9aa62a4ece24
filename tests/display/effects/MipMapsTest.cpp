/*
 * Checks box-filtered mip-maps by reading texture levels back and comparing exact pixel values.
 * The tests make small textures in memory through the fixture, run the builder or the keeper on
 * them, then lock the levels they want to see. Expected values come from halving across first and
 * then down, each average being (a + b + 1) / 2. Refused textures and the driver's mip-map
 * creation flag are covered as well.
 */
#include "effects/MipMaps.h"

#include "support/DeviceFixtures.h"

#include <EDriverFeatures.h>
#include <gtest/gtest.h>
#include <ITexture.h>

#include <vector>

using namespace irr;

namespace {

class BoxMipMapsTest : public test::GLDeviceTest {
protected:
  void SetUp() override {
    test::GLDeviceTest::SetUp();
    // As the engine's start-up leaves it: the library makes the mip-maps on the CPU.
    _driver->disableFeature(video::EVDF_MIP_MAP_AUTO_UPDATE, true);
  }

  // Repeats pixels over the image in row order, so two colours on an even width give alternating
  // columns. The image is dropped here, while the driver owns the returned texture, so callers
  // must not drop it.
  video::ITexture* texture(const char* name, u32 width, u32 height, const std::vector<u32>& pixels) {
    video::IImage* image = _driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(width, height));
    u32* out = static_cast<u32*>(image->lock());
    for (u32 i = 0; i < width * height; ++i)
      out[i] = pixels[i % pixels.size()];
    image->unlock();
    video::ITexture* made = _driver->addTexture(name, image);
    image->drop();
    return made;
  }

  static std::vector<u32> level(video::ITexture* texture, u32 index) {
    const core::dimension2du size = texture->getSize();
    // A side never shrinks below one pixel: for 4 x 2 at index 2 the height 2 >> 2 is 0 and is
    // raised to 1.
    const u32 width = std::max(1u, size.Width >> index), height = std::max(1u, size.Height >> index);
    const u32* pixels = static_cast<const u32*>(texture->lock(video::ETLM_READ_ONLY, index));
    std::vector<u32> out(pixels, pixels + width * height);
    texture->unlock();
    return out;
  }

  //! Draws the texture, which leaves it bound in the driver.
  void draw(video::ITexture* texture) {
    _driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    _driver->draw2DImage(texture, core::position2di(0, 0));
    _driver->endScene();
  }
};

TEST_F(BoxMipMapsTest, LevelsAverageTwoByTwoAcrossThenDownRoundedUp) {
  // Rows of four: the first two columns hold alpha 0 and 255, the others 1 and 2.
  video::ITexture* made = texture("box 4x2", 4, 2, {0x00000000, 0xFF000000, 0x01102030, 0x02000000});
  EXPECT_EQ(level(made, 2), std::vector<u32>{0x00000000}) << "the library's own 1 x 1 level is one picked pixel";

  // Rounding up twice is not the same as one average of four: 1, 0 above 0, 0 gives 1 across and 1
  // down, where a single rounded average gives 0.
  ASSERT_TRUE(buildBoxMipMaps(made));
  // Level 1 (2 x 1): (0 + 255 + 1) / 2 = 128 twice, then (128 + 128 + 1) / 2 = 128;
  // (1 + 2 + 1) / 2 = 2 and 0x10 + 0 rounds to 8 across, 8 down.
  EXPECT_EQ(level(made, 1), (std::vector<u32>{0x80000000, 0x02081018}));
  // Level 2 (1 x 1): (128 + 2 + 1) / 2 = 65 across (and 4, 8, 12), no second row.
  EXPECT_EQ(level(made, 2), std::vector<u32>{0x4104080C});
}

TEST_F(BoxMipMapsTest, LeavesTheBoundTextureAlone) {
  video::ITexture* bound = texture("bound", 8, 8, {0xFFFF0000});
  video::ITexture* rebuilt = texture("rebuilt", 8, 8, {0xFF00FF00, 0xFF0000FF});
  draw(bound);
  const std::vector<u32> before = level(bound, 1);
  ASSERT_TRUE(buildBoxMipMaps(rebuilt));
  EXPECT_EQ(level(bound, 1), before);
  // Green and blue alternate, so level 1 already holds (255 + 0 + 1) / 2 = 128 in both channels,
  // and alpha stays (255 + 255 + 1) / 2 = 255.
  EXPECT_EQ(level(rebuilt, 3), std::vector<u32>{0xFF008080});
}

TEST_F(BoxMipMapsTest, SkipsTexturesWithoutMipMapsAndRenderTargets) {
  _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
  EXPECT_FALSE(buildBoxMipMaps(texture("flat", 4, 4, {0xFFFFFFFF})));
  // Switched back on so that the render target is not refused merely because of this flag.
  _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, true);
  EXPECT_FALSE(buildBoxMipMaps(_driver->addRenderTargetTexture(core::dimension2du(16, 16), "target")));
  EXPECT_FALSE(buildBoxMipMaps(nullptr));
}

TEST_F(BoxMipMapsTest, MagnifiedTexturesLoadWithoutMipMaps) {
  video::ITexture* face = loadWithoutMipMaps(_driver, "images/irrSkyBox/irrlicht2_up.jpg");
  ASSERT_NE(face, nullptr);
  EXPECT_FALSE(face->hasMipMaps());
  EXPECT_TRUE(_driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS)) << "the driver's setting is kept";
  EXPECT_TRUE(_driver->getTexture("images/explosion/point.bmp")->hasMipMaps());
}

TEST_F(BoxMipMapsTest, KeeperRebuildsEachTextureOnce) {
  CMipMapKeeper keeper;
  video::ITexture* first = texture("first", 2, 2, {0xFF000000, 0x00000000});
  keeper.update(_driver);
  EXPECT_EQ(level(first, 1), std::vector<u32>{0x80000000});

  // Written by hand afterwards: a later update that only finds a new texture leaves it.
  u32* pixels = static_cast<u32*>(first->lock(video::ETLM_WRITE_ONLY, 1));
  ASSERT_NE(pixels, nullptr);
  pixels[0] = 0x12345678;
  first->unlock();
  // A single row is halved across only: (255 + 1 + 1) / 2 = 128, which is alpha 0x80.
  video::ITexture* second = texture("second", 2, 1, {0xFF000000, 0x01000000});
  keeper.update(_driver);
  EXPECT_EQ(level(first, 1), std::vector<u32>{0x12345678});
  EXPECT_EQ(level(second, 1), std::vector<u32>{0x80000000});
}

} // namespace
