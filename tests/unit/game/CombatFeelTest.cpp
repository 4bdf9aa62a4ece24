// How the fight feels (apps/game/feel), on the null driver and simulated time: the red glow
// and the camera shake of a hit on the craft and its sound, the white flash and the sparks of
// a hit on an enemy, the smoke trail of a missile, and that nothing of them outlives its holder.
#include "game/feel/CCombatFeel.h"
#include "particles/SPK.h"
#include "support/DeviceFixtures.h"
#include "support/RecordingSound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <IAnimatedMeshSceneNode.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

TEST(HitFlash, GlowsAtOnceFadesOutAndAHarderHitWins) {
  CHitFlash flash;
  EXPECT_FALSE(flash.isShown());
  flash.trigger(1.f);
  EXPECT_EQ(flash.edgeAlpha(), 200u);
  irr::u32 last = flash.edgeAlpha();
  for (irr::u32 t = 0; t < CHitFlash::DurationMs; t += 50) {
    flash.update(50);
    EXPECT_LE(flash.edgeAlpha(), last) << t;
    last = flash.edgeAlpha();
  }
  EXPECT_FALSE(flash.isShown()) << "gone after its duration";

  // A weak hit during a strong glow does not dim it; a strong one during a weak glow brightens it.
  flash.trigger(1.f);
  flash.update(50);
  const irr::f32 strong = flash.strength();
  flash.trigger(0.2f);
  EXPECT_GE(flash.strength(), strong);
  CHitFlash weak;
  weak.trigger(0.2f);
  weak.trigger(3.f); // clamped
  EXPECT_FLOAT_EQ(weak.strength(), 1.f);
  weak.trigger(-1.f);
  EXPECT_FLOAT_EQ(weak.strength(), 1.f) << "nothing for a negative hit";
}

TEST(CameraShake, TremblesWithinItsAmplitudeDiesAwayAndRepeatsExactly) {
  CCameraShake a, b;
  EXPECT_EQ(a.offset(), irr::core::vector3df());
  a.kick(1.f);
  b.kick(1.f);
  irr::f32 largest = 0.f;
  std::vector<irr::f32> xs;
  for (irr::u32 t = 0; t < CCameraShake::DurationMs; t += 5) {
    const irr::core::vector3df o = a.offset();
    EXPECT_EQ(o, b.offset()) << "the same for the same kicks and steps, at " << t;
    EXPECT_LE(o.getLength(), 1.f * 1.25f) << t;
    EXPECT_EQ(o.Z, 0.f) << "across the view, not along it";
    largest = std::max(largest, o.getLength());
    xs.push_back(o.X);
    a.update(5);
    b.update(5);
  }
  EXPECT_GT(largest, 0.5f) << "it shakes";
  int turns = 0;
  for (std::size_t i = 2; i < xs.size(); ++i)
    turns += (xs[i] - xs[i - 1]) * (xs[i - 1] - xs[i - 2]) < 0;
  EXPECT_GE(turns, 8) << "it trembles rather than swings";
  EXPECT_FALSE(a.isShaking());
  EXPECT_EQ(a.offset(), irr::core::vector3df());

  // Kicks add up, to a limit.
  for (int i = 0; i < 10; ++i)
    a.kick(1.f);
  EXPECT_FLOAT_EQ(a.amplitude(), CCameraShake::MaxAmplitude);
}

class CombatFeelTest : public test::NullDeviceTest {
protected:
  void SetUp() override {
    NullDeviceTest::SetUp();
    _objectsBefore = SPK::ObjectRegistry::get().getNbObjects();
  }

  //! Lets the scene animate for that long in steps of 10 ms, as frames would.
  void animate(irr::u32 ms) {
    for (irr::u32 t = 0; t < ms; t += 10) {
      _timeMs += 10;
      _smgr->getRootSceneNode()->OnAnimate(_timeMs);
    }
  }

  irr::scene::IAnimatedMeshSceneNode* turret() {
    irr::scene::IAnimatedMesh* mesh = _smgr->getMesh("models/turret.b3d");
    return mesh ? _smgr->addAnimatedMeshSceneNode(mesh) : nullptr;
  }

  static std::size_t particles(SPK::IRR::IRRSystem* system) {
    std::size_t n = 0;
    for (std::size_t g = 0; g < system->getNbGroups(); ++g)
      n += system->getGroup(g)->getNbParticles();
    return n;
  }

  std::size_t _objectsBefore = 0;
  irr::u32 _timeMs = 1000;
};

TEST_F(CombatFeelTest, AHitOnTheCraftGlowsShakesAndSoundsHarderForMoreDamage) {
  std::vector<std::string> heard;
  test::CRecordingSound sound(&heard);
  CCombatFeel weak(_device, _smgr), hard(_device, _smgr);
  weak.onPlayerHit(5, &sound);
  hard.onPlayerHit(40, &sound);
  EXPECT_THAT(heard, ElementsAre("effect sounds/player_hit.ogg", "effect sounds/player_hit.ogg"));
  EXPECT_TRUE(weak.hitFlash().isShown());
  EXPECT_LT(weak.hitFlash().strength(), hard.hitFlash().strength());
  EXPECT_LT(weak.shake().amplitude(), hard.shake().amplitude());
  EXPECT_NE(hard.cameraOffset(), irr::core::vector3df());

  // The shield kept it off: a nudge, no glow, no sound.
  heard.clear();
  CCombatFeel shielded(_device, _smgr);
  shielded.onPlayerHit(0, &sound);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(shielded.hitFlash().isShown());
  EXPECT_GT(shielded.shake().amplitude(), 0.f);
  EXPECT_LT(shielded.shake().amplitude(), weak.shake().amplitude());

  hard.update(CHitFlash::DurationMs + CCameraShake::DurationMs);
  EXPECT_FALSE(hard.hitFlash().isShown());
  EXPECT_EQ(hard.cameraOffset(), irr::core::vector3df());
  hard.onPlayerHit(10, nullptr); // no sound driver: the rest still happens
  EXPECT_TRUE(hard.hitFlash().isShown());
}

TEST_F(CombatFeelTest, AnEnemyHitFlashesWhiteForAMomentAndItsMaterialsComeBackAsTheyWere) {
  irr::scene::IAnimatedMeshSceneNode* node = turret();
  ASSERT_NE(node, nullptr);
  ASSERT_GE(node->getMaterialCount(), 1u);
  node->getMaterial(0).EmissiveColor = irr::video::SColor(255, 10, 20, 30);
  const irr::video::SMaterial before = node->getMaterial(0);
  ASSERT_FALSE(before.Lighting);

  CCombatFeel feel(_device, _smgr);
  feel.onEnemyHit(node, {1, 2, 3});
  EXPECT_TRUE(feel.whiteFlash().isFlashing(node));
  EXPECT_TRUE(node->getMaterial(0).Lighting);
  EXPECT_EQ(node->getMaterial(0).EmissiveColor, irr::video::SColor(255, 255, 255, 255));
  feel.update(CWhiteFlash::DurationMs / 2);
  feel.onEnemyHit(node, {1, 2, 3}); // hit again: longer, and still given back as it was first
  feel.update(CWhiteFlash::DurationMs - 1);
  EXPECT_TRUE(feel.whiteFlash().isFlashing(node));
  feel.update(1);
  EXPECT_FALSE(feel.whiteFlash().isFlashing(node));
  EXPECT_TRUE(node->getMaterial(0) == before);

  // A node that leaves the scene while it flashes is held until the flash is over.
  feel.onEnemyHit(node, {0, 0, 0});
  node->grab();
  node->remove();
  EXPECT_EQ(node->getReferenceCount(), 2);
  feel.update(CWhiteFlash::DurationMs);
  EXPECT_EQ(node->getReferenceCount(), 1);
  node->drop();
}

TEST_F(CombatFeelTest, SparksFlyOutFallAndLeaveTheSceneByThemselves) {
  CCombatFeel feel(_device, _smgr);
  irr::scene::ISceneNode* root = _smgr->getRootSceneNode();
  const irr::u32 children = root->getChildren().size();
  const irr::core::vector3df at(5, 0, 40);
  SPK::IRR::IRRSystem* sparks = feel.particles().sparks(root, at);
  ASSERT_NE(sparks, nullptr);
  EXPECT_EQ(root->getChildren().size(), children + 1);
  animate(20);
  ASSERT_EQ(particles(sparks), CFeelParticles::SparkCount + 1) << "the streaks and the glint";
  const SPK::Group* streaks = sparks->getGroup(0);
  animate(80);
  // They left the point of the hit every way, and fall.
  irr::f32 spread = 0, fall = 0;
  for (unsigned i = 0; i < streaks->getNbParticles(); ++i) {
    const SPK::Vector3D v = streaks->getVelocity(i);
    spread += std::sqrt(v.X * v.X + v.Z * v.Z);
    fall += v.Y;
  }
  EXPECT_GT(spread / static_cast<irr::f32>(streaks->getNbParticles()), 5.f);
  EXPECT_LT(fall, 0.f);
  EXPECT_EQ(feel.particles().alive(), 1u);
  animate(500);
  EXPECT_EQ(feel.particles().alive(), 0u) << "burnt out in half a second";
  _smgr->drawAll(); // the scene lets go of it once it has drawn
  EXPECT_EQ(root->getChildren().size(), children);
}

TEST_F(CombatFeelTest, AMissilesTrailStaysWhereItWasLeftAndFadesOnceTheMissileIsGone) {
  CCombatFeel feel(_device, _smgr);
  irr::scene::ISceneNode* root = _smgr->getRootSceneNode();
  irr::scene::ISceneNode* missile = _smgr->addEmptySceneNode();
  SPK::IRR::IRRSystem* trail = feel.onMissileLaunched(missile);
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->getParent(), missile);
  // The missile flies 30 units a second along +z.
  for (int frame = 0; frame < 60; ++frame) {
    missile->setPosition({0, 0, frame * 0.3f});
    missile->updateAbsolutePosition();
    animate(10);
  }
  const std::size_t puffs = particles(trail);
  EXPECT_NEAR(static_cast<float>(puffs), CFeelParticles::TrailFlow * 0.6f, 6.f) << "about 45 a second";
  // Spread along the way it flew, behind it.
  const SPK::Group* group = trail->getGroup(0);
  float nearest = 1e9f, farthest = -1e9f;
  for (unsigned i = 0; i < group->getNbParticles(); ++i) {
    nearest = std::min(nearest, group->getPosition(i).Z);
    farthest = std::max(farthest, group->getPosition(i).Z);
  }
  EXPECT_GT(farthest - nearest, 12.f) << "they stay where they were born";
  EXPECT_LT(farthest, missile->getPosition().Z) << "behind the missile";

  feel.onMissileGone(trail);
  missile->remove();
  EXPECT_EQ(trail->getParent(), root);
  animate(100);
  EXPECT_LE(particles(trail), puffs) << "no new puffs";
  animate(1200);
  EXPECT_EQ(feel.particles().alive(), 0u) << "faded and gone";
}

TEST_F(CombatFeelTest, WhatIsStillBurningGoesWithItsHolder) {
  {
    CCombatFeel feel(_device, _smgr);
    irr::scene::ISceneNode* missile = _smgr->addEmptySceneNode();
    feel.particles().sparks(_smgr->getRootSceneNode(), {0, 0, 0});
    feel.onMissileLaunched(missile);
    animate(30);
    EXPECT_EQ(feel.particles().alive(), 2u);
    EXPECT_GT(SPK::ObjectRegistry::get().getNbObjects(), _objectsBefore);
  }
  EXPECT_EQ(SPK::ObjectRegistry::get().getNbObjects(), _objectsBefore) << "prototypes and copies";
}

} // namespace
