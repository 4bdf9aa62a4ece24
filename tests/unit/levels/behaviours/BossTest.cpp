#include "levels/behaviours/CBoss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const irr::u32 Tick = 16;
const irr::core::vector3df Player(0.f, 0.f, -170.f);

//! A hull of 200 with two guns of 50 each (300 in all), and phases from two thirds and from a third.
SBossSpec twoGuns() {
  SBossSpec spec;
  spec.HullLife = 200;
  spec.Guns = {{irr::core::vector3df(-8.f, 0.f, 0.f), 50, 3.f, {SFirePattern::Aimed, 1, 0.f, 0}, 1000},
               {irr::core::vector3df(8.f, 0.f, 0.f), 50, 3.f, {SFirePattern::Spread, 3, 30.f, 0}, 1000}};
  SBossPhase calm, angry, desperate;
  angry.Below = 2.f / 3.f;
  angry.FireRate = 2.f;
  desperate.Below = 1.f / 3.f;
  desperate.HullPattern = {SFirePattern::Ring, 8, 0.f, 0};
  desperate.HullIntervalMs = 700;
  // Given out of order: the boss takes them by threshold.
  spec.Phases = {calm, desperate, angry};
  return spec;
}

std::vector<CBoss::SEvent::EKind> kinds(const std::vector<CBoss::SEvent>& events) {
  std::vector<CBoss::SEvent::EKind> out;
  for (const CBoss::SEvent& event : events)
    out.push_back(event.Kind);
  return out;
}

//! Flies the boss until it has arrived.
void arrive(CBoss& boss) {
  for (int i = 0; i < 60 * 60 && !boss.hasArrived(); ++i)
    EXPECT_TRUE(boss.update(Tick, Player).empty()) << "no shot before it arrives";
}

TEST(BossTest, ItFliesInHoldsAheadOfThePlayerAndFiresFromItsGunsInsideTheArena) {
  CBoss boss(twoGuns(), 0.f);
  EXPECT_GT(boss.getPosition().Z, 200.f);
  arrive(boss);
  ASSERT_TRUE(boss.hasArrived());
  EXPECT_EQ(kinds(boss.takeEvents()), std::vector<CBoss::SEvent::EKind>{CBoss::SEvent::Arrived});
  std::size_t shots = 0;
  irr::f32 widest = 0.f;
  for (int i = 0; i < 60 * 20; ++i) {
    for (const CBoss::SShot& shot : boss.update(Tick, Player)) {
      ++shots;
      EXPECT_LT(shot.Direction.Z, 0.f) << "towards the player";
    }
    for (std::size_t part = 0; part < boss.getPartCount(); ++part)
      widest = std::max(widest, std::fabs(boss.getPartPosition(part).X) + boss.getPartRadius(part));
  }
  EXPECT_LE(widest, 20.f);
  EXPECT_GT(widest, 18.f) << "it swings from side to side";
  // About 20 aimed shots and 20 spreads of 3 in 20 s.
  EXPECT_GE(shots, 70u);
  EXPECT_LE(shots, 90u);
  EXPECT_NEAR(boss.getPosition().Z, Player.Z + 120.f, 1.f);
  EXPECT_TRUE(boss.takeEvents().empty());
}

TEST(BossTest, ItsGunsGoOneByOneTheHullIsArmouredUntilThenAndItsPhasesFollowItsLife) {
  CBoss boss(twoGuns(), 0.f);
  arrive(boss);
  boss.takeEvents();
  EXPECT_EQ(boss.hit(0, 40), 40 / CBoss::ArmourDivisor);
  EXPECT_EQ(boss.hit(1, 30), 30);
  EXPECT_TRUE(boss.takeEvents().empty());
  EXPECT_EQ(boss.getPhase(), 0u);
  // 300 - 10 - 30 - 20 = 240 of 300: not yet two thirds.
  EXPECT_EQ(boss.hit(1, 500), 20);
  const std::vector<CBoss::SEvent> gunDown = boss.takeEvents();
  ASSERT_EQ(kinds(gunDown), std::vector<CBoss::SEvent::EKind>{CBoss::SEvent::PartDestroyed});
  EXPECT_EQ(gunDown[0].Index, 1u);
  EXPECT_EQ(boss.hit(1, 10), 0) << "a part shot off takes nothing more";
  EXPECT_EQ(boss.hit(2, 50), 50);
  // 190 left, under two thirds: the second phase; the hull is bare now.
  EXPECT_EQ(kinds(boss.takeEvents()),
            (std::vector<CBoss::SEvent::EKind>{CBoss::SEvent::PartDestroyed, CBoss::SEvent::PhaseChanged}));
  EXPECT_EQ(boss.getPhase(), 1u);
  EXPECT_EQ(boss.hit(0, 100), 100);
  const std::vector<CBoss::SEvent> third = boss.takeEvents();
  ASSERT_EQ(kinds(third), std::vector<CBoss::SEvent::EKind>{CBoss::SEvent::PhaseChanged});
  EXPECT_EQ(third[0].Index, 2u);
  // The last phase's ring leaves from the hull, its guns being gone.
  std::size_t shots = 0;
  for (int i = 0; i < 60 * 3; ++i)
    for (const CBoss::SShot& shot : boss.update(Tick, Player)) {
      ++shots;
      EXPECT_EQ(shot.From, boss.getPosition());
    }
  EXPECT_GE(shots, 8u * 3);
  EXPECT_EQ(boss.hit(0, 1000), 90);
  EXPECT_TRUE(boss.isDead());
  EXPECT_EQ(kinds(boss.takeEvents()), std::vector<CBoss::SEvent::EKind>{CBoss::SEvent::Died});
  EXPECT_TRUE(boss.update(Tick, Player).empty());
  EXPECT_EQ(boss.hit(0, 5), 0);
}

TEST(BossTest, ABlowThatPassesTwoThresholdsEntersBothPhases) {
  SBossSpec spec = twoGuns();
  spec.Guns.clear();
  spec.HullLife = 300;
  CBoss boss(spec, 0.f);
  EXPECT_EQ(boss.hit(0, 250), 250);
  EXPECT_EQ(kinds(boss.takeEvents()),
            (std::vector<CBoss::SEvent::EKind>{CBoss::SEvent::PhaseChanged, CBoss::SEvent::PhaseChanged}));
  EXPECT_EQ(boss.getPhase(), 2u);
}

} // namespace
