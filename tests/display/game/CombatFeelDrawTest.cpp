// How the fight feels, drawn on OpenGL from the level's camera: an enemy hit shows white and
// throws bright sparks, the craft's hit glows red along the edges of the screen and leaves
// its middle alone, a missile's trail shows behind it. The pictures are left in the pictures
// folder (ivromel-pictures/feel) for a look.
#include "game/feel/CCombatFeel.h"
#include "support/DeviceFixtures.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <IAnimatedMeshSceneNode.h>
#include <ICameraSceneNode.h>
#include <ISceneCollisionManager.h>

#include <string>

using namespace irr;

namespace {

const core::vector3df CameraAt(0, 20, -50), LookAt(0, 0, 60);

class CombatFeelDrawTest : public test::GLDeviceTest {
protected:
  void SetUp() override {
    GLDeviceTest::SetUp();
    if (!_device)
      return;
    scene::ICameraSceneNode* camera = _smgr->addCameraSceneNode(nullptr, CameraAt, LookAt);
    camera->setFOV(1.0f);
    // The scene animates on the device's clock as it draws: the test's own time.
    _device->getTimer()->stop();
  }

  //! Draws one frame with the scene animated to timeMs, the feel's overlay on top.
  video::IImage* frame(u32 timeMs, const CCombatFeel* feel = nullptr) {
    _device->run();
    _device->getTimer()->setTime(timeMs);
    _driver->beginScene(true, true, video::SColor(255, 60, 70, 90));
    _smgr->drawAll();
    if (feel)
      feel->draw(_driver);
    video::IImage* picture = test::readBackBuffer(_driver);
    _driver->endScene();
    return picture;
  }

  void save(video::IImage* picture, const std::string& name) {
    _driver->writeImageToFile(picture, (test::pictureFolder("feel") / name).string().c_str());
  }

  //! The screen point of a point of the scene.
  core::position2di onScreen(const core::vector3df& at) const {
    return _smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(at);
  }
};

u32 changed(video::IImage* a, video::IImage* b, const core::recti& area, u32 threshold = 60) {
  u32 n = 0;
  for (s32 y = area.UpperLeftCorner.Y; y < area.LowerRightCorner.Y; ++y)
    for (s32 x = area.UpperLeftCorner.X; x < area.LowerRightCorner.X; ++x) {
      const video::SColor p = a->getPixel(x, y), q = b->getPixel(x, y);
      const u32 d = static_cast<u32>(std::abs(static_cast<int>(p.getRed()) - static_cast<int>(q.getRed())) +
                                     std::abs(static_cast<int>(p.getGreen()) - static_cast<int>(q.getGreen())) +
                                     std::abs(static_cast<int>(p.getBlue()) - static_cast<int>(q.getBlue())));
      n += d > threshold;
    }
  return n;
}

TEST_F(CombatFeelDrawTest, AHitEnemyShowsWhiteAndThrowsSparks) {
  scene::IAnimatedMesh* mesh = _smgr->getMesh("models/turret.b3d");
  ASSERT_NE(mesh, nullptr);
  const core::vector3df at(0, 0, 10);
  scene::IAnimatedMeshSceneNode* turret = _smgr->addAnimatedMeshSceneNode(mesh, nullptr, -1, at, {0, 180, 0});
  CCombatFeel feel(_device, _smgr);
  video::IImage* plain = frame(1000);
  save(plain, "enemy-plain.png");

  feel.onEnemyHit(turret, at + core::vector3df(0, 0, -3));
  frame(1000)->drop();
  frame(1030)->drop();
  video::IImage* hit = frame(1060);
  save(hit, "enemy-hit.png");
  // Where the turret shows, it shows white now.
  const core::dimension2du size = plain->getDimension();
  u32 turretPixels = 0, white = 0, whiteBefore = 0;
  for (u32 y = 0; y < size.Height; ++y)
    for (u32 x = 0; x < size.Width; ++x) {
      const video::SColor p = plain->getPixel(x, y);
      if (p.getRed() == 60 && p.getGreen() == 70 && p.getBlue() == 90)
        continue; // the background
      ++turretPixels;
      const video::SColor q = hit->getPixel(x, y);
      white += q.getRed() > 235 && q.getGreen() > 235 && q.getBlue() > 235;
      whiteBefore += p.getRed() > 235 && p.getGreen() > 235 && p.getBlue() > 235;
    }
  ASSERT_GT(turretPixels, 600u);
  EXPECT_GT(white, turretPixels * 8 / 10) << "of " << turretPixels;
  EXPECT_LT(whiteBefore, turretPixels / 10);

  // Beyond the turret's own outline the sparks light the frame round the point of the hit.
  const core::position2di centre = onScreen(at);
  const core::recti around(centre - core::position2di(150, 120), centre + core::position2di(150, 120));
  EXPECT_GT(changed(plain, hit, around), turretPixels + 100) << "sparks round the hit";

  feel.update(CWhiteFlash::DurationMs);
  video::IImage* after = frame(1500);
  save(after, "enemy-after.png");
  EXPECT_LT(changed(plain, after, core::recti(0, 0, size.Width, size.Height), 30), 20u) << "as it was";
  for (video::IImage* image : {plain, hit, after})
    image->drop();
}

TEST_F(CombatFeelDrawTest, TheCraftsHitGlowsRedAtTheEdgesAndLeavesTheMiddle) {
  CCombatFeel feel(_device, _smgr);
  video::IImage* plain = frame(1000, &feel);
  feel.onPlayerHit(20, nullptr);
  feel.update(40);
  video::IImage* hit = frame(1040, &feel);
  save(hit, "player-hit.png");
  const core::dimension2du size = hit->getDimension();
  for (const core::position2di& edge : {core::position2di(2, 300), core::position2di(797, 300),
                                        core::position2di(400, 2), core::position2di(400, 597)}) {
    const video::SColor p = hit->getPixel(edge.X, edge.Y);
    EXPECT_GT(p.getRed(), 150u) << edge.X << ", " << edge.Y;
    EXPECT_LT(p.getGreen(), 60u) << edge.X << ", " << edge.Y;
  }
  const core::recti middle(200, 150, 600, 450);
  EXPECT_EQ(changed(plain, hit, middle, 3), 0u) << "the middle of the screen stays clear";
  feel.update(CHitFlash::DurationMs);
  video::IImage* gone = frame(1400, &feel);
  EXPECT_EQ(changed(plain, gone, core::recti(0, 0, size.Width, size.Height), 3), 0u);
  for (video::IImage* image : {plain, hit, gone})
    image->drop();
}

TEST_F(CombatFeelDrawTest, AMissileLeavesATrailOfSmokeBehindIt) {
  scene::IAnimatedMesh* mesh = _smgr->getMesh("models/missile.b3d");
  ASSERT_NE(mesh, nullptr);
  scene::IAnimatedMeshSceneNode* missile = _smgr->addAnimatedMeshSceneNode(mesh);
  CCombatFeel feel(_device, _smgr);
  SPK::IRR::IRRSystem* trail = feel.onMissileLaunched(missile);
  ASSERT_NE(trail, nullptr);
  // Across the view from left to right, 30 units a second.
  video::IImage* shot = nullptr;
  for (u32 t = 0; t <= 800; t += 20) {
    missile->setPosition({-12 + 0.03f * static_cast<f32>(t), 0, 20});
    missile->setRotation({0, 90, 0});
    missile->updateAbsolutePosition();
    if (shot)
      shot->drop();
    shot = frame(1000 + t);
  }
  save(shot, "missile-trail.png");
  trail->setVisible(false);
  video::IImage* none = frame(1800);
  // The smoke lies behind (left of) the missile, along its way.
  const core::position2di head = onScreen(missile->getPosition()), start = onScreen({-12, 0, 20});
  const core::recti behind(start.X, head.Y - 25, head.X - 10, head.Y + 25);
  ASSERT_LT(start.X, head.X);
  EXPECT_GT(changed(none, shot, behind, 20), 1500u) << "smoke along the missile's way";
  const core::recti ahead(head.X + 30, head.Y - 25, head.X + 200, head.Y + 25);
  EXPECT_EQ(changed(none, shot, ahead, 20), 0u) << "none ahead of it";
  for (video::IImage* image : {shot, none})
    image->drop();
}

} // namespace
