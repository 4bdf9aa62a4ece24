// The moving enemies, the boss and the pickups as the level's camera sees them over the day sea:
// each covers enough of the screen at play distance to be told apart, stands out from the sea,
// and the distant versions look like the full ones from far away. The pictures are left in
// the pictures folder (ivromel-pictures/assets) for a look.
#include "Pictures.h"
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <IAnimatedMeshSceneNode.h>
#include <ICameraSceneNode.h>
#include <IMeshManipulator.h>
#include <IMeshSceneNode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace irr;

namespace {

// The level's camera over the jet: 20 up and 50 behind the craft, looking at a point 60 ahead
// of it, one radian across (CLevelState). The craft sits at the origin.
const core::vector3df CameraAt(0, 20, -50), LookAt(0, 0, 60);
const f32 FieldOfView = 1.0f;
const f32 SeaLevel = -15.0f;

class EnemyPicturesTest : public test::GLDeviceTest {
protected:
  void SetUp() override {
    GLDeviceTest::SetUp();
    if (!_device)
      return;
    _camera = _smgr->addCameraSceneNode(nullptr, CameraAt, LookAt);
    _camera->setFOV(FieldOfView);
    _camera->setFarValue(3000);
    const std::string folder = "images/skies/day/irrlicht2_";
    auto face = [&](const char* name) { return _driver->getTexture((folder + name + ".jpg").c_str()); };
    _smgr->addSkyBoxSceneNode(face("up"), face("dn"), face("lf"), face("rt"), face("ft"), face("bk"));
    scene::IAnimatedMesh* plane = _smgr->addHillPlaneMesh("sea", {64, 64}, {40, 40}, nullptr, 0, {0, 0}, {40, 40});
    scene::IMeshSceneNode* sea = _smgr->addMeshSceneNode(plane->getMesh(0), nullptr, -1, {0, SeaLevel, 0});
    sea->setMaterialTexture(0, _driver->getTexture("images/sea.png"));
    sea->setMaterialFlag(video::EMF_LIGHTING, false);
  }

  scene::IAnimatedMeshSceneNode* add(const std::string& path, const core::vector3df& position = {},
                                     const core::vector3df& rotation = {}) {
    scene::IAnimatedMesh* mesh = _smgr->getMesh(path.c_str());
    return mesh ? _smgr->addAnimatedMeshSceneNode(mesh, nullptr, -1, position, rotation) : nullptr;
  }

  //! One frame from the level's camera, or from the one given.
  video::IImage* render(const core::vector3df& from = CameraAt, const core::vector3df& to = LookAt) {
    _camera->setPosition(from);
    _camera->setTarget(to);
    _camera->updateAbsolutePosition();
    _device->run();
    _driver->beginScene(true, true, video::SColor(255, 255, 0, 255));
    _smgr->drawAll();
    video::IImage* picture = test::readBackBuffer(_driver);
    _driver->endScene();
    return picture;
  }

  //! The pixels that change when the node is shown, and how far from the background they are
  //! on average (0 to 765).
  void footprint(scene::ISceneNode* node, const std::string& picture, u32& pixels, f32& contrast,
                 const core::vector3df& from = CameraAt, const core::vector3df& to = LookAt) {
    node->setVisible(false);
    video::IImage* without = render(from, to);
    node->setVisible(true);
    video::IImage* with = render(from, to);
    _driver->writeImageToFile(with, assets::picturePath(picture).c_str());
    pixels = 0;
    f32 sum = 0;
    const core::dimension2du size = with->getDimension();
    for (u32 y = 0; y < size.Height; ++y)
      for (u32 x = 0; x < size.Width; ++x) {
        const u32 d = assets::colourDistance(without->getPixel(x, y), with->getPixel(x, y));
        if (d > 40) {
          ++pixels;
          sum += static_cast<f32>(d);
        }
      }
    contrast = pixels ? sum / static_cast<f32>(pixels) : 0;
    without->drop();
    with->drop();
  }

  scene::ICameraSceneNode* _camera = nullptr;
};

TEST_F(EnemyPicturesTest, EachModelShowsAtPlayDistanceAndItsDistantVersionLooksTheSameFarAway) {
  struct SCase {
    const char* Name;
    core::vector3df Rotation;
    f32 TurretShare; //!< of the pixels a turret covers at the same place, at least
    bool HasDistant;
  };
  // Measured against the turret, which reads well in the levels: the flat fighter and the boss's gun
  // about half its size or more, the gunboat bigger, the drone and the pickups smaller, the boss hull many
  // times as big.
  const SCase cases[] = {
      {"turret", {0, 180, 0}, 1.0f, true},          {"fighter", {0, 180, 0}, 0.45f, true},
      {"gunboat", {0, 160, 0}, 1.1f, true},         {"drone", {0, 30, 0}, 0.4f, true},
      {"boss_hull", {0, 180, 0}, 8.0f, true},       {"boss_gun", {0, 180, 0}, 0.5f, true},
      {"pickup_weapon", {0, 30, 0}, 0.25f, false},  {"pickup_repair", {0, 30, 0}, 0.25f, false},
      {"pickup_missile", {0, 30, 0}, 0.25f, false},
  };
  // Where the player meets them: 40 ahead of the craft; the distant meshes stand in from 150.
  const core::vector3df near(0, 0, 40), far(0, 0, 150);
  u32 turretPixels = 0;
  for (const SCase& c : cases) {
    scene::IAnimatedMeshSceneNode* node = add(std::string("models/") + c.Name + ".b3d", near, c.Rotation);
    ASSERT_NE(node, nullptr) << c.Name;
    u32 pixels;
    f32 contrast;
    footprint(node, std::string("enemy-") + c.Name + ".png", pixels, contrast);
    if (turretPixels == 0)
      turretPixels = pixels;
    std::printf("%-15s 40 ahead: %6u pixels (%4.2f of a turret), contrast %5.1f\n", c.Name, pixels,
                static_cast<f32>(pixels) / static_cast<f32>(turretPixels), contrast);
    EXPECT_GE(static_cast<f32>(pixels), c.TurretShare * static_cast<f32>(turretPixels)) << c.Name;
    EXPECT_GT(contrast, 120.0f) << c.Name << ": too close to the sea or the sky";

    // Close up, for a look at the shape.
    u32 closePixels;
    f32 closeContrast;
    node->setPosition({});
    const f32 closeness = c.Name == std::string("boss_hull") ? 0.7f : 0.22f;
    footprint(node, std::string("enemy-") + c.Name + "-close.png", closePixels, closeContrast, CameraAt * closeness,
              {});
    if (c.HasDistant) {
      // From 150 ahead the distant mesh covers about the same pixels as the full one.
      u32 fullFar, distantFar;
      f32 ignored;
      node->setPosition(far);
      footprint(node, std::string("enemy-") + c.Name + "-at150.png", fullFar, ignored);
      scene::IAnimatedMeshSceneNode* distant = add(std::string("models/") + c.Name + "_far.b3d", far, c.Rotation);
      ASSERT_NE(distant, nullptr) << c.Name;
      node->setVisible(false);
      footprint(distant, std::string("enemy-") + c.Name + "_far-at150.png", distantFar, ignored);
      std::printf("%-15s 150 ahead: %u pixels, distant version %u\n", c.Name, fullFar, distantFar);
      EXPECT_NEAR(static_cast<f32>(distantFar), static_cast<f32>(fullFar), 0.2f * static_cast<f32>(fullFar) + 4)
          << c.Name;
      distant->remove();
    }
    node->remove();
  }
}

TEST_F(EnemyPicturesTest, BossWithItsGunsAndAWaveOfEveryKind) {
  // The boss ahead, a gun on each of its pads, and around it one of each enemy and pickup.
  std::vector<scene::ISceneNode*> nodes;
  // The guns' bases (y = -1 in their meshes) stand on the pads (deck height 1.6); the hull
  // turned to face the player takes its pads to the other side.
  const core::vector3df boss(0, 0, 80);
  nodes.push_back(add("models/boss_hull.b3d", boss, {0, 180, 0}));
  for (f32 x : {-6.5f, 6.5f})
    nodes.push_back(add("models/boss_gun.b3d", boss + core::vector3df(-x, 1.6f + 1.0f, -1.5f), {0, 180, 0}));
  nodes.push_back(add("models/fighter.b3d", {-14, 0, 40}, {0, 200, 0}));
  nodes.push_back(add("models/gunboat.b3d", {14, 0, 45}, {0, 160, 0}));
  nodes.push_back(add("models/drone.b3d", {-7, 0, 20}, {0, 20, 0}));
  nodes.push_back(add("models/pickup_weapon.b3d", {3, 0, 15}, {0, 30, 0}));
  nodes.push_back(add("models/pickup_repair.b3d", {8, 0, 17}, {0, 30, 0}));
  nodes.push_back(add("models/pickup_missile.b3d", {13, 0, 19}, {0, 30, 0}));
  for (scene::ISceneNode* node : nodes)
    ASSERT_NE(node, nullptr);
  video::IImage* all = render();
  _driver->writeImageToFile(all, assets::picturePath("enemies-wave.png").c_str());
  // None hides another.
  for (size_t i = 0; i < nodes.size(); ++i) {
    nodes[i]->setVisible(false);
    video::IImage* without = render();
    u32 changed = 0;
    const core::dimension2du size = all->getDimension();
    for (u32 y = 0; y < size.Height; ++y)
      for (u32 x = 0; x < size.Width; ++x)
        changed += assets::colourDistance(without->getPixel(x, y), all->getPixel(x, y)) > 40;
    EXPECT_GE(changed, 60u) << "node " << i;
    without->drop();
    nodes[i]->setVisible(true);
  }
  all->drop();
}

} // namespace
