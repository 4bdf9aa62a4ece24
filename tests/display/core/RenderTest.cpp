/*
 * Draws a state's scene into a texture on a GL device and checks the picture that the state leaves
 * in Test.png. Each test works in a scratch folder, builds a state holding one black cube, hands
 * it a texture and then reads the file back through the same driver. One texture is a proper
 * render target; the other comes from a second device, so the error path is taken too.
 */
#include "corvane/logging/ELogLevel.h"
#include "support/EngineFixtures.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>

#include <cstdio>
#include <filesystem>

using test::CJournalState;

namespace {

class StateRenderTest : public test::GLDeviceTest {
protected:
  void SetUp() override {
    test::GLDeviceTest::SetUp();
    test::fillNameTables();
  }

  //! A loaded state whose scene is one unlit, hence black, cube in front of the camera.
  void loadCubeState(CJournalState& state) {
    ASSERT_TRUE(state.load(_smgr->createNewSceneManager(false)));
    irr::scene::ISceneManager* scene = state.getSceneManager();
    scene->addCubeSceneNode(10.0f);
    scene->addCameraSceneNode(nullptr, irr::core::vector3df(0, 0, -20), irr::core::vector3df(0, 0, 0));
  }
};

TEST_F(StateRenderTest, RenderToTextureClearsToWhiteDrawsTheSceneAndWritesTestPng) {
  test::CScratchFolder folder;
  CJournalState state("Menu", nullptr);
  loadCubeState(state);
  irr::video::ITexture* target = _driver->addRenderTargetTexture({256, 256}, "Menu", irr::video::ECF_UNKNOWN);
  ASSERT_NE(target, nullptr);

  state.renderToTexture(target);

  EXPECT_TRUE(texts(cvn::Error).empty());
  irr::video::IImage* image = _driver->createImageFromFile("Test.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getDimension(), irr::core::dimension2du(256, 256));
  // The cube is 10 wide and its near face is 15 units from the eye, so it covers the centre of the
  // picture and leaves this corner to the clear colour.
  const irr::video::SColor corner = image->getPixel(2, 2);
  EXPECT_EQ(corner.getRed(), 255u);
  EXPECT_EQ(corner.getGreen(), 255u);
  EXPECT_EQ(corner.getBlue(), 255u);
  const irr::video::SColor centre = image->getPixel(128, 128);
  EXPECT_LT(centre.getRed(), 64u);
  EXPECT_LT(centre.getGreen(), 64u);
  EXPECT_LT(centre.getBlue(), 64u);
  image->drop();
}

TEST_F(StateRenderTest, TargetTheDriverRefusesIsReportedAndTheTextureStillWritten) {
  test::CScratchFolder folder;
  CJournalState state("Menu", nullptr);
  loadCubeState(state);
  // The driver only renders into textures of its own kind.
  irr::IrrlichtDevice* other = test::createQuietDevice(irr::video::EDT_BURNINGSVIDEO, {64, 64});
  ASSERT_NE(other, nullptr);
  irr::video::ITexture* foreign = other->getVideoDriver()->addTexture({64, 32}, "foreign", irr::video::ECF_A8R8G8B8);
  ASSERT_NE(foreign, nullptr);

  state.renderToTexture(foreign);

  EXPECT_THAT(texts(cvn::Error), ::testing::Contains("Could not set rtt"));
  irr::video::IImage* image = _driver->createImageFromFile("Test.png");
  ASSERT_NE(image, nullptr);
  // 64 by 32 is the foreign texture's own size, which shows that this file came from the refused
  // texture.
  EXPECT_EQ(image->getDimension(), irr::core::dimension2du(64, 32));
  image->drop();
  // Irrlicht wants run() called once after closeDevice(), so that the pending close is handled
  // before drop() gives the device back.
  other->closeDevice();
  other->run();
  other->drop();
}

} // namespace
