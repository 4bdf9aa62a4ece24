// The combat alone: ticks in, events out, no device.
#include "levels/CCombat.h"
#include "levels/EnemyKinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace {

using ::testing::ElementsAre;

// Starts from the kind's own defaults, so fields not set here follow the table. The interval of 60
// s and the range of 1 keep the turret quiet unless a test overrides them, which leaves the events
// to what the test itself does.
SEnemySpec turret(irr::f32 x, irr::f32 z, irr::s32 life = 10) {
  SEnemySpec placement = enemyKind(EER_TURRET)->Defaults;
  placement.Kind = EER_TURRET;
  placement.X = x;
  placement.Z = z;
  placement.Life = life;
  placement.Score = 250;
  placement.FireIntervalMs = 60000;
  placement.Range = 1.f;
  return placement;
}

std::vector<ECombatEvent> typesOf(const std::vector<SCombatEvent>& events) {
  std::vector<ECombatEvent> types;
  for (const SCombatEvent& event : events)
    types.push_back(event.Type);
  return types;
}

//! Ticks until done() or limit ticks; the events of every tick in order.
std::vector<SCombatEvent> run(
    CCombat& combat, const SPilotInput& input, int limit, const std::function<bool()>& done = [] { return false; }) {
  std::vector<SCombatEvent> all;
  // done() is asked before each tick, the first included, so a condition that already holds costs
  // no tick. A callback that returns false can therefore also sample the state between ticks.
  for (int i = 0; i < limit && !done(); ++i) {
    combat.tick(input);
    // Copied after each tick, because events() holds the last tick's events only.
    all.insert(all.end(), combat.events().begin(), combat.events().end());
  }
  return all;
}

// The gun's bullets fly 16 or 17 units a tick; the turret stands between two of their stops, so
// only their paths meet it.
TEST(CCombat, TheGunsBulletsHitATurretBetweenTheirStopsAndDestroyItOnce) {
  CCombat combat;
  combat.respawnPlayer();
  const irr::u32 id = combat.spawn(turret(0.f, -111.7f));
  SPilotInput shoot;
  shoot.Shoot = true;
  const std::vector<SCombatEvent> events = run(combat, shoot, 60, [&] { return combat.enemies().empty(); });
  std::vector<SCombatEvent> hits;
  std::copy_if(events.begin(), events.end(), std::back_inserter(hits), [](const SCombatEvent& e) {
    return e.Type == ECombatEvent::EnemyHit || e.Type == ECombatEvent::EnemyDestroyed;
  });
  // Two bullets give three events: the life goes from 10 to 5 to 0, and the bullet that ends it is
  // reported as a hit first and then as the destruction.
  ASSERT_THAT(typesOf(hits), ElementsAre(ECombatEvent::EnemyHit, ECombatEvent::EnemyHit, ECombatEvent::EnemyDestroyed))
      << "life 10, 5 a bullet";
  EXPECT_EQ(hits.back().Id, id);
  EXPECT_EQ(hits.back().Amount, 250) << "its score";
  EXPECT_EQ(hits.back().Position, irr::core::vector3df(0.f, 0.f, -111.7f));
  // Position is the turret's centre, At the place of contact. The bullet comes from the -z side,
  // so At lies short of the centre by the turret's radius plus 2.
  EXPECT_NEAR(hits.back().At.Z, -111.7f + -(enemyKind(EER_TURRET)->Radius + 2.f), 0.01f)
      << "where the bullet's sphere first touched it";
  combat.tick(shoot);
  // Each also accepts an empty list, so it does not matter whether the gun fires in this tick. A
  // hit kept from an earlier tick would fail it.
  EXPECT_THAT(typesOf(combat.events()), ::testing::Each(ECombatEvent::PlayerShot)) << "the events are the tick's";
}

// One row: a difficulty, and what a life of 100, an interval of 1000 ms, a shot speed of 40 and a
// damage of 10 become under it.
struct SScaled {
  EDifficulty Difficulty;
  irr::s32 Life;
  // The interval shrinks as the fire rate grows, and is rounded to the nearest millisecond: 1000 /
  // 0.7 gives 1429, 1000 / 1.35 gives 741.
  irr::u32 IntervalMs;
  irr::f32 ShotSpeed;
  irr::s32 Damage;
};

class CCombatDifficulty : public ::testing::TestWithParam<SScaled> {};

TEST_P(CCombatDifficulty, ScalesWhatTheLevelFileSays) {
  CCombat combat(GetParam().Difficulty);
  SEnemySpec placement = turret(0.f, 0.f, 100);
  placement.FireIntervalMs = 1000;
  placement.ShotSpeed = 40.f;
  placement.Damage = 10;
  combat.spawn(placement);
  const SEnemy& enemy = combat.enemies().front();
  // Read without a tick in between: the scaling is done at the spawn, in the enemy's life as well
  // as in the placement it keeps.
  EXPECT_EQ(enemy.Life, GetParam().Life);
  EXPECT_EQ(enemy.Placed.FireIntervalMs, GetParam().IntervalMs);
  EXPECT_FLOAT_EQ(enemy.Placed.ShotSpeed, GetParam().ShotSpeed);
  EXPECT_EQ(enemy.Placed.Damage, GetParam().Damage);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, CCombatDifficulty,
                         ::testing::Values(SScaled{EDifficulty::Easy, 70, 1429, 34.f, 6},
                                           SScaled{EDifficulty::Normal, 100, 1000, 40.f, 10},
                                           SScaled{EDifficulty::Hard, 140, 741, 48.f, 15}),
                         [](const ::testing::TestParamInfo<SScaled>& info) {
                           // gtest accepts only letters, digits and underscores in these names and
                           // wants them unique, so nameOf has to give such a name for each
                           // difficulty.
                           return std::string(nameOf(info.param.Difficulty));
                         });

// A turret in front of the craft, in range: it turns, fires, and its bullets hit the craft,
// which the shield protects at first; the last hit loses it, and the missiles chasing it go
// up with it.
TEST(CCombat, ATurretsShotsHurtTheCraftOnceItsShieldIsDownUntilItIsLost) {
  CCombat combat;
  combat.respawnPlayer();
  SEnemySpec placement = turret(0.f, -120.f, 500);
  placement.FireIntervalMs = 200;
  placement.Range = 100.f;
  placement.Damage = 30;
  combat.spawn(placement);
  // Keeps the turret's interval and damage. Only the speed of 5 makes its missiles so slow that
  // one is still in the air when the turret's bullets have finished the craft.
  SEnemySpec launcher = placement;
  launcher.Kind = EER_LAUNCHER;
  launcher.X = 15.f;
  launcher.Z = -60.f;
  launcher.Range = 300.f;
  launcher.ShotSpeed = 5.f;
  combat.spawn(launcher);

  const std::vector<SCombatEvent> events = run(combat, SPilotInput(), 600, [&] { return !combat.player().InPlay; });
  ASSERT_FALSE(combat.player().InPlay);
  std::vector<irr::s32> hurt;
  bool shielded = false;
  for (const SCombatEvent& event : events)
    if (event.Type == ECombatEvent::PlayerHit) {
      // Kind tells whether the shot got through: 1 when it hurt the craft, with the damage in
      // Amount, anything else when the shield took it.
      if (event.Kind == 1)
        hurt.push_back(event.Amount);
      else
        shielded = true;
    }
  EXPECT_TRUE(shielded) << "the first shots meet the shield";
  // After three shots 10 life is left, but the fourth still reports its full 30 and not the 10 it
  // could take. The next check therefore allows a life below zero.
  EXPECT_THAT(hurt, ElementsAre(30, 30, 30, 30)) << "100 life, 30 a shot";
  EXPECT_LE(combat.player().Life, 0);
  const auto lost = std::find_if(events.begin(), events.end(),
                                 [](const SCombatEvent& e) { return e.Type == ECombatEvent::PlayerLost; });
  ASSERT_NE(lost, events.end());
  // The search starts at the loss, so a missile that went up earlier does not count. As run()
  // stops once the craft is out of play, the missile has to go in the same tick as the craft.
  EXPECT_TRUE(std::any_of(lost, events.end(), [](const SCombatEvent& e) {
    return e.Type == ECombatEvent::ProjectileDestroyed && e.Kind == EPR_ENEMY_MISSILE;
  })) << "the launcher's slow missile was still on its way";
  EXPECT_TRUE(std::none_of(combat.projectiles().begin(), combat.projectiles().end(),
                           [](const SProjectile& p) { return p.Kind == EPR_ENEMY_MISSILE; }));

  const std::size_t shots = combat.projectiles().size();
  // 120 ticks are about 2 s, ten of the enemies' intervals of 200 ms. Bullets in flight may leave
  // meanwhile, so the count may fall but not grow.
  run(combat, SPilotInput(), 120);
  EXPECT_LE(combat.projectiles().size(), shots) << "no enemy fires at a lost craft";
}

TEST(CCombat, AMissileTurnsAtMostItsTurnRateATickTowardsTheEnemyItChasesAndHitsIt) {
  CCombat combat;
  combat.respawnPlayer();
  // Ahead at the side of the arena: the missile leaves along +z and must turn by some 20 degrees.
  const irr::u32 target = combat.spawn(turret(18.f, -120.f, 1000));
  SPilotInput missile;
  missile.Missile = true;
  combat.tick(missile);
  ASSERT_EQ(combat.player().MissilesLeft, CCombat::MissilesPerLife - 1);
  ASSERT_EQ(combat.projectiles().size(), 1u);
  EXPECT_EQ(combat.projectiles().front().Target, target);
  const irr::f32 rate = projectileKind(EPR_PLAYER_MISSILE)->TurnPerTick;
  std::vector<irr::f32> turns;
  irr::f32 heading = 0.f;
  // The callback samples the heading before each tick: turns[0] covers the tick of the launch,
  // turns[1] the first tick after it.
  const std::vector<SCombatEvent> events = run(combat, SPilotInput(), 600, [&] {
    if (combat.projectiles().empty())
      return true;
    const irr::f32 now = combat.projectiles().front().Direction.getHorizontalAngle().Y;
    // The target lies towards +x, so the heading climbs from 0 and plain differences do; on the
    // other side the angle would wrap at 360.
    turns.push_back(now - heading);
    heading = now;
    return false;
  });
  ASSERT_GT(turns.size(), 4u);
  EXPECT_NEAR(turns[1], rate, 0.01f) << "it turns as fast as it may";
  EXPECT_LE(*std::max_element(turns.begin(), turns.end()), rate + 0.01f);
  const auto hit = std::find_if(events.begin(), events.end(),
                                [](const SCombatEvent& e) { return e.Type == ECombatEvent::EnemyHit; });
  ASSERT_NE(hit, events.end());
  EXPECT_EQ(hit->Id, target);
  EXPECT_EQ(hit->Amount, 40);
}

// A whole and its part: the part keeps its place on the whole as the whole turns, the player's
// shots stop at a part that cannot be hurt yet, and the whole takes its parts with it.
TEST(CCombat, APartFollowsItsWholeAndGoesWithIt) {
  // No craft in play: nothing turns towards it.
  CCombat combat;
  const irr::u32 whole = combat.spawn(turret(0.f, -100.f, 5));
  // A copy of the whole, its life of 5 included, made into a part by its parent and offset. It
  // goes straight into the list without a spawn, so the test has to give it an id that differs
  // from the whole's.
  SEnemy part = combat.enemies().front();
  part.Id = 999;
  part.Parent = whole;
  part.Offset = irr::core::vector3df(10.f, 0.f, 0.f);
  part.Vulnerable = false;
  combat.enemies().push_back(part);
  combat.enemies().front().Yaw = 90.f;
  combat.tick(SPilotInput());
  const SEnemy* placed = combat.enemy(999);
  ASSERT_NE(placed, nullptr);
  // The offset is in the whole's own frame. Turned by a yaw of 90 degrees, (10, 0, 0) becomes (0,
  // 0, -10), and added to the whole's (0, 0, -100) it gives z = -110. Until the tick the part
  // still had the whole's position.
  EXPECT_NEAR(placed->Position.X, 0.f, 0.01f);
  EXPECT_NEAR(placed->Position.Z, -110.f, 0.01f) << "the whole faces +x: its right is -z";

  // A bullet of the player at the part: it stops there and hurts nothing.
  SShot shot;
  shot.Projectile = EPR_PLAYER_BULLET;
  // No direction is set, so this relies on the default one along +z, which leads from 20 units
  // short of the part straight to it.
  shot.From = placed->Position - irr::core::vector3df(0.f, 0.f, 20.f);
  shot.Speed = 1000.f;
  // Ten times the part's life, so it survives by the Vulnerable flag alone.
  shot.Damage = 50;
  combat.fire(shot, true);
  combat.tick(SPilotInput());
  // Looked up again, since a tick may change the list and leave the earlier pointer stale.
  ASSERT_NE(combat.enemy(999), nullptr);
  EXPECT_TRUE(combat.projectiles().empty());

  // From beyond the whole, away from the part.
  shot.From = irr::core::vector3df(0.f, 0.f, -80.f);
  // Flying along -z from z = -80, the bullet meets the whole at -100 before it could reach the
  // part at -110, which would stop it.
  shot.Direction = irr::core::vector3df(0.f, 0.f, -1.f);
  combat.fire(shot, true);
  combat.tick(SPilotInput());
  EXPECT_TRUE(combat.enemies().empty());
  const std::vector<ECombatEvent> types = typesOf(combat.events());
  // One bullet, two events: the part goes with its parent although it could not be hurt itself,
  // and is reported on its own.
  EXPECT_EQ(std::count(types.begin(), types.end(), ECombatEvent::EnemyDestroyed), 2);
}

TEST(CCombat, APickupInTheCraftsWayIsTakenOnceAndAnotherRunsOut) {
  CCombat combat;
  combat.respawnPlayer();
  SPickup ahead;
  // The number only has to come back unchanged in the event.
  ahead.Kind = 7;
  ahead.Position = CCombat::StartPosition + irr::core::vector3df(0.f, 0.f, 20.f);
  const irr::u32 id = combat.addPickup(ahead);
  SPickup fleeting = ahead;
  // Far enough to the side for a craft flying straight ahead to miss it. Its 500 ms run out well
  // within the 60 ticks, about 1 s.
  fleeting.Position.X += 15.f;
  fleeting.LifetimeMs = 500;
  combat.addPickup(fleeting);
  SPilotInput forward;
  forward.Forward = true;
  std::vector<SCombatEvent> taken;
  for (const SCombatEvent& event : run(combat, forward, 60))
    if (event.Type == ECombatEvent::PickupTaken)
      taken.push_back(event);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].Id, id);
  EXPECT_EQ(taken[0].Kind, 7u);
  EXPECT_TRUE(combat.pickups().empty()) << "the other ran out";
}

// A gun of its own: three shots a pull, a pull every 250 ms; each shot heats the gun.
TEST(CCombat, AGunOfItsOwnFiresWhatItGivesAsOftenAsItSays) {
  CCombat combat;
  combat.respawnPlayer();
  // A gun appends its shots to the list and returns the milliseconds until it may be pulled again.
  // Launching the shots, reporting them and adding the heat is left to the combat.
  combat.setGun([](const SCombatPlayer& player, irr::u32 mode, std::vector<SShot>& shots) -> irr::u32 {
    for (irr::f32 x : {-2.f, 0.f, 2.f}) {
      SShot shot;
      shot.Projectile = EPR_PLAYER_BULLET;
      shot.From = player.Position + irr::core::vector3df(x, 0.f, 0.f);
      shot.Speed = 500.f;
      shot.Damage = static_cast<irr::s32>(player.Weapon.Level + mode);
      shots.push_back(shot);
    }
    return 250;
  });
  SPilotInput shoot;
  shoot.Shoot = true;
  combat.tick(shoot);
  EXPECT_THAT(typesOf(combat.events()),
              ElementsAre(ECombatEvent::PlayerShot, ECombatEvent::PlayerShot, ECombatEvent::PlayerShot));
  // Heat counts shots, not pulls: three shots at 10 each.
  EXPECT_FLOAT_EQ(combat.player().Heat, 30.f);
  const irr::u32 first = combat.getTimeMs();
  run(combat, shoot, 60, [&] { return combat.projectiles().size() > 3; });
  EXPECT_EQ(combat.projectiles().size(), 6u);
  EXPECT_GE(combat.getTimeMs() - first, 250u) << "the second pull in the first tick 250 ms after the first";
  // The pull waits for the first tick at or after 250 ms, so it comes less than one tick, at most
  // 17 ms, late.
  EXPECT_LT(combat.getTimeMs() - first, 250u + 17u);
  combat.setGun(nullptr);
  // 30 ticks are nearly half a second, enough for what is left of the last pull's 250 ms to pass.
  run(combat, shoot, 30, [&] { return combat.projectiles().size() > 6; });
  EXPECT_EQ(combat.projectiles().size(), 7u) << "the plain gun again: one bullet";
}

// The kinds' rows are all that the rest reads: each names its meshes, a projectile there is,
// and behaviours.
TEST(EnemyKinds, EveryRowIsWhole) {
  ASSERT_GE(enemyKindCount(), 2u);
  for (std::size_t k = 0; k < enemyKindCount(); ++k) {
    const SEnemyKind& kind = enemyKinds()[k];
    SCOPED_TRACE(kind.Key);
    // The lookup gives the row's index, so two rows with the same key would fail here: one of them
    // would be answered with the other's index.
    EXPECT_EQ(enemyKindKeyed(kind.Key), k);
    EXPECT_TRUE(kind.Mesh && kind.FarMesh && kind.FaintMesh && kind.Name);
    EXPECT_GT(kind.Radius, 0.f);
    EXPECT_NE(projectileKind(kind.Projectile), nullptr);
    EXPECT_TRUE(kind.Move || kind.Fire || kind.Spawn);
  }
  // An unknown key gives the count, one past the last row, and enemyKind answers that with null. A
  // caller can thus pass the result on and test only the pointer.
  EXPECT_EQ(enemyKindKeyed("no such kind"), enemyKindCount());
  EXPECT_EQ(enemyKind(static_cast<irr::u32>(enemyKindCount())), nullptr);
}

} // namespace
