// The options screen on an OpenGL window: the panel over a blurred picture of
// the screen it was opened from.
#include "CGameEngine.h"
#include "GuiIds.h"
#include "SEngineConfig.h"
#include "states/CMenuState.h"
#include "states/COptionsState.h"
#include "support/EngineProbe.h"
#include "support/RenderChecks.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <IGUIEnvironment.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <cstdlib>
#include <functional>

namespace {

using irr::core::recti;

//! A scene with sharp edges beside the panel: a black cube on the left of the screen.
class CCubeState : public IGameState {
public:
  CCubeState() : IGameState("Cube", true, true, true, false, true) {}

  bool load(irr::scene::ISceneManager* sceneManager) override {
    IGameState::load(sceneManager);
    sceneManager->addCubeSceneNode(3.f, nullptr, -1, irr::core::vector3df(-13.5f, 0.f, 0.f));
    sceneManager->addCameraSceneNode(nullptr, irr::core::vector3df(0, 0, -20), irr::core::vector3df(0, 0, 0));
    _mainTab = sceneManager->getGUIEnvironment()->addTab(recti(0, 0, 0, 0));
    return true;
  }
  bool OnEvent(const irr::SEvent&) override { return false; }
  void update(const irr::u32&) override {}
  void draw() override { _sceneManager->drawAll(); }
};

unsigned brightness(const irr::video::SColor& c) { return (c.getRed() + c.getGreen() + c.getBlue()) / 3; }

//! Pixels along a line of an image whose brightness lies between black and white.
unsigned greysAlong(irr::video::IImage* image, irr::core::position2di from, irr::core::position2di step, int count) {
  unsigned greys = 0;
  for (int i = 0; i < count; ++i, from += step) {
    const unsigned b = brightness(image->getPixel(from.X, from.Y));
    greys += (b > 40 && b < 215) ? 1 : 0;
  }
  return greys;
}

//! How much neighbouring pixels of a region differ: lower for a blurred picture.
double detail(irr::video::IImage* image, const recti& region) {
  double sum = 0;
  for (irr::s32 y = region.UpperLeftCorner.Y; y < region.LowerRightCorner.Y; ++y)
    for (irr::s32 x = region.UpperLeftCorner.X; x + 1 < region.LowerRightCorner.X; ++x)
      sum += std::abs(int(brightness(image->getPixel(x, y))) - int(brightness(image->getPixel(x + 1, y))));
  return sum / region.getArea();
}

class OptionsDrawTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    _engine = &CGameEngine::getInstance();
    // The shaders are read from the data folder at start-up.
    ASSERT_TRUE(_engine->init(SEngineConfig()));
  }

  irr::video::IVideoDriver* driver() { return _engine->getVideoDriver(); }
  irr::gui::IGUIEnvironment* gui() { return _engine->getGUIEnvironment(); }
  test::CUserInput user() { return test::CUserInput(_engine->getDevice()); }

  //! The frame the top state draws, read back before it is shown. The caller drops it.
  irr::video::IImage* drawTop() {
    driver()->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
    _engine->getTopState()->draw();
    irr::video::IImage* shot = test::readBackBuffer(driver());
    driver()->endScene();
    return shot;
  }

  COptionState* topOptions() { return dynamic_cast<COptionState*>(_engine->getTopState()); }

  CGameEngine* _engine = nullptr;
};

TEST_F(OptionsDrawTest, ThePanelStandsOverABlurredPictureOfTheScreenBelow) {
  _engine->pushState(new CCubeState);
  test::runFrame(*_engine);
  test::CScratchFolder folder;
  _engine->openOptions();
  test::runFrame(*_engine);
  COptionState* options = topOptions();
  ASSERT_NE(options, nullptr);
  ASSERT_NE(options->getBackground(), nullptr);

  irr::video::IImage* sharp = driver()->createImageFromFile("Test.png");
  ASSERT_NE(sharp, nullptr) << "the capture of the screen below";
  irr::video::IImage* shot = drawTop();
  if (const char* file = std::getenv("OPTIONS_SHOT"))
    driver()->writeImageToFile(shot, file);

  // The cube's left and top edges, left of the panel: one step from black to
  // white in the capture, a ramp of greys on the screen (the blur's nine taps
  // leave four pixels of a straight edge between 15 % and 85 %).
  irr::s32 left = 0;
  while (left < 160 && brightness(sharp->getPixel(left, 300)) > 128)
    ++left;
  ASSERT_GT(left, 10);
  ASSERT_LT(left, 150) << "the cube stands left of the panel";
  irr::s32 top = 0;
  while (top < 300 && brightness(sharp->getPixel(left + 10, top)) > 128)
    ++top;
  ASSERT_GT(top, 10);
  const irr::core::position2di across(1, 0), down(0, 1);
  EXPECT_LE(greysAlong(sharp, {left - 10, 300}, across, 20), 1u);
  EXPECT_GE(greysAlong(shot, {left - 10, 300}, across, 20), 3u) << "blurred across";
  EXPECT_LE(greysAlong(sharp, {left + 10, top - 10}, down, 20), 1u);
  EXPECT_GE(greysAlong(shot, {left + 10, top - 10}, down, 20), 3u) << "blurred down";
  // Away from edges the picture is the same one, not turned or moved.
  EXPECT_LT(brightness(shot->getPixel(left + 15, 300)), 40u);
  EXPECT_GT(brightness(shot->getPixel(5, 5)), 215u);
  EXPECT_GT(brightness(shot->getPixel(left + 15, 590)), 215u);

  // Over it, the panel: where the picture is white the tab control covers it.
  const recti panel = options->getMainTab()->getAbsolutePosition();
  EXPECT_EQ(panel, recti(160, 120, 640, 480));
  EXPECT_GT(brightness(sharp->getPixel(400, 250)), 215u);
  EXPECT_LT(brightness(shot->getPixel(400, 250)), 215u);
  sharp->drop();
  shot->drop();
}

TEST_F(OptionsDrawTest, FromTheMainMenuTheSkyIsBlurredBehindThePanel) {
  _engine->pushState(new CMenuState);
  test::runFrame(*_engine);
  test::runFrame(*_engine);
  test::CScratchFolder folder;
  user().clickElement(gui(), NGuiId::MenuOptions);
  test::runFrame(*_engine);
  ASSERT_NE(topOptions(), nullptr);

  irr::video::IImage* sharp = driver()->createImageFromFile("Test.png");
  ASSERT_NE(sharp, nullptr);
  irr::video::IImage* shot = drawTop();
  if (const char* file = std::getenv("OPTIONS_MENU_SHOT"))
    driver()->writeImageToFile(shot, file);
  // The sky above the panel: the menu's picture, with less detail (its clouds
  // are soft already: the blur takes about a tenth off).
  const recti sky(0, 0, 800, 110);
  EXPECT_GT(test::countLitPixels(shot), 800u * 600u * 9u / 10u) << "a picture fills the screen";
  const double before = detail(sharp, sky), after = detail(shot, sky);
  EXPECT_LT(after, before * 0.95) << before << " then " << after;
  EXPECT_GT(after, 0.0);
  sharp->drop();
  shot->drop();
}

TEST_F(OptionsDrawTest, OpeningAndClosingAHundredTimesLeavesNoTextureBehind) {
  _engine->pushState(new CMenuState);
  test::runFrame(*_engine);
  test::runFrame(*_engine);
  test::CScratchFolder folder;
  const irr::u32 textures = driver()->getTextureCount();
  for (int i = 0; i < 100; ++i) {
    user().clickElement(gui(), NGuiId::MenuOptions);
    test::runFrame(*_engine);
    ASSERT_NE(topOptions(), nullptr) << "cycle " << i;
    ASSERT_EQ(driver()->getTextureCount(), textures + 1) << "one capture while the screen is open";
    user().clickElement(gui(), NGuiId::OptionsBack);
    test::runFrame(*_engine);
    ASSERT_NE(dynamic_cast<CMenuState*>(_engine->getTopState()), nullptr) << "cycle " << i;
  }
  EXPECT_EQ(driver()->getTextureCount(), textures);
}

} // namespace
