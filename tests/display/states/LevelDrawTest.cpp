// The test level as the player sees it, on OpenGL: the scene drawn into its
// render target, that target over the screen, the life bar in the corner.
#include "CGameEngine.h"
#include "entities/CWalkyrieYF19.h"
#include "GuiIds.h"
#include "SEngineConfig.h"
#include "states/CDummyPlayState.h"
#include "states/CMenuState.h"
#include "support/EngineProbe.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <ISceneNode.h>
#include <IVideoDriver.h>
#include <SIrrCreationParameters.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using irr::core::recti;

// Judges the level by pixels and by the driver's counts of textures and materials. One test
// reaches the level through the menu, takes F12 pictures with picture() and compares them by
// colour; the other loads levels through loadedLevel() and deletes them itself, so that what a
// level leaves in the driver can be counted without the state stack. The pixel regions hold for a
// 1024 by 768 window only.
class LevelDrawTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    _engine = &CGameEngine::getInstance();
    // The window size has to be set before init, which creates the device from these parameters.
    // The rest of the parameters stay as the engine had them.
    irr::SIrrlichtCreationParameters parameters = _engine->getCreationParameters();
    parameters.WindowSize.set(1024, 768);
    _engine->setCreationParameters(parameters);
    ASSERT_TRUE(_engine->init(SEngineConfig()));
  }

  //! The frame after the next one, as F12 writes it.
  irr::video::IImage* picture() {
    test::CUserInput(_engine->getDevice()).tap(irr::KEY_F12, 0);
    test::runFrame(*_engine);
    // _shots runs in step with the engine's own numbering: the first call reads screenshot1.jpg,
    // the second screenshot2.jpg. A screenshot taken in the same test by other means would put the
    // two out of step. The caller checks the result for null and drops it.
    const std::string file = "screenshot" + std::to_string(++_shots) + ".jpg";
    return _engine->getVideoDriver()->createImageFromFile(file.c_str());
  }

  //! A level loaded into a scene of its own, outside the stack.
  CDummyPlayState* loadedLevel() {
    // The caller deletes the level. A failed load is only recorded as a test failure, so the
    // pointer is returned in that case too.
    CDummyPlayState* level = new CDummyPlayState();
    EXPECT_TRUE(level->load(_engine->getSceneManager()->createNewSceneManager(false)));
    return level;
  }

  CGameEngine* _engine = nullptr;
  int _shots = 0;
};

// Counts the pixels whose largest difference in one colour channel is above 40, which leaves out
// the small shifts JPEG compression brings. From (100, 100, 100) to (130, 145, 100) the largest
// difference is 45 and the pixel counts; with 140 for green it is 40 and does not. The right and
// lower edges of the region are exclusive, and the region must lie inside both images.
unsigned countDiffering(irr::video::IImage* a, irr::video::IImage* b, const recti& region) {
  unsigned n = 0;
  for (irr::s32 y = region.UpperLeftCorner.Y; y < region.LowerRightCorner.Y; ++y)
    for (irr::s32 x = region.UpperLeftCorner.X; x < region.LowerRightCorner.X; ++x) {
      const irr::video::SColor p = a->getPixel(x, y), q = b->getPixel(x, y);
      const int d = std::max({std::abs(static_cast<int>(p.getRed()) - static_cast<int>(q.getRed())),
                              std::abs(static_cast<int>(p.getGreen()) - static_cast<int>(q.getGreen())),
                              std::abs(static_cast<int>(p.getBlue()) - static_cast<int>(q.getBlue()))});
      n += d > 40 ? 1 : 0;
    }
  return n;
}

//! The life bar's green segments: nothing else on the screen is that green.
unsigned countGreen(irr::video::IImage* image, const recti& region) {
  unsigned n = 0;
  for (irr::s32 y = region.UpperLeftCorner.Y; y < region.LowerRightCorner.Y; ++y)
    for (irr::s32 x = region.UpperLeftCorner.X; x < region.LowerRightCorner.X; ++x) {
      const irr::video::SColor c = image->getPixel(x, y);
      // Green has to lead red by more than 50 and blue by more than 30. (60, 120, 80) counts,
      // since 120 is above both 110 and 110; (60, 120, 95) does not, since blue asks for more than
      // 125.
      n += c.getGreen() > c.getRed() + 50 && c.getGreen() > c.getBlue() + 30 ? 1 : 0;
    }
  return n;
}

TEST_F(LevelDrawTest, PlayShowsTheCraftOverTheSeaUnderTheLifeBar) {
  _engine->pushState(new CMenuState());
  test::runFrame(*_engine);
  test::CUserInput(_engine->getDevice()).clickElement(_engine->getGUIEnvironment(), NGuiId::MenuPlay);
  for (int i = 0; i < 3; ++i)
    test::runFrame(*_engine);
  CDummyPlayState* level = dynamic_cast<CDummyPlayState*>(_engine->getTopState());
  ASSERT_NE(level, nullptr);

  irr::video::ITexture* rtt = level->getRenderTarget();
  ASSERT_NE(rtt, nullptr);
  EXPECT_EQ(rtt->getSize(), irr::core::dimension2du(924, 768)) << "the screen less 100 pixels wide";
  EXPECT_EQ(rtt->getName().getPath(), "rtt scene");
  EXPECT_GE(level->getLifeBarMaterial(), 0) << "the life-bar shader compiles";
  ASSERT_NE(level->getLifeBar(), nullptr);

  // The screenshots go to a folder of the test's own; everything is loaded.
  test::CScratchFolder folder;

  irr::video::IImage* withCraft = picture();
  ASSERT_NE(withCraft, nullptr);
  ASSERT_EQ(withCraft->getDimension(), irr::core::dimension2du(1024, 768));
  irr::scene::ISceneNode* craft = _engine->getWalkyrie()->getNode();
  // Hiding only the craft's node between the two pictures makes the craft the main difference
  // between them. It is shown again afterwards because the node belongs to the engine's craft, not
  // to this level.
  craft->setVisible(false);
  irr::video::IImage* withoutCraft = picture();
  ASSERT_NE(withoutCraft, nullptr);
  craft->setVisible(true);

  // A square of 400 by 400 pixels around (512, 384), the centre of the window. The 8000 differing
  // pixels asked for are a twentieth of its 160000.
  const recti middle(312, 184, 712, 584);
  EXPECT_GT(countDiffering(withCraft, withoutCraft, middle), 8000u) << "the craft in the middle of the screen";
  const irr::core::dimension2du bar = level->getLifeBar()->getOriginalSize();
  EXPECT_GT(countGreen(withoutCraft, recti(0, 0, bar.Width, bar.Height)), 100u) << "the life bar in the corner";
  EXPECT_LT(countGreen(withoutCraft, recti(0, bar.Height, 1024, 768)), 50u) << "and nothing that green elsewhere";
  withCraft->drop();
  withoutCraft->drop();
}

TEST_F(LevelDrawTest, EndingALevelRemovesItsRenderTargetAndKeepsTheOneLifeBarMaterial) {
  irr::video::IVideoDriver* driver = _engine->getVideoDriver();
  CDummyPlayState* first = loadedLevel();
  // Counted while the first level is alive, so its life-bar material is included. The second level
  // must find that material again and leave the number as it is.
  const irr::u32 materials = driver->getMaterialRendererCount();
  ASSERT_GE(first->getLifeBarMaterial(), 0);
  ASSERT_NE(driver->findTexture("rtt scene"), nullptr);
  delete first;
  EXPECT_EQ(driver->findTexture("rtt scene"), nullptr);
  // Taken after the first level is gone but with the shared images it loaded still in the driver.
  // A count from before the first level would be lower and could not be compared with the one at
  // the end.
  const irr::u32 textures = driver->getTextureCount();

  CDummyPlayState* second = loadedLevel();
  EXPECT_EQ(driver->getMaterialRendererCount(), materials) << "a driver cannot forget a material: it is made once";
  // The index the second level holds must lead to the material registered under the life bar's
  // name, not just to some valid one.
  EXPECT_STREQ(driver->getMaterialRendererName(second->getLifeBarMaterial()), CDummyPlayState::LifeBarMaterialName);
  delete second;
  EXPECT_EQ(driver->findTexture("rtt scene"), nullptr);
  EXPECT_EQ(driver->getTextureCount(), textures) << "the HUD and sky images are shared, nothing else stays";
}

} // namespace
