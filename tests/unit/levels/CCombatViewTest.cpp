// The scene of a combat on the null device: what it places where, and that nothing of it stays.
#include "levels/CCombatView.h"
#include "levels/CProjectileBatch.h"
#include "levels/EnemyKinds.h"
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CCombatViewTest : public test::NullDeviceTest {
protected:
  SEnemySpec turret(irr::f32 x, irr::f32 z) const {
    SEnemySpec placement = enemyKind(EER_TURRET)->Defaults;
    placement.Kind = EER_TURRET;
    placement.X = x;
    placement.Z = z;
    placement.Life = 5;
    placement.FireIntervalMs = 60000;
    return placement;
  }
  irr::u32 children() const { return _smgr->getRootSceneNode()->getChildren().size(); }
};

// Two turrets near the eye, one far off and one a few pixels across, two bullets of the enemy and
// a missile: the turrets go to their kind's near, far and faint batches, the bullets to their batch, the missile gets a
// node; gone from the combat, gone from the scene, and the view leaves nothing behind.
TEST_F(CCombatViewTest, PlacesWhatTheCombatHoldsAndLeavesNothingBehind) {
  const irr::u32 before = children();
  CCombat combat;
  const irr::u32 near = combat.spawn(turret(-5.f, -120.f));
  combat.spawn(turret(5.f, -120.f));
  const irr::u32 far = combat.spawn(turret(0.f, -40.f));
  const irr::u32 faint = combat.spawn(turret(0.f, 150.f));
  SShot shot;
  shot.Projectile = EPR_ENEMY_BULLET;
  shot.From = irr::core::vector3df(0.f, 0.f, -140.f);
  shot.Speed = 10.f;
  combat.fire(shot, false);
  combat.fire(shot, false);
  SShot missile = shot;
  missile.Projectile = EPR_ENEMY_MISSILE;
  missile.From = irr::core::vector3df(19.f, 0.f, -140.f);
  missile.Direction = irr::core::vector3df(1.f, 0.f, 0.f);
  missile.Speed = 600.f;
  const irr::u32 missileId = combat.fire(missile, false);

  {
    CCombatView view(_smgr);
    const irr::core::vector3df eye(0.f, 20.f, -200.f);
    const irr::f32 faintFrom = CCombatView::faintFrom(
        enemyKind(EER_TURRET)->Radius, static_cast<irr::f32>(_driver->getScreenSize().Height), irr::core::PI / 2.5f);
    ASSERT_GT(faintFrom, 161.f) << "the far turret is closer than that";
    ASSERT_LT(faintFrom, 350.f) << "the faint one is farther";
    view.setFlash(near, 0.75f);
    view.sync(combat, eye);
    ASSERT_NE(view.nearBatchOf(EER_TURRET), nullptr);
    ASSERT_EQ(view.nearBatchOf(EER_TURRET)->placed().size(), 2u);
    EXPECT_EQ(view.farBatchOf(EER_TURRET)->placed().size(), 1u);
    EXPECT_EQ(view.faintBatchOf(EER_TURRET)->placed().size(), 1u);
    EXPECT_EQ(view.nearBatchOf(EER_LAUNCHER)->placed().size(), 0u);
    EXPECT_FLOAT_EQ(view.nearBatchOf(EER_TURRET)->placed()[0].Flash, 0.75f);
    EXPECT_FLOAT_EQ(view.nearBatchOf(EER_TURRET)->placed()[0].Rotation.Y, 180.f) << "facing the craft's end";
    EXPECT_EQ(view.batchOf(EPR_ENEMY_BULLET)->placed().size(), 2u);
    EXPECT_EQ(view.batchOf(EPR_ENEMY_MISSILE), nullptr) << "a missile has a node of its own";
    irr::scene::IAnimatedMeshSceneNode* node = view.nodeOf(missileId);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getPosition(), missile.From);
    EXPECT_FLOAT_EQ(node->getRotation().Y, 90.f) << "pointing where it flies";

    // Out of the arena in a tick, the missile goes, and its node with it.
    combat.tick(SPilotInput());
    ASSERT_EQ(combat.projectiles().size(), 2u);
    view.sync(combat, eye);
    EXPECT_EQ(view.nodeOf(missileId), nullptr);
    EXPECT_EQ(view.nodeCount(), 0u);

    view.setBatchedEnemies(false);
    view.sync(combat, eye);
    EXPECT_EQ(view.nodeCount(), 4u) << "a node each";
    EXPECT_EQ(view.nearBatchOf(EER_TURRET)->placed().size(), 0u);
    ASSERT_NE(view.nodeOf(near), nullptr);
    EXPECT_EQ(view.nodeOf(near)->getMesh(), _smgr->getMesh(enemyKind(EER_TURRET)->Mesh));
    EXPECT_EQ(view.nodeOf(far)->getMesh(), _smgr->getMesh(enemyKind(EER_TURRET)->FarMesh));
    EXPECT_EQ(view.nodeOf(faint)->getMesh(), _smgr->getMesh(enemyKind(EER_TURRET)->FaintMesh));
  }
  EXPECT_EQ(children(), before) << "the view took its batches and nodes with it";
}

// The faint mesh shows where a kind is FaintAcross pixels across: twice as far for twice the
// size or a screen twice as high, nearer through a wider lens, and never before the distant one.
TEST(CCombatViewDetail, FaintFromFollowsSizeScreenAndLens) {
  const irr::f32 lens = irr::core::PI / 2.5f;
  const irr::f32 turret = CCombatView::faintFrom(3.f, 600.f, lens);
  EXPECT_NEAR(turret * CCombatView::FaintAcross * std::tan(lens / 2.f), 3.f * 600.f, 1.f);
  EXPECT_FLOAT_EQ(CCombatView::faintFrom(6.f, 600.f, lens), 2.f * turret);
  EXPECT_FLOAT_EQ(CCombatView::faintFrom(3.f, 1200.f, lens), 2.f * turret);
  EXPECT_LT(CCombatView::faintFrom(3.f, 600.f, 2.f * lens), turret);
  EXPECT_FLOAT_EQ(CCombatView::faintFrom(0.1f, 600.f, lens), CCombatView::DistantFrom);
  EXPECT_FLOAT_EQ(CCombatView::faintFrom(0.1f, 1200.f, lens), 2.f * CCombatView::DistantFrom);
}

} // namespace
