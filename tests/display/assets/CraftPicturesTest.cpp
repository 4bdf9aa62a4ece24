// Pictures of the craft in its three modes, from the level's camera for each mode.
#include "Pictures.h"
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <IAnimatedMeshSceneNode.h>
#include <ICameraSceneNode.h>

#include <cstdio>
#include <set>

using namespace irr;

namespace {

// Poses the craft mesh at one frame per mode, draws it unlit over a flat background and judges the
// picture read back from the driver. Each picture goes through assets::silhouette for its size and
// bounding box, then through a pixel count for its colours. The width to height ratios are kept
// across the loop, because the last checks compare the modes with one another.
class CraftPicturesTest : public test::GLDeviceTest {};

TEST_F(CraftPicturesTest, ModesReadAsJetWalkerAndRobotFromTheChaseCamera) {
  scene::IAnimatedMesh* mesh = _smgr->getMesh("models/animated/yf19.b3d");
  ASSERT_NE(mesh, nullptr);
  scene::IAnimatedMeshSceneNode* node = _smgr->addAnimatedMeshSceneNode(mesh);
  node->getMaterial(0).Lighting = false;
  // Speed 0 keeps the node on the frame set in the loop; otherwise running time could move the
  // pose before it is drawn.
  node->setAnimationSpeed(0);
  scene::ICameraSceneNode* camera = _smgr->addCameraSceneNode();

  struct SMode {
    s32 Frame;
    core::vector3df Camera; // the mode's camera offset; the camera looks at the origin
  };
  const SMode modes[] = {{3, {0, 20, -50}}, {12, {0, 10, -30}}, {18, {0, 20, -20}}};
  const video::SColor background(255, 40, 48, 64);
  f32 aspect[3] = {};
  for (int m = 0; m < 3; ++m) {
    node->setCurrentFrame(static_cast<f32>(modes[m].Frame));
    camera->setPosition(modes[m].Camera);
    camera->setTarget({0, 0, 0});
    _device->run();
    _driver->beginScene(true, true, background);
    _smgr->drawAll();
    video::IImage* picture = test::readBackBuffer(_driver);
    _driver->endScene();
    char name[64];
    std::snprintf(name, sizeof name, "yf19-frame%02d.png", modes[m].Frame);
    _driver->writeImageToFile(picture, assets::picturePath(name).c_str());

    const assets::SSilhouette s = assets::silhouette(picture, background);
    EXPECT_GT(s.Pixels, 4000u) << name;
    aspect[m] = static_cast<f32>(s.Box.getWidth()) / static_cast<f32>(std::max(1, s.Box.getHeight()));
    // White body, blue accents, shading: the vertex colours come through without lighting.
    std::set<u32> colours;
    u32 blue = 0, white = 0;
    const core::dimension2du size = picture->getDimension();
    for (u32 y = 0; y < size.Height; ++y)
      for (u32 x = 0; x < size.Width; ++x) {
        const video::SColor c = picture->getPixel(x, y);
        // The same limit of 24 as in assets::silhouette, so the pixels counted here are the ones
        // in s.Pixels and the share of white is taken of the craft alone.
        if (assets::colourDistance(c, background) <= 24)
          continue;
        // Dropping alpha and the low four bits of each channel makes near shades count once: 0x47
        // and 0x4f both become 0x40.
        colours.insert(c.color & 0xf0f0f0);
        if (c.getBlue() > c.getRed() + 60)
          ++blue;
        if (c.getRed() > 170 && c.getGreen() > 170 && c.getBlue() > 170)
          ++white;
      }
    EXPECT_GT(colours.size(), 12u) << name;
    EXPECT_GT(blue, 30u) << name;
    EXPECT_GT(white, s.Pixels / 4) << name;
    // The craft stands at the origin, which the camera centres.
    EXPECT_TRUE(s.Box.isPointInside({400, 300})) << name;
    picture->drop();
  }
  EXPECT_GT(aspect[0], 1.4f) << "the jet is wide and flat";
  EXPECT_LT(aspect[2], 0.7f) << "the robot stands upright";
  EXPECT_LT(aspect[1], aspect[0]) << "the walker's legs hang down";
  EXPECT_GT(aspect[1], aspect[2]);
}

} // namespace
