#include "support/EngineFixtures.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>

using test::CJournalState;

namespace {

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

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
  std::remove("Test.png");
  CJournalState state("Menu", nullptr);
  loadCubeState(state);
  irr::video::ITexture* target = _driver->addRenderTargetTexture({256, 256}, "Menu", irr::video::ECF_UNKNOWN);
  ASSERT_NE(target, nullptr);

  state.renderToTexture(target);

  EXPECT_TRUE(texts(cvn::Error).empty());
  irr::video::IImage* image = _driver->createImageFromFile("Test.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getDimension(), irr::core::dimension2du(256, 256));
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
  std::remove("Test.png");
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
  EXPECT_EQ(image->getDimension(), irr::core::dimension2du(64, 32));
  image->drop();
  other->closeDevice();
  other->run();
  other->drop();
}

class ScreenshotTest : public test::GLDeviceTest {
protected:
  void SetUp() override {
    test::GLDeviceTest::SetUp();
    test::fillNameTables();
    _engine = &CGameEngine::getInstance();
    _device->grab();
    _engine->useDevice(_device);
    _folder = std::filesystem::temp_directory_path() / ("ivromel-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(_folder);
  }

  void TearDown() override {
    std::filesystem::remove_all(_folder);
    test::GLDeviceTest::TearDown();
  }

  void frame(int screenshots) {
    _driver->beginScene(true, true, irr::video::SColor(255, 40, 80, 120));
    _driver->endScene();
    for (int i = 0; i < screenshots; ++i)
      _engine->takeScreenshot((_folder / "screenshot").wstring());
  }

  CGameEngine* _engine = nullptr;
  std::filesystem::path _folder;
};

TEST_F(ScreenshotTest, FilesAreNumberedFromOneAcrossFrames) {
  frame(1);
  frame(2);
  for (int n = 1; n <= 3; ++n) {
    const std::string name = (_folder / ("screenshot" + std::to_string(n) + ".jpg")).string();
    ASSERT_TRUE(fileExists(name)) << name;
    irr::video::IImage* image = _driver->createImageFromFile(name.c_str());
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(image->getDimension(), irr::core::dimension2du(800, 600));
    image->drop();
  }
  EXPECT_FALSE(fileExists((_folder / "screenshot0.jpg").string()));
  EXPECT_FALSE(fileExists((_folder / "screenshot4.jpg").string()));
}

} // namespace
