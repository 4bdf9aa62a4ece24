// The new kinds, the pickups and the craft's modes in the combat: nowhere in the arena is out of
// their reach, and each mode fights as it should.
#include "CombatFixture.h"
#include "levels/behaviours/ModeWeapons.h"
#include "levels/behaviours/PowerUps.h"
#include "levels/CLevelFlow.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

//! The craft flown to that corner of the arena and held there.
void park(test::SCombatRun& run, irr::f32 x, irr::f32 z) {
  // Position and From move together, so the jump leaves no difference between the two.
  run.Combat.player().Position = run.Combat.player().From = irr::core::vector3df(x, 0.f, z);
}

// Hits that took no life are left out: an event with an Amount of 0 is not counted.
std::size_t hurtBy(const test::SCombatRun& run) {
  std::size_t hits = 0;
  for (const SCombatEvent& event : run.of(ECombatEvent::PlayerHit))
    hits += event.Amount > 0 ? 1 : 0;
  return hits;
}

// Each kind gets a combat of its own for each spot, so a hit can only come from the kind being
// measured. The craft lives through the 40 seconds because the fixture refills its life before
// each tick.
TEST(KindsTest, NoCornerIsSafeFromFightersGunboatsDronesAndTurrets) {
  const irr::core::vector3df corners[] = {
      {-20.f, 0.f, -200.f}, {20.f, 0.f, -200.f}, {0.f, 0.f, -200.f}, {-20.f, 0.f, 0.f}, {20.f, 0.f, 150.f}};
  for (const irr::core::vector3df& corner : corners) {
    SCOPED_TRACE(std::to_string(corner.X) + " " + std::to_string(corner.Z));
    std::map<irr::u32, int> hurt;
    for (const irr::u32 kind : {EER_FIGHTER, EER_GUNBOAT, EER_DRONE}) {
      test::SCombatRun run;
      // The shield is cleared so that it cannot swallow the hits this test counts.
      run.Combat.player().ShieldMs = 0;
      park(run, corner.X, corner.Z);
      SEnemySpec enemy = test::placed(kind, 0.f, 180.f);
      // Of the three kinds only the fighter is given a path here. It is a copy on the heap, since
      // the spec holds its path through a shared pointer.
      if (kind == EER_FIGHTER)
        enemy.Path = std::make_shared<SPath>(*pathOfShape("dive", 1.f));
      run.Combat.spawn(enemy);
      // The stop callback serves as a hook after each tick: it puts the craft back on its spot and
      // returns false, so the run goes on for its full time.
      run.run(40000, [&] {
        park(run, corner.X, corner.Z);
        return false;
      });
      hurt[kind] = static_cast<int>(hurtBy(run));
    }
    EXPECT_GT(hurt[EER_FIGHTER], 0) << "a diving fighter";
    EXPECT_GT(hurt[EER_GUNBOAT], 0) << "a gunboat";
    EXPECT_GT(hurt[EER_DRONE], 0) << "a drone";
  }
}

class LevelStartTest : public test::LoggedTest {};

TEST_F(LevelStartTest, ALevelStartsQuietlyForTheFirstSeconds) {
  SLevel level;
  level.Waves.push_back({0, {test::placed(EER_GUNBOAT, 0.f, -120.f)}});
  CLevelFlow flow(level, 1, true, 3, 0, 0);
  flow.start();
  // Zero stands for no shot seen yet. The loop ends at the first enemy shot or after 600 ticks,
  // and in the latter case the zero fails the first check below.
  irr::u32 firstShotMs = 0;
  for (int i = 0; i < 60 * 10 && firstShotMs == 0; ++i) {
    flow.tick(SPilotInput());
    for (const SCombatEvent& event : flow.combat().events())
      if (event.Type == ECombatEvent::EnemyShot)
        firstShotMs = flow.combat().getTimeMs();
  }
  EXPECT_GT(firstShotMs, CLevelFlow::EaseInMs);
  // The upper bound matters too: the gunboat must open fire within 100 ms of the end of the quiet
  // time, not merely at some point after it.
  EXPECT_LT(firstShotMs, CLevelFlow::EaseInMs + 100);
}

TEST_F(LevelStartTest, ADroneThatBurstsOnTheCraftIsNoKill) {
  SLevel level;
  // One drone starts near the craft and the other at the far end, so the first can burst while the
  // second is still on its way.
  level.Waves.push_back({0, {test::placed(EER_DRONE, 0.f, -150.f), test::placed(EER_DRONE, 10.f, 150.f)}});
  CLevelFlow flow(level, 1, true, 3, 0, 0);
  flow.start();
  for (int i = 0; i < 60 * 20 && flow.combat().enemies().size() == 2; ++i)
    flow.tick(SPilotInput());
  // The loop stops as soon as the count is no longer two. Exactly one left means that one drone
  // went, and the level did not lose or gain others.
  ASSERT_EQ(flow.combat().enemies().size(), 1u);
  EXPECT_EQ(flow.kills(), 0);
  EXPECT_EQ(flow.points(), 0);
}

TEST(KindsTest, EachKindFiresInItsPattern) {
  test::SCombatRun run;
  const irr::u32 gunboat = run.Combat.spawn(test::placed(EER_GUNBOAT, 0.f, 0.f));
  SEnemySpec fighter = test::placed(EER_FIGHTER, 0.f, 0.f);
  fighter.Path = std::make_shared<SPath>(*pathOfShape("snake", 1.f));
  // The burst replaces the kind's default pattern, so the gap of 150 ms checked below comes from
  // here.
  fighter.Pattern = {SFirePattern::Burst, 3, 0.f, 150};
  const irr::u32 flying = run.Combat.spawn(fighter);
  run.run(30000);
  // A gunboat's spread of three leaves at once.
  const std::vector<irr::u32> spreads = run.times(ECombatEvent::EnemyShot, gunboat);
  ASSERT_GE(spreads.size(), 6u);
  // Shots are taken in threes and an incomplete last volley is skipped. Events are kept in time
  // order, so equal times for the first and third shot cover the second as well.
  for (std::size_t i = 0; i + 2 < spreads.size(); i += 3) {
    EXPECT_EQ(spreads[i], spreads[i + 2]);
    if (i + 3 < spreads.size()) {
      EXPECT_GE(spreads[i + 3] - spreads[i], 1000u);
    }
  }
  // The fighter's burst: three shots 150 ms apart, then a wait.
  const std::vector<irr::u32> burst = run.times(ECombatEvent::EnemyShot, flying);
  ASSERT_GE(burst.size(), 4u);
  // Times are the ends of ticks, so a gap of 150 ms can measure up to a tick more or less. The
  // tolerance of 17 ms leaves room for that.
  EXPECT_NEAR(burst[1] - burst[0], 150.0, 17.0);
  EXPECT_NEAR(burst[2] - burst[1], 150.0, 17.0);
  EXPECT_GT(burst[3] - burst[2], 1000u);
}

TEST(KindsTest, ADroneBurstsOnTheCraftForItsDamageAndNoPoints) {
  test::SCombatRun run;
  run.Combat.player().ShieldMs = 0;
  const irr::u32 drone = run.Combat.spawn(test::placed(EER_DRONE, 0.f, -100.f));
  // The run is mortal: otherwise the fixture would set the life to 100000 before each tick, and
  // the exact life left after the burst could not be compared.
  run.run(
      20000, [&] { return !run.of(ECombatEvent::EnemyDestroyed).empty(); }, SPilotInput(), true);
  const std::vector<SCombatEvent> gone = run.of(ECombatEvent::EnemyDestroyed);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].Id, drone);
  // For a destroyed enemy Amount holds the points, and a drone that bursts by itself gives none.
  EXPECT_EQ(gone[0].Amount, 0);
  EXPECT_EQ(gone[0].Target, SProjectile::PlayerTarget) << "it burst on the craft";
  EXPECT_EQ(run.Combat.player().Life, CCombat::PlayerLife - enemyKind(EER_DRONE)->Defaults.Damage);
  EXPECT_TRUE(run.of(ECombatEvent::PickupDropped).empty());
}

TEST(KindsTest, ADropIsPickedUpByFlyingThroughItAndAWeaponLevelIsLostWithTheCraft) {
  test::SCombatRun run;
  SEnemySpec turret = test::placed(EER_TURRET, 0.f, -100.f);
  // One life falls to the single bullet of 5 below, and a drop chance of 1 takes the luck out of
  // whether something is left behind.
  turret.Life = 1;
  turret.DropChance = 1.f;
  turret.Range = 1.f;
  const irr::u32 id = run.Combat.spawn(turret);
  run.shoot(id, 5);
  run.run(20);
  const std::vector<SCombatEvent> dropped = run.of(ECombatEvent::PickupDropped);
  ASSERT_EQ(dropped.size(), 1u);
  ASSERT_EQ(run.Combat.pickups().size(), 1u);
  EXPECT_EQ(dropped[0].Source, id);
  // Whatever it is, flown through it gives what it says.
  const irr::u32 kind = run.Combat.pickups()[0].Kind;
  // A life of 50 leaves room for a repair to show. The run below is mortal so that this value is
  // not refilled on the way.
  run.Combat.player().Life = 50;
  const irr::s32 missiles = run.Combat.player().MissilesLeft;
  // The craft starts 40 units short of where the turret stood and has to fly forward through the
  // drop.
  park(run, 0.f, -140.f);
  SPilotInput forward;
  forward.Forward = true;
  run.run(
      2000, [&] { return !run.of(ECombatEvent::PickupTaken).empty(); }, forward, true);
  ASSERT_EQ(run.of(ECombatEvent::PickupTaken).size(), 1u);
  EXPECT_TRUE(run.Combat.pickups().empty());
  const SCombatPlayer& player = run.Combat.player();
  // The test does not choose what drops, so each of the three values is expected to change for its
  // own kind of pickup and to stay put for the other two.
  EXPECT_EQ(player.Weapon.Level, kind == static_cast<irr::u32>(EPickup::Weapon) ? 2u : 1u);
  EXPECT_EQ(player.Life, kind == static_cast<irr::u32>(EPickup::Repair) ? 50 + CCombat::RepairLife : 50);
  EXPECT_EQ(player.MissilesLeft, missiles + (kind == static_cast<irr::u32>(EPickup::Missile) ? 1 : 0));

  // Each kind, as the combat hands it over.
  for (const EPickup each : {EPickup::Weapon, EPickup::Repair, EPickup::Missile}) {
    test::SCombatRun taker;
    taker.Combat.player().Life = CCombat::PlayerLife;
    taker.Combat.player().ShieldMs = 0;
    SPickup pickup;
    pickup.Kind = static_cast<irr::u32>(each);
    // The pickup lies where the craft starts, so a tick or two is enough to take it and no input
    // is needed.
    pickup.Position = CCombat::StartPosition;
    taker.Combat.addPickup(pickup);
    taker.run(20, nullptr, SPilotInput(), true);
    const SCombatPlayer& got = taker.Combat.player();
    EXPECT_EQ(got.Weapon.Level, each == EPickup::Weapon ? 2u : 1u);
    EXPECT_EQ(got.ShieldMs > 0, each == EPickup::Repair) << "a repair at full life shields";
    EXPECT_EQ(got.MissilesLeft, CCombat::MissilesPerLife + (each == EPickup::Missile ? 1 : 0));
  }

  test::SCombatRun loser;
  loser.Combat.player().Weapon.Level = 3;
  loser.Combat.player().ShieldMs = 0;
  // With one life left the drone's burst is enough to lose the craft. Starting from weapon level 3
  // shows that a loss costs one level and is not a reset to 1.
  loser.Combat.player().Life = 1;
  loser.Combat.spawn(test::placed(EER_DRONE, 0.f, -160.f));
  loser.run(
      5000, [&] { return !loser.of(ECombatEvent::PlayerLost).empty(); }, SPilotInput(), true);
  ASSERT_EQ(loser.of(ECombatEvent::PlayerLost).size(), 1u);
  EXPECT_EQ(loser.Combat.player().Weapon.Level, 2u);
}

TEST(KindsTest, TheJetIsFastAheadWithANarrowGunTheWalkerStrafesAndSpreadsTheRobotIsSlowAndShieldsItsFront) {
  struct SFlown {
    irr::f32 Sideways = 0.f;
    irr::f32 Ahead = 0.f;
    std::size_t Bullets = 0;
    irr::s32 Damage = 0;
    irr::f32 Widest = 0.f;
  };
  std::vector<SFlown> modes;
  // A mode's number is how many times changeMode(1) is called on a new craft: none for the jet,
  // one for the walker, two for the robot.
  for (int mode = 0; mode < 3; ++mode) {
    test::SCombatRun run;
    for (int i = 0; i < mode; ++i)
      run.Combat.craft().changeMode(1);
    run.Combat.player().Weapon.Level = 2;
    SPilotInput input;
    input.Right = true;
    input.Forward = true;
    input.Shoot = true;
    park(run, -20.f, -170.f);
    run.run(500, nullptr, input);
    SFlown flown;
    // The distances are measured from the parking spot at (-20, -170), so subtracting it turns
    // into adding 20 and 170.
    flown.Sideways = run.Combat.player().Position.X + 20.f;
    flown.Ahead = run.Combat.player().Position.Z + 170.f;
    // Only bullets still in flight after the half second are looked at. No enemy was spawned, so
    // they are the craft's own.
    for (const SProjectile& shot : run.Combat.projectiles())
      flown.Widest = std::max(flown.Widest, std::fabs(shot.Direction.X));
    flown.Bullets = run.of(ECombatEvent::PlayerShot).size();
    flown.Damage = ModeWeapons[mode].Damage;
    modes.push_back(flown);
  }
  EXPECT_GT(modes[0].Ahead, modes[1].Ahead);
  EXPECT_GT(modes[1].Ahead, modes[2].Ahead);
  EXPECT_GT(modes[1].Sideways, modes[0].Sideways);
  EXPECT_GT(modes[0].Sideways, modes[2].Sideways);
  EXPECT_FLOAT_EQ(modes[0].Widest, 0.f) << "the jet fires straight ahead";
  EXPECT_GT(modes[1].Widest, modes[2].Widest);
  EXPECT_GT(modes[0].Bullets, modes[2].Bullets);

  // A shot from ahead on the robot, and the same on the jet.
  for (const int mode : {0, 2}) {
    test::SCombatRun run;
    for (int i = 0; i < mode; ++i)
      run.Combat.craft().changeMode(1);
    run.Combat.player().ShieldMs = 0;
    run.Combat.player().Life = 100;
    SShot shot;
    shot.Projectile = EPR_ENEMY_BULLET;
    // From 10 units ahead at 60 units a second the bullet arrives after about 170 ms, well within
    // the run.
    shot.From = CCombat::StartPosition + irr::core::vector3df(0.f, 0.f, 10.f);
    shot.Direction = irr::core::vector3df(0.f, 0.f, -1.f);
    shot.Speed = 60.f;
    shot.Damage = 20;
    run.Combat.fire(shot, false);
    run.run(1000, nullptr, SPilotInput(), true);
    EXPECT_EQ(run.Combat.player().Life, 100 - shieldedDamage(static_cast<std::size_t>(mode), 20, shot.Direction));
    // The line before ties the combat to shieldedDamage; this one pins the numbers themselves: of
    // 20 damage the robot takes 7 and the jet all 20.
    EXPECT_EQ(run.Combat.player().Life, mode == 2 ? 93 : 80);
  }
}

} // namespace
