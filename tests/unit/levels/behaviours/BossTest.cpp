/*
 * Plays fights against a boss built of a hull and two guns and judges them by the events the
 * test's combat run gathers. Hull and guns are separate enemies, and the hull takes no harm while
 * a gun stands. The life left in all of them together picks the attack phase, and each change of
 * phase is reported as an event. The two fights first run until phase 1 is reported, which marks
 * the boss's arrival, and only then measure or shoot.
 */
#include "CombatFixture.h"
#include "levels/behaviours/SBoss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

//! A hull of 200 with two guns of 50 each (300 in all), phases from two thirds and from a
//! third, the last with a ring from the hull.
SEnemySpec twoGunBoss() {
  auto plan = std::make_shared<SBossSpec>();
  plan->Guns = {{irr::core::vector3df(-8.f, 0.f, 0.f), 50, 200, {SFirePattern::Aimed, 1, 0.f, 0}, 1000},
                {irr::core::vector3df(8.f, 0.f, 0.f), 50, 200, {SFirePattern::Spread, 3, 30.f, 0}, 1000}};
  SBossPhase calm, angry, desperate;
  // Two thirds of 300 is 200, just what remains when both guns are gone and the hull is untouched,
  // so losing the guns alone brings this phase on.
  angry.Below = 2.f / 3.f;
  angry.FireRate = 2.f;
  desperate.Below = 1.f / 3.f;
  desperate.HullPattern = {SFirePattern::Ring, 8, 0.f, 0};
  desperate.HullIntervalMs = 700;
  plan->Phases = {calm, angry, desperate};
  SEnemySpec boss = test::placed(EER_BOSS, 0.f, boss::EntryZ);
  boss.Life = 200;
  boss.Boss = plan;
  return boss;
}

// The events number the phases from 1, while phaseAt counts from 0.
std::vector<irr::s32> phases(const test::SCombatRun& run, irr::u32 id) {
  std::vector<irr::s32> out;
  for (const SCombatEvent& event : run.of(ECombatEvent::EnemyPhase))
    if (event.Id == id)
      out.push_back(event.Amount);
  return out;
}

TEST(BossTest, PhasesFollowTheLifeLeft) {
  SBossSpec plan;
  SBossPhase second, third;
  second.Below = 0.6f;
  third.Below = 0.2f;
  plan.Phases = {SBossPhase(), second, third};
  // A bound belongs to the phase it opens: 0.61 is still the first, 0.6 already the second. The
  // last phase holds down to 0.
  const std::pair<irr::f32, std::size_t> cases[] = {{1.f, 0}, {0.61f, 0}, {0.6f, 1}, {0.3f, 1}, {0.2f, 2}, {0.f, 2}};
  for (const auto& [left, phase] : cases)
    EXPECT_EQ(boss::phaseAt(plan, left), phase) << left;
}

TEST(BossTest, ItFliesInThenHoldsAheadOfThePlayerFiringFromItsGunsInsideTheArena) {
  test::SCombatRun run;
  const irr::u32 id = run.Combat.spawn(twoGunBoss());
  ASSERT_EQ(run.Combat.enemies().size(), 3u);
  run.run(30000, [&] { return !phases(run, id).empty(); });
  EXPECT_EQ(phases(run, id), std::vector<irr::s32>{1});
  EXPECT_EQ(run.Events.front().Type, ECombatEvent::EnemyPhase) << "no shot before it arrives";
  // Drops what was gathered on arrival, so the shots counted below are those of the next 20 s.
  run.Events.clear();
  irr::f32 widest = 0.f;
  // The condition serves as a probe: it measures each part out to its edge and returns false, so
  // the run goes its full time.
  run.run(20000, [&] {
    for (const SEnemy& enemy : run.Combat.enemies())
      widest = std::max(widest, std::fabs(enemy.Position.X) + enemyKind(enemy.Kind)->Radius);
    return false;
  });
  EXPECT_LE(widest, 20.f);
  EXPECT_GT(widest, 18.f) << "it swings from side to side";
  // About 20 aimed shots and 20 spreads of 3 in 20 s, all from the guns, the hull silent.
  const std::vector<SCombatEvent> shots = run.of(ECombatEvent::EnemyShot);
  // One shot and three shots a second make 80 in 20 s; the ten either way allow for where the
  // intervals fall.
  EXPECT_GE(shots.size(), 70u);
  EXPECT_LE(shots.size(), 90u);
  for (const SCombatEvent& shot : shots)
    EXPECT_NE(shot.Source, id);
  EXPECT_NEAR(run.Combat.enemy(id)->Position.Z, CCombat::StartPosition.Z + 120.f, 1.f);
}

TEST(BossTest, ItsGunsGoOneByOneTheHullOnlyThenAndItsAttackChangesWithItsLife) {
  test::SCombatRun run;
  const irr::u32 id = run.Combat.spawn(twoGunBoss());
  run.run(30000, [&] { return !phases(run, id).empty(); });
  // The guns get the ids after the hull's, in the order of the plan, the one at x = -8 first.
  const irr::u32 left = id + 1, right = id + 2;
  run.shoot(id, 40);
  run.shoot(left, 50);
  run.run(50);
  const std::vector<SCombatEvent> hits = run.of(ECombatEvent::EnemyHit);
  // The shot at the shielded hull is reported as a hit too, though it costs no life.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(run.Combat.enemy(id)->Life, 200) << "the hull is shielded while a gun stands";
  const std::vector<SCombatEvent> down = run.of(ECombatEvent::EnemyDestroyed);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].Id, left);
  EXPECT_EQ(down[0].Source, id);
  // 250 of 300 left: still the first phase.
  EXPECT_EQ(phases(run, id), std::vector<irr::s32>{1});

  run.shoot(right, 50);
  run.run(50);
  // 200 of 300: under two thirds; the hull is bare now.
  EXPECT_EQ(phases(run, id), (std::vector<irr::s32>{1, 2}));
  EXPECT_TRUE(run.Combat.enemy(id)->Vulnerable);
  // Leaves 90 of 300, which is 0.3 and so under a third.
  run.shoot(id, 110);
  run.run(50);
  EXPECT_EQ(phases(run, id), (std::vector<irr::s32>{1, 2, 3}));
  run.Events.clear();
  run.run(3000);
  // The last phase's rings, from the hull.
  const std::vector<SCombatEvent> rings = run.of(ECombatEvent::EnemyShot);
  // One ring of 8 every 700 ms gives at least four rings in 3000 ms.
  EXPECT_GE(rings.size(), 8u * 4);
  for (const SCombatEvent& shot : rings)
    EXPECT_EQ(shot.Source, id);
  run.shoot(id, 1000);
  run.run(50);
  const std::vector<SCombatEvent> dead = run.of(ECombatEvent::EnemyDestroyed);
  ASSERT_EQ(dead.size(), 1u);
  EXPECT_EQ(dead[0].Id, id);
  EXPECT_EQ(dead[0].Amount, enemyKind(EER_BOSS)->Defaults.Score);
  EXPECT_TRUE(run.Combat.enemies().empty());
}

TEST(BossTest, ItsGunsTakeTheDifficultyAsItsHullDoes) {
  for (const EDifficulty difficulty : {EDifficulty::Easy, EDifficulty::Hard}) {
    test::SCombatRun run(difficulty);
    run.Combat.spawn(twoGunBoss());
    const SDifficultyScale scale = scaleOf(difficulty);
    EXPECT_EQ(run.Combat.enemies()[0].Life, std::lround(200 * scale.Life));
    EXPECT_EQ(run.Combat.enemies()[1].Life, std::lround(50 * scale.Life));
    EXPECT_EQ(run.Combat.enemies()[1].Placed.FireIntervalMs, std::lround(1000 / scale.FireRate));
    // The guns share the hull's damage, which is already scaled; scaling it a second time for them
    // would show here.
    EXPECT_EQ(run.Combat.enemies()[1].Placed.Damage, run.Combat.enemies()[0].Placed.Damage);
  }
}

} // namespace
