// The level as it feels to play, driven by keys on simulated time: a hit on the craft glows,
// shakes the camera and sounds as the craft's own; a hit enemy flashes white; the boss comes
// with a banner, its alarm and its music, has its life on the HUD and goes up in a chain of
// explosions; a missile trails smoke; and the camera keeps every mode's craft whole in view.
#include "GameLevelFixture.h"

#include "audio/SoundNames.h"
#include "entities/CWalkyrieYF19.h"
#include "levels/EnemyKinds.h"
#include "particles/IRR/IRRSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ISceneCollisionManager.h>

#include <string>

namespace {

using ::testing::Contains;
using ::testing::Not;

class LevelFeelTest : public test::GameLevelTest {
protected:
  //! The scene's particle systems of that name ("Sparks", "Smoke trail"), or the explosions (no name).
  int systems(const std::string& name) const {
    int n = 0;
    for (irr::scene::ISceneNode* node : _level->getSceneManager()->getRootSceneNode()->getChildren())
      n += dynamic_cast<SPK::IRR::IRRSystem*>(node) && node->isVisible() && name == node->getName() ? 1 : 0;
    return n;
  }
  int trailsOnMissiles() const {
    int n = 0;
    for (irr::scene::ISceneNode* node : _level->getSceneManager()->getRootSceneNode()->getChildren())
      for (irr::scene::ISceneNode* child : node->getChildren())
        n += std::string(child->getName()) == "Smoke trail" ? 1 : 0;
    return n;
  }
};

// A boss whose one gun stands before its hull, towards the player: the player's shots at the
// middle take the gun off, then the hull.
const char* const BossLevel = R"(return { name = 'Boss', sky = 'day', waves = { { start = 0,
  bosses = { { x = 0, life = 20, score = 500, interval = 60,
               guns = { { x = 0, z = -9, life = 10, score = 50, interval = 60 } },
               phases = { { below = 1 } } } } } } })";

TEST_F(LevelFeelTest, TheBossComesWithItsBannerAlarmAndMusicShowsItsLifeAndGoesUpInAChain) {
  _levels.write("1.lua", BossLevel);
  ASSERT_NE(play(), nullptr);
  ASSERT_TRUE(runUntil([this] { return _level->bossLife() >= 0.f; }, 2000)) << "it comes";
  EXPECT_FLOAT_EQ(_level->bossLife(), 1.f);
  EXPECT_THAT(_soundJournal, Not(Contains("music " + std::string(audio::sounds::BossMusic))));

  // It arrives once it holds ahead of the player.
  ASSERT_TRUE(runUntil([this] { return !sounds("music " + std::string(audio::sounds::BossMusic)).empty(); }, 20000));
  EXPECT_EQ(sounds("effect " + std::string(audio::sounds::BossAlarm)).size(), 1u);
  EXPECT_GT(_level->getBossMoments().bannerAlpha(), 0.f);
  ASSERT_TRUE(runUntil([this] { return _level->getBossMoments().bannerAlpha() == 0.f; }, 5000)) << "it fades";

  // Shot at: the gun flashes white, throws sparks, and the bar goes down.
  press(irr::KEY_KEY_Q, L'q');
  ASSERT_TRUE(runUntil([this] { return _level->bossLife() < 1.f; }, 5000));
  EXPECT_GT(systems("Sparks"), 0);
  ASSERT_TRUE(runUntil([this] { return _level->bossLife() < 0.f; }, 10000)) << "gun, then hull";
  release(irr::KEY_KEY_Q, L'q');
  EXPECT_EQ(sounds("effect " + std::string(audio::sounds::BigExplosion)).size(), 0u) << "the chain has begun";
  int most = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        most = std::max(most, systems(""));
        return !sounds("effect " + std::string(audio::sounds::BigExplosion)).empty();
      },
      3000));
  EXPECT_GE(most, 4) << "a chain of explosions, several burning at once";
  EXPECT_GE(sounds("effect " + std::string(audio::sounds::Explosion)).size(), 7u) << "the gun's, then six";
}

TEST_F(LevelFeelTest, AHitOnTheCraftGlowsShakesTheCameraAndSoundsAsItsOwn) {
  _levels.write("1.lua", test::turretLevel("Line", {{0.f, -120.f}},
                                           "life = 500, score = 1, interval = 0.5, range = 100, damage = 10"));
  ASSERT_NE(play(), nullptr);
  ASSERT_NE(_level->getFeel(), nullptr);
  ASSERT_TRUE(runUntil([this] { return !_level->isShielded(); }, 3000));
  const irr::s32 before = _level->getPlayer().getLife();
  const irr::core::vector3df still = _level->getCamera()->getAbsolutePosition();
  ASSERT_TRUE(runUntil([&] { return _level->getPlayer().getLife() < before; }, 3000, 1));
  EXPECT_TRUE(_level->getFeel()->hitFlash().isShown());
  EXPECT_TRUE(_level->getFeel()->shake().isShaking());
  EXPECT_THAT(_soundJournal, Contains("effect " + std::string(audio::sounds::PlayerHit)));
  frame(16);
  EXPECT_NE(_level->getCamera()->getAbsolutePosition(), still) << "the camera shakes";
  ASSERT_TRUE(runUntil([this] { return !_level->getFeel()->hitFlash().isShown(); }, 1000)) << "and settles";
}

TEST_F(LevelFeelTest, AMissileTrailsSmokeThatStaysBehindWhenItIsGone) {
  _levels.write("1.lua", test::turretLevel("Far", {{0.f, 150.f}}, "life = 500, score = 1, interval = 60, range = 10"));
  ASSERT_NE(play(), nullptr);
  tap(irr::KEY_KEY_D, L'd');
  ASSERT_TRUE(runUntil([this] { return trailsOnMissiles() == 1; }, 500)) << "a trail on the missile";
  // It flies 300 units and hits, or runs out of fuel: its trail stays, then fades.
  ASSERT_TRUE(runUntil([this] { return trailsOnMissiles() == 0; }, 8000));
  EXPECT_EQ(systems("Smoke trail"), 1) << "left where the missile ended";
  ASSERT_TRUE(runUntil([this] { return systems("Smoke trail") == 0; }, 3000)) << "and gone";
}

TEST_F(LevelFeelTest, TheCameraKeepsEveryModesCraftWholeOnTheScreen) {
  _levels.write("1.lua", test::turretLevel("Empty", {{0.f, 190.f}}, "life = 500, score = 1, interval = 60, range = 1"));
  ASSERT_NE(play(), nullptr);
  irr::scene::IAnimatedMeshSceneNode* craft = _level->getPlayer().getWalkyrieNode();
  const irr::core::dimension2du screen = _level->getVideoDriver()->getScreenSize();
  irr::scene::ISceneCollisionManager* projection = _level->getSceneManager()->getSceneCollisionManager();
  // Jet, walker, robot: each transformation with Z, then time to settle.
  for (int mode = 0; mode < 3; ++mode) {
    if (mode > 0) {
      tap(irr::KEY_KEY_Z, L'z');
      ASSERT_TRUE(runUntil([&] { return !_engine->getWalkyrie()->isTransforming(); }, 5000));
      frame(500);
    }
    irr::core::vector3df corners[8];
    craft->getTransformedBoundingBox().getEdges(corners);
    for (const irr::core::vector3df& corner : corners) {
      const irr::core::position2di at = projection->getScreenCoordinatesFrom3DPosition(corner, _level->getCamera());
      EXPECT_GE(at.Y, 0) << "mode " << mode;
      EXPECT_LT(at.Y, static_cast<irr::s32>(screen.Height)) << "mode " << mode << ": cut off at the bottom";
      EXPECT_GE(at.X, 0) << "mode " << mode;
      EXPECT_LT(at.X, static_cast<irr::s32>(screen.Width)) << "mode " << mode;
    }
  }
}

} // namespace
