// The engine's pictures against references kept in tests/display/reference:
// an explosion at three ages, the main menu and the level's skybox, all drawn
// on a device opened by the engine's own start-up (whose texture settings they
// depend on). IVROMEL_WRITE_REFERENCES=1 writes the current pictures as the new
// references instead of comparing.
#include "CGameEngine.h"
#include "effects/CParticleManager.h"
#include "GuiIds.h"
#include "particles/SPK.h"
#include "SEngineConfig.h"
#include "states/CMenuState.h"
#include "support/EngineFixtures.h"
#include "support/RenderChecks.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <ICameraSceneNode.h>
#include <IGUIElement.h>
#include <ISceneManager.h>
#include <ITimer.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const irr::video::SColor Background(255, 60, 80, 110);
//! A point may land in the next pixel when its position is rounded another
//! way; an explosion without its sparks already differs by 0.07 % of its pixels.
const test::SPictureTolerance Tolerance{/*MeanDifference*/ 0.02, /*PixelThreshold*/ 24, /*PixelsOver*/ 0.00005};
//! Explosions in front of each other: every explosion's additive groups
//! (flames, flashes, sparks) are drawn together after every explosion's
//! smoke, so a farther explosion's fire shows through a nearer one's smoke a
//! little more than when each explosion was drawn whole in turn.
const test::SPictureTolerance CrowdTolerance{0.3, 24, 0.004};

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

  //! Compares picture with its reference (or writes it as the reference), and leaves a copy for a look.
  void check(irr::video::IImage* picture, const std::string& name,
             const test::SPictureTolerance& tolerance = Tolerance) {
    ASSERT_NE(picture, nullptr);
    test::savePicture(_driver, picture, (test::pictureFolder("reference") / (name + ".png")).c_str());
    const std::string path = referencePath(name);
    if (writingReferences()) {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      EXPECT_TRUE(test::savePicture(_driver, picture, path.c_str()));
      picture->drop();
      return;
    }
    irr::video::IImage* reference = _driver->createImageFromFile(path.c_str());
    ASSERT_NE(reference, nullptr) << "no reference picture " << path;
    const test::SPictureDifference difference = test::comparePictures(picture, reference, tolerance.PixelThreshold);
    EXPECT_TRUE(difference.within(tolerance)) << name << ": " << difference.describe();
    std::printf("%s: %s\n", name.c_str(), difference.describe().c_str());
    reference->drop();
    picture->drop();
  }

  //! A scene of its own with a camera looking at target from eye.
  irr::scene::ISceneManager* newScene(const irr::core::vector3df& eye = irr::core::vector3df(0, 7, -14),
                                      const irr::core::vector3df& target = irr::core::vector3df(0, 0.5f, 0)) {
    _scene = _engine->getSceneManager()->createNewSceneManager(false);
    _scene->addCameraSceneNode(nullptr, eye, target);
    return _scene;
  }

  //! An explosion placed as the game places one; groups not in keep emit nothing.
  SPK::IRR::IRRSystem* placeExplosion(irr::scene::ISceneManager* scene, const irr::core::vector3df& position,
                                      std::initializer_list<size_t> keep = {0, 1, 2, 3, 4, 5}) {
    SPK::IRR::IRRSystem* explosion = _engine->getParticleManager()->createExplosion(true);
    if (!explosion)
      return nullptr;
    for (size_t g = 0; g < explosion->getNbGroups(); ++g)
      if (std::find(keep.begin(), keep.end(), g) == keep.end())
        explosion->getGroup(g)->getEmitter(0)->setTank(0);
    explosion->setPosition(position);
    explosion->setParent(scene->getRootSceneNode());
    explosion->setScale(irr::core::vector3df(4, 4, 4));
    return explosion;
  }

  //! Frames of 16 ms, as the game draws them, until ms have passed since the first; then the picture.
  irr::video::IImage* pictureAfter(irr::scene::ISceneManager* scene, irr::u32 ms) {
    for (; _age + 16 <= ms; _age += 16) {
      picture(scene)->drop();
      _timer->setTime(_timer->getTime() + 16);
    }
    _timer->setTime(_timer->getTime() + (ms - _age));
    _age = ms;
    return picture(scene);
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
  irr::u32 _age = 0;
};

// Groups of an explosion, in order.
enum { WAVE, SMOKE, FLAME, FLASH, SPARK1, SPARK2 };

TEST_F(ReferencePicturesTest, ExplosionAtThreeAges) {
  irr::scene::ISceneManager* scene = newScene();
  SPK::randomSeed = 20261222; // the manager seeds from the clock; the pictures must repeat
  ASSERT_NE(placeExplosion(scene, irr::core::vector3df(0, 0, 0)), nullptr);
  for (const irr::u32 moment : {100u, 500u, 2000u})
    check(pictureAfter(scene, moment), "explosion_" + std::to_string(moment) + "ms");
  scene->drop();
}

TEST_F(ReferencePicturesTest, ExplosionSeenFromClose) {
  // Near the eye the sparks are sprites of several pixels, farther out single pixels.
  irr::scene::ISceneManager* scene = newScene(irr::core::vector3df(0, 1.5f, -4.5f), irr::core::vector3df(0, 0.3f, 0));
  SPK::randomSeed = 7;
  ASSERT_NE(placeExplosion(scene, irr::core::vector3df(0, 0, 0)), nullptr);
  check(pictureAfter(scene, 300), "explosion_close_300ms");
  scene->drop();
}

TEST_F(ReferencePicturesTest, CrowdOfOverlappingExplosions) {
  irr::scene::ISceneManager* scene = newScene(irr::core::vector3df(0, 10, -40), irr::core::vector3df(0, 0, 20));
  SPK::randomSeed = 99;
  // One every 80 ms, each farther and to the side of the last, so that they cover each other.
  for (int i = 0; i < 12; ++i) {
    ASSERT_NE(placeExplosion(scene, irr::core::vector3df((i % 4 - 1.5f) * 5.0f, 0, i * 6.0f)), nullptr);
    picture(scene)->drop();
    for (int f = 0; f < 5; ++f) {
      _timer->setTime(_timer->getTime() + 16);
      picture(scene)->drop();
    }
  }
  check(picture(scene), "explosion_crowd", CrowdTolerance);
  scene->drop();
}

TEST_F(ReferencePicturesTest, ExplosionDrawnIntoARenderTarget) {
  // As the level draws its scene: into a screen-sized target, then the target over the screen.
  irr::scene::ISceneManager* scene = newScene();
  SPK::randomSeed = 20261222;
  ASSERT_NE(placeExplosion(scene, irr::core::vector3df(0, 0, 0)), nullptr);
  irr::video::ITexture* target = _driver->addRenderTargetTexture(_driver->getScreenSize(), "reference rtt");
  ASSERT_NE(target, nullptr);
  irr::video::IImage* image = nullptr;
  for (irr::u32 age = 0; age <= 500; age += 16) {
    if (image)
      image->drop();
    _driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
    _driver->setRenderTarget(target, true, true, Background);
    scene->drawAll();
    _driver->setRenderTarget(irr::video::ERT_FRAME_BUFFER, false, false);
    _driver->draw2DImage(target, irr::core::position2di(0, 0));
    image = test::readBackBuffer(_driver);
    _driver->endScene();
    _timer->setTime(_timer->getTime() + 16);
  }
  check(image, "explosion_render_target_496ms");
  scene->drop();
}

TEST_F(ReferencePicturesTest, ToleranceSeesTheSparksMissing) {
  // The first explosion's moment without its sparks is a different picture for the measure.
  irr::scene::ISceneManager* scene = newScene();
  SPK::randomSeed = 20261222;
  ASSERT_NE(placeExplosion(scene, irr::core::vector3df(0, 0, 0), {WAVE, SMOKE, FLAME, FLASH}), nullptr);
  irr::video::IImage* withoutSparks = pictureAfter(scene, 500);
  irr::video::IImage* reference = _driver->createImageFromFile(referencePath("explosion_500ms").c_str());
  ASSERT_NE(reference, nullptr);
  const test::SPictureDifference difference = test::comparePictures(withoutSparks, reference, Tolerance.PixelThreshold);
  EXPECT_FALSE(difference.within(Tolerance)) << difference.describe();
  std::printf("without sparks: %s\n", difference.describe().c_str());
  withoutSparks->drop();
  reference->drop();
  scene->drop();
}

TEST_F(ReferencePicturesTest, MainMenu) {
  CMenuState* menu = new CMenuState;
  _engine->pushState(menu);
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState(), menu);
  // The version text holds the build date.
  irr::gui::IGUIElement* version =
      _engine->getGUIEnvironment()->getRootGUIElement()->getElementFromId(NGuiId::MenuVersionText, true);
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
