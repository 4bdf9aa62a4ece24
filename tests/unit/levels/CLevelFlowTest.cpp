// The level's flow over its combat, tick by tick, without a state or a device.
#include "levels/CLevelFlow.h"
#include "corvane/logging/ELogLevel.h"
#include "levels/EnemyKinds.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using ::testing::Contains;

// A quiet target: with an interval of 60 s and a range of 1 it leaves the craft alone, so a wave
// ends when the test shoots it. The tests that need fire override both.
SEnemySpec turret(irr::f32 x, irr::f32 z, irr::s32 score = 250) {
  SEnemySpec placement = enemyKind(EER_TURRET)->Defaults;
  placement.Kind = EER_TURRET;
  placement.X = x;
  placement.Z = z;
  placement.Life = 5;
  placement.Score = score;
  placement.FireIntervalMs = 60000;
  placement.Range = 1.f;
  return placement;
}

SLevel levelOf(std::vector<SWaveSpec> waves) {
  SLevel level;
  level.Name = "Flow";
  level.Sky = "day";
  level.Waves = std::move(waves);
  return level;
}

//! Removes the enemies the way a shot would, through the combat.
void shootEveryEnemy(CLevelFlow& flow) {
  // Nothing is removed yet: the shots only hit once the flow ticks again, so callers tick until
  // they see the effect.
  for (const SEnemy& enemy : flow.combat().enemies()) {
    SShot shot;
    shot.Projectile = EPR_PLAYER_BULLET;
    // 10 units short on the -z side, flying along the default +z, which a shot of this speed
    // covers in a single tick.
    shot.From = enemy.Position - irr::core::vector3df(0.f, 0.f, 10.f);
    shot.Speed = 1000.f;
    shot.Damage = 1000;
    flow.combat().fire(shot, true);
  }
}

class CLevelFlowTest : public test::LoggedTest {};

// The limit, over 26 minutes of level time at 16 or 17 ms a tick, keeps a condition that does not
// come true from hanging the run. Reaching it fails nothing by itself; the checks after the call
// have to notice.
int ticksUntil(CLevelFlow& flow, const std::function<bool()>& done, int limit = 100000) {
  int ticks = 0;
  for (; ticks < limit && !done(); ++ticks)
    flow.tick(SPilotInput());
  return ticks;
}

// The second wave is due late, but comes 1.5 s after the first is destroyed; the last one
// destroyed completes the level, which ends 3 s later, on the next level or in victory.
TEST_F(CLevelFlowTest, WavesComeOnTimeOrEarlyAndTheLastDestroyedCompletesTheLevel) {
  for (const bool last : {false, true}) {
    SCOPED_TRACE(last ? "last level" : "a level before the last");
    SWaveSpec first, second, third;
    first.Enemies = {turret(0.f, 0.f)};
    second.StartMs = 60000;
    second.Enemies = {turret(5.f, 0.f), turret(-5.f, 0.f)};
    third.StartMs = 60000;
    third.Enemies = {turret(0.f, 50.f)};
    const SLevel level = levelOf({first, second, third});
    // After the level come its number, whether it is the last, and the lives, points and kills
    // brought into it.
    CLevelFlow flow(level, 2, last, 3, 0, 0);
    flow.start();
    EXPECT_EQ(flow.clock().WavesStarted, 1u) << "the first wave is due at once";
    EXPECT_EQ(flow.combat().enemies().size(), 1u);

    shootEveryEnemy(flow);
    ticksUntil(flow, [&] { return flow.combat().enemies().empty(); });
    // Read in the tick that emptied the field, from which the early wave's delay counts. Without
    // that delay the second wave would wait for its 60000 ms.
    const irr::u32 clearAt = flow.clock().LevelTimeMs;
    ticksUntil(flow, [&] { return flow.clock().WavesStarted == 2; });
    // The 20 ms leave room for one tick of 16 or 17 ms, as a wave can only start on a tick.
    EXPECT_NEAR(static_cast<double>(flow.clock().LevelTimeMs - clearAt), CLevelFlow::EarlyWaveDelayMs, 20.0);
    EXPECT_EQ(flow.combat().enemies().size(), 2u) << "an early wave comes alone, though the next is due as late";
    EXPECT_TRUE(logged(cvn::Notice, "Wave 2 of 3 at " + std::to_string(flow.clock().LevelTimeMs) + " ms"));

    shootEveryEnemy(flow);
    ticksUntil(flow, [&] { return flow.clock().WavesStarted == 3; });
    shootEveryEnemy(flow);
    ticksUntil(flow, [&] { return flow.phase() == ELevelPhase::Complete; });
    // One, two and one turret over the three waves, 250 each: the 1000 points of the log line.
    EXPECT_EQ(flow.points(), 4 * 250);
    EXPECT_EQ(flow.kills(), 4);
    EXPECT_EQ(flow.banner(), last ? L"VICTORY" : L"LEVEL COMPLETE");
    EXPECT_TRUE(logged(cvn::Notice, "Level 2 complete: 1000 points, 4 kills"));
    const irr::u32 completeAt = flow.clock().LevelTimeMs;
    ticksUntil(flow, [&] { return flow.outcome() != ELevelOutcome::None; });
    EXPECT_EQ(flow.outcome(), last ? ELevelOutcome::Won : ELevelOutcome::NextLevel);
    EXPECT_NEAR(static_cast<double>(flow.clock().LevelTimeMs - completeAt), CLevelFlow::CompleteDelayMs, 20.0);
    const irr::u32 endedAt = flow.clock().LevelTimeMs;
    flow.tick(SPilotInput());
    EXPECT_EQ(flow.clock().LevelTimeMs, endedAt) << "an ended level stands still";
  }
}

// Turrets all round the start: every life is lost, the craft comes back after each but the last,
// and the game is lost 2 s after that.
TEST_F(CLevelFlowTest, LosingEveryLifeLosesTheGame) {
  SWaveSpec wave;
  for (irr::f32 x : {-8.f, 0.f, 8.f}) {
    SEnemySpec gun = turret(x, -120.f);
    gun.Life = 100000;
    gun.FireIntervalMs = 200;
    gun.Range = 100.f;
    // Two hits past the shield make 120, more than the craft's life of 100.
    gun.Damage = 60;
    wave.Enemies.push_back(gun);
  }
  const SLevel level = levelOf({wave});
  // Two lives: the first loss leads to a respawn, the second to the end of the game.
  CLevelFlow flow(level, 1, true, 2, 0, 0);
  flow.start();
  ticksUntil(flow, [&] { return flow.phase() == ELevelPhase::PlayerDown; });
  EXPECT_EQ(flow.lives(), 1);
  EXPECT_EQ(flow.banner(), L"CRAFT LOST - 1 LIFE LEFT");
  const irr::u32 downAt = flow.clock().LevelTimeMs;
  ticksUntil(flow, [&] { return flow.phase() == ELevelPhase::Playing; });
  // Read right after the tick that changed the phase, before another tick can replace the events.
  EXPECT_THAT(flow.flowEvents(), Contains(EFlowEvent::Respawned));
  EXPECT_NEAR(static_cast<double>(flow.clock().LevelTimeMs - downAt), CLevelFlow::RespawnDelayMs, 20.0);
  EXPECT_EQ(flow.combat().player().Life, CCombat::PlayerLife);
  EXPECT_EQ(flow.combat().player().Position, CCombat::StartPosition);

  ticksUntil(flow, [&] { return flow.phase() == ELevelPhase::Lost; });
  EXPECT_THAT(flow.flowEvents(), Contains(EFlowEvent::GameOver)) << "in the tick that lost the last life";
  EXPECT_EQ(flow.lives(), 0);
  EXPECT_EQ(flow.banner(), L"GAME OVER");
  // The phase turns to Lost at once, but the outcome stays None until the delay is over, so the
  // banner has time to show.
  ticksUntil(flow, [&] { return flow.outcome() != ELevelOutcome::None; });
  EXPECT_EQ(flow.outcome(), ELevelOutcome::Lost);
}

TEST_F(CLevelFlowTest, EveryTenThousandPointsGiveALifeWithItsBanner) {
  SWaveSpec wave;
  // With the 500 brought in, 9000 and 2000 together pass 10000, and the sum of 11600 stays below
  // 20000. That gives one life in whatever order the turrets fall.
  wave.Enemies = {turret(0.f, 0.f, 9000), turret(10.f, 0.f, 2000), turret(-10.f, 0.f, 100)};
  const SLevel level = levelOf({wave});
  CLevelFlow flow(level, 1, true, 3, 500, 2);
  flow.start();
  EXPECT_EQ(flow.banner(), L"LEVEL 1 - Flow");
  shootEveryEnemy(flow);
  ticksUntil(flow, [&] { return flow.combat().enemies().empty(); });
  EXPECT_EQ(flow.points(), 500 + 11100);
  // The two kills brought in and the three made here.
  EXPECT_EQ(flow.kills(), 5);
  EXPECT_EQ(flow.lives(), 4) << "once, at 10000";
  ASSERT_EQ(flow.phase(), ELevelPhase::Complete);
}

TEST_F(CLevelFlowTest, TheBannerNamesTheLevelFirstThenFades) {
  SWaveSpec wave;
  // This turret is left alive, so the level does not complete and put up another banner.
  wave.Enemies = {turret(0.f, 100.f)};
  const SLevel level = levelOf({wave});
  CLevelFlow flow(level, 3, false, 3, 0, 0);
  flow.start();
  EXPECT_EQ(flow.banner(), L"LEVEL 3 - Flow");
  EXPECT_FLOAT_EQ(flow.bannerAlpha(), 1.f);
  ticksUntil(flow, [&] { return flow.clock().LevelTimeMs >= CLevelFlow::BannerMs - 250; });
  // Half the alpha with 250 ms left fits a fade over the last 500 ms. A tick of 17 ms moves it by
  // about 0.034, within the 0.05 allowed.
  EXPECT_NEAR(flow.bannerAlpha(), 0.5f, 0.05f);
  ticksUntil(flow, [&] { return flow.clock().LevelTimeMs >= CLevelFlow::BannerMs; });
  EXPECT_EQ(flow.banner(), L"");
}

} // namespace
