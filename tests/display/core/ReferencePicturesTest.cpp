// The engine's pictures against references kept in tests/display/reference:
// an explosion at three ages, the main menu and the level's skybox, all drawn
// on a device opened by the engine's own start-up (whose texture settings they
// depend on). IVROMEL_WRITE_REFERENCES=1 writes the current pictures as the new
// references instead of comparing.
#include "CGameEngine.h"
#include "effects/CParticleManager.h"
#include "particles/SPK.h"
#include "SEngineConfig.h"
#include "states/CMenuState.h"
#include "support/EngineFixtures.h"
#include "support/RenderChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const irr::video::SColor Background(255, 60, 80, 110);
//! Rasterisation may move an edge by a pixel, and texture filtering shift a
//! few levels; a changed effect or texture moves far more than this.
const test::SPictureTolerance Tolerance{/*MeanDifference*/ 1.0, /*PixelThreshold*/ 24, /*PixelsOver*/ 0.005};

std::string referencePath(const std::string& name) {
  return std::string(IVROMEL_SOURCE_DIR) + "/tests/display/reference/" + name + ".png";
}

bool writingReferences() { return std::getenv("IVROMEL_WRITE_REFERENCES") != nullptr; }

class ReferencePicturesTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    test::EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    _engine = &CGameEngine::getInstance();
    ASSERT_TRUE(_engine->init(SEngineConfig()));
    _driver = _engine->getVideoDriver();
    _timer = _engine->getDevice()->getTimer();
    // Animations (the menu's camera, the particles) follow this clock only.
    _timer->stop();
    _timer->setTime(10000);
  }

  void TearDown() override {
    SPK::ObjectRegistry::get().destroyAll();
    test::EngineLoggedTest::TearDown();
  }

  //! Compares picture with its reference (or writes it as the reference), and leaves a copy in /tmp for a look.
  void check(irr::video::IImage* picture, const std::string& name) {
    ASSERT_NE(picture, nullptr);
    test::savePicture(_driver, picture, ("/tmp/ivromel_reference_" + name + ".png").c_str());
    const std::string path = referencePath(name);
    if (writingReferences()) {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      EXPECT_TRUE(test::savePicture(_driver, picture, path.c_str()));
      picture->drop();
      return;
    }
    irr::video::IImage* reference = _driver->createImageFromFile(path.c_str());
    ASSERT_NE(reference, nullptr) << "no reference picture " << path;
    const test::SPictureDifference difference = test::comparePictures(picture, reference, Tolerance.PixelThreshold);
    EXPECT_TRUE(difference.within(Tolerance)) << name << ": " << difference.describe();
    std::printf("%s: %s\n", name.c_str(), difference.describe().c_str());
    reference->drop();
    picture->drop();
  }

  //! A scene of its own with a camera looking at the origin from (0, 7, -14).
  irr::scene::ISceneManager* newScene() {
    _scene = _engine->getSceneManager()->createNewSceneManager(false);
    _scene->addCameraSceneNode(nullptr, irr::core::vector3df(0, 7, -14), irr::core::vector3df(0, 0.5f, 0));
    return _scene;
  }

  //! Draws the scene once and reads the frame back.
  irr::video::IImage* picture(irr::scene::ISceneManager* scene) {
    _driver->beginScene(true, true, Background);
    scene->drawAll();
    irr::video::IImage* image = test::readBackBuffer(_driver);
    _driver->endScene();
    return image;
  }

  CGameEngine* _engine = nullptr;
  irr::video::IVideoDriver* _driver = nullptr;
  irr::ITimer* _timer = nullptr;
  irr::scene::ISceneManager* _scene = nullptr;
};

TEST_F(ReferencePicturesTest, ExplosionAtThreeAges) {
  irr::scene::ISceneManager* scene = newScene();
  SPK::IRR::IRRSystem* explosion = _engine->getParticleManager()->createExplosion(true);
  ASSERT_NE(explosion, nullptr);
  SPK::randomSeed = 20261222; // the manager seeds from the clock; the pictures must repeat
  explosion->setParent(scene->getRootSceneNode());
  explosion->setScale(irr::core::vector3df(4, 4, 4));

  irr::u32 age = 0;
  for (const irr::u32 moment : {100u, 500u, 2000u}) {
    // Frames of 16 ms, as the game draws them, up to the moment.
    while (age + 16 <= moment) {
      picture(scene)->drop();
      age += 16;
      _timer->setTime(_timer->getTime() + 16);
    }
    _timer->setTime(_timer->getTime() + (moment - age));
    age = moment;
    check(picture(scene), "explosion_" + std::to_string(moment) + "ms");
  }
  scene->drop();
}

TEST_F(ReferencePicturesTest, ToleranceStillSeesTheExplosionChange) {
  // The explosion 400 ms older is a different picture for the measure.
  irr::video::IImage* young = _driver->createImageFromFile(referencePath("explosion_100ms").c_str());
  irr::video::IImage* older = _driver->createImageFromFile(referencePath("explosion_500ms").c_str());
  ASSERT_NE(young, nullptr);
  ASSERT_NE(older, nullptr);
  EXPECT_FALSE(test::comparePictures(young, older, Tolerance.PixelThreshold).within(Tolerance));
  young->drop();
  older->drop();
}

TEST_F(ReferencePicturesTest, MainMenu) {
  CMenuState* menu = new CMenuState;
  _engine->pushState(menu);
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState(), menu);
  // The version text holds the build date.
  irr::gui::IGUIElement* version =
      _engine->getGUIEnvironment()->getRootGUIElement()->getElementFromId(CMenuState::VersionText, true);
  ASSERT_NE(version, nullptr);
  version->setVisible(false);
  _driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
  menu->draw();
  irr::video::IImage* image = test::readBackBuffer(_driver);
  _driver->endScene();
  check(image, "main_menu");
}

TEST_F(ReferencePicturesTest, LevelSkyboxFromTwoSides) {
  irr::scene::ISceneManager* scene = newScene();
  auto face = [this](const char* name) {
    return _driver->getTexture((std::string("images/irrSkybox/irrlicht2_") + name + ".jpg").c_str());
  };
  scene->addSkyBoxSceneNode(face("up"), face("dn"), face("lf"), face("rt"), face("ft"), face("bk"));
  check(picture(scene), "level_skybox_front");
  scene->getActiveCamera()->setTarget(irr::core::vector3df(10, 20, 14));
  check(picture(scene), "level_skybox_corner");
  scene->drop();
}

} // namespace
