// The skybox faces meet without seams, in both folders (the menu's and the level's).
#include "Pictures.h"
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <ICameraSceneNode.h>
#include <ITexture.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace irr;

namespace {

class SkyboxTest : public test::GLDeviceTest {
protected:
  video::ITexture* face(const std::string& folder, const char* name) {
    return _driver->getTexture((folder + "irrlicht2_" + name + ".jpg").c_str());
  }

  //! The largest colour step between neighbouring pixels of a view towards the direction.
  u32 largestStep(const core::vector3df& direction, const std::string& picture) {
    _camera->setPosition({0, 0, 0});
    _camera->setTarget(direction * 10.0f);
    _device->run();
    _driver->beginScene(true, true, video::SColor(255, 255, 0, 255));
    _smgr->drawAll();
    video::IImage* image = test::readBackBuffer(_driver);
    _driver->endScene();
    if (!picture.empty())
      _driver->writeImageToFile(image, assets::picturePath(picture).c_str());
    u32 worst = 0;
    const core::dimension2du size = image->getDimension();
    for (u32 y = 0; y + 1 < size.Height; ++y)
      for (u32 x = 0; x + 1 < size.Width; ++x) {
        const video::SColor c = image->getPixel(x, y);
        worst = std::max({worst, assets::colourDistance(c, image->getPixel(x + 1, y)),
                          assets::colourDistance(c, image->getPixel(x, y + 1))});
      }
    image->drop();
    return worst;
  }

  void SetUp() override {
    GLDeviceTest::SetUp();
    if (_device) {
      _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
      _camera = _smgr->addCameraSceneNode();
    }
  }

  scene::ICameraSceneNode* _camera = nullptr;
};

// Views into the eight corners of the box, where three faces meet, and along four edges.
const core::vector3df Views[] = {{1, 1, 1},   {-1, 1, 1},   {1, -1, 1},   {-1, -1, 1},   {1, 1, -1},    {-1, 1, -1},
                                 {1, -1, -1}, {-1, -1, -1}, {1, 0.1f, 1}, {-1, 0.1f, 1}, {1, 0.1f, -1}, {-1, 0.1f, -1}};
const u32 SeamlessStep = 30;

TEST_F(SkyboxTest, FacesMeetWithoutSeams) {
  for (const std::string folder : {"images/irrSkyBox/", "images/irrSkybox/"}) {
    scene::ISceneNode* sky = _smgr->addSkyBoxSceneNode(face(folder, "up"), face(folder, "dn"), face(folder, "lf"),
                                                       face(folder, "rt"), face(folder, "ft"), face(folder, "bk"));
    ASSERT_NE(sky, nullptr);
    for (size_t v = 0; v < std::size(Views); ++v) {
      char name[64];
      std::snprintf(name, sizeof name, "sky-%s-view%02zu.png", folder == "images/irrSkyBox/" ? "menu" : "level", v);
      EXPECT_LT(largestStep(Views[v], name), SeamlessStep) << folder << " view " << v;
    }
    sky->remove();
  }
}

TEST_F(SkyboxTest, MeasureSeesTheSeamsOfMisplacedFaces) {
  // Left and right swapped: the corners of the box now show the seams the measure must catch.
  const std::string folder = "images/irrSkyBox/";
  _smgr->addSkyBoxSceneNode(face(folder, "up"), face(folder, "dn"), face(folder, "rt"), face(folder, "lf"),
                            face(folder, "ft"), face(folder, "bk"));
  u32 worst = 0;
  for (const core::vector3df& view : Views)
    worst = std::max(worst, largestStep(view, ""));
  EXPECT_GT(worst, 2 * SeamlessStep) << worst;
}

} // namespace
