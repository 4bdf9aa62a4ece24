// The game's levels, every one of them, on Normal, flown on the level flow's fixed ticks by
// scripted pilots: one that stands still, one that hides in the back corner firing, one that
// sweeps from side to side with the trigger held, and one that dodges what comes at it and fights
// the nearest enemy. Standing still and hiding must lose the first level, sweeping must not win
// the game, and the pilot who plays must. Each prints how long it lasted, level by level.
#include "corvane/lua/CLuaVM.h"
#include "game/level/CGameRun.h"
#include "levels/behaviours/ModeWeapons.h"
#include "levels/CLevelFlow.h"
#include "levels/EnemyKinds.h"
#include "levels/LevelLoader.h"
#include "support/LogCapture.h"
#include "TestInterpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

//! The levels the game ships, in the order it plays them.
std::vector<SLevel> shippedLevels() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("levels"))
    if (entry.path().extension() == ".lua")
      files.push_back(entry.path().generic_string());
  std::sort(files.begin(), files.end());
  test::CTestInterpreter interpreter;
  std::vector<SLevel> levels;
  for (const std::string& file : files) {
    SLevel level;
    std::string error;
    EXPECT_TRUE(loadLevel(interpreter.vm(), file, level, error)) << error;
    levels.push_back(level);
  }
  return levels;
}

//! What a pilot does in a tick, from what it sees of the fight.
using TPilot = std::function<SPilotInput(const CCombat&)>;

struct SLevelFlown {
  double Seconds = 0;
  bool Completed = false;
  //! Life the craft lost in it (a lost craft's whole life with it), and lives at its end.
  irr::s32 Damage = 0;
  irr::s32 Lives = 0;
};

struct SGameFlown {
  std::vector<SLevelFlown> Levels;
  bool Won = false;
};

//! The most a level may take: far longer than any of them lasts when it is played.
const irr::u32 MostTicksPerLevel = 20 * 60 * CCombat::TicksPerSecond;

//! The game from its first level with the lives it starts with, as long as the pilot lasts.
SGameFlown playGame(const std::vector<SLevel>& levels, const std::function<TPilot()>& makePilot) {
  SGameFlown game;
  irr::s32 lives = CGameRun::StartingLives, points = 0, kills = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    CLevelFlow flow(levels[i], static_cast<irr::u32>(i + 1), i + 1 == levels.size(), lives, points, kills,
                    EDifficulty::Normal);
    const TPilot pilot = makePilot();
    flow.start();
    ELevelOutcome outcome = ELevelOutcome::None;
    irr::s32 damage = 0;
    for (irr::u32 tick = 0; tick < MostTicksPerLevel && outcome == ELevelOutcome::None; ++tick) {
      outcome = flow.tick(pilot(flow.combat()));
      for (const SCombatEvent& e : flow.combat().events())
        if (e.Type == ECombatEvent::PlayerHit)
          damage += e.Amount;
    }
    SLevelFlown flown;
    flown.Seconds = flow.clock().LevelTimeMs / 1000.0;
    flown.Completed = outcome == ELevelOutcome::NextLevel || outcome == ELevelOutcome::Won;
    flown.Damage = damage;
    flown.Lives = flow.lives();
    game.Levels.push_back(flown);
    lives = flow.lives();
    points = flow.points();
    kills = flow.kills();
    if (!flown.Completed)
      return game;
    game.Won = outcome == ELevelOutcome::Won;
  }
  return game;
}

void print(const char* pilot, const SGameFlown& game) {
  for (std::size_t i = 0; i < game.Levels.size(); ++i) {
    const SLevelFlown& level = game.Levels[i];
    std::printf("%-8s level %zu: %6.1f s, %s, %4d damage taken, %d lives left\n", pilot, i + 1, level.Seconds,
                level.Completed ? "complete" : "lost", level.Damage, level.Lives);
  }
  std::printf("%-8s %s\n", pilot, game.Won ? "won the game" : "did not win the game");
  std::fflush(stdout);
}

TPilot stillPilot() {
  return [](const CCombat&) { return SPilotInput(); };
}

//! Left to the wall, right to the other wall, and again, firing all the time.
TPilot sweepingPilot() {
  return [right = true](const CCombat& combat) mutable {
    const irr::f32 x = combat.player().Position.X;
    if (x >= 19.5f)
      right = false;
    else if (x <= -19.5f)
      right = true;
    SPilotInput input;
    input.Right = right;
    input.Left = !right;
    input.Shoot = true;
    return input;
  };
}

//! Into the back corner of the arena, out of most turrets' reach before, and stays there firing.
TPilot campingPilot() {
  return [](const CCombat&) {
    SPilotInput input;
    input.Left = true;
    input.Backward = true;
    input.Shoot = true;
    return input;
  };
}

//! Something that hurts on contact, where it will be: from, and its step a tick.
struct SThreat {
  irr::core::vector3df At;
  irr::core::vector3df Step;
  irr::f32 Radius;
};

//! Looks ahead at every move it can make (nine: each way, or none, on each axis, held) and takes
//! the one that keeps farthest from the shots and the enemies coming at it, and among the safe
//! ones the one that brings it nearest to where it fights from: lined up with the nearest enemy,
//! at a distance behind it. It fires when lined up, launches its missiles at bosses and crowds,
//! and flies through the pickups that come near it. It flies the walker, the quickest sideways.
TPilot dodgingPilot() {
  struct SState {
    irr::u32 Tick = 0;
    irr::u32 LastMissile = 0;
  };
  return [state = SState()](const CCombat& combat) mutable {
    ++state.Tick;
    SPilotInput input;
    const SCombatPlayer& me = combat.player();
    if (!me.InPlay)
      return input;
    const irr::u32 mode = combat.craft().mode();
    if (mode != 1) {
      input.ModeUp = mode == 0;
      input.ModeDown = mode == 2;
    }
    const SModeWeapon& gun = ModeWeapons[std::min<irr::u32>(mode, 2)];
    const ICombatCraft::SHandling handling = combat.craft().handling();
    const irr::f32 sideways = handling.Sideways * gun.SideFactor, ahead = handling.Ahead * gun.AheadFactor;

    std::vector<SThreat> threats;
    for (const SProjectile& shot : combat.projectiles())
      if (!shot.FromPlayer)
        threats.push_back({shot.Position, shot.Position - shot.From, shot.Radius});
    const SEnemy* target = nullptr;
    irr::f32 nearest = 1e9f;
    bool boss = false;
    std::size_t inArena = 0;
    for (const SEnemy& enemy : combat.enemies()) {
      threats.push_back({enemy.Position, enemy.Position - enemy.From, enemyKind(enemy.Kind)->Radius});
      boss = boss || enemy.Kind == EER_BOSS;
      if (!enemy.Vulnerable || std::fabs(enemy.Position.Z) > 195.f)
        continue;
      ++inArena;
      const irr::f32 distance = enemy.Position.getDistanceFrom(me.Position);
      if (distance < nearest) {
        nearest = distance;
        target = &enemy;
      }
    }

    // Where it would rather be.
    irr::core::vector3df goal(0.f, 0.f, -150.f);
    if (target)
      goal = irr::core::vector3df(target->Position.X, 0.f, std::clamp(target->Position.Z - 55.f, -195.f, 150.f));
    for (const SPickup& pickup : combat.pickups())
      if (pickup.Position.getDistanceFrom(me.Position) < 45.f)
        goal = pickup.Position;

    const int Horizon = 40;
    const irr::f32 radius = handling.Radius;
    irr::f32 best = -1e9f;
    int bestX = 0, bestZ = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dz = -1; dz <= 1; ++dz) {
        irr::f32 clearance = 1e9f;
        irr::core::vector3df at = me.Position;
        for (int t = 1; t <= Horizon; ++t) {
          at.X = std::clamp(at.X + static_cast<irr::f32>(dx) * sideways, -20.f, 20.f);
          at.Z = std::clamp(at.Z + static_cast<irr::f32>(dz) * ahead, -200.f, 200.f);
          for (const SThreat& threat : threats) {
            const irr::core::vector3df there = threat.At + threat.Step * static_cast<irr::f32>(t);
            // Nearer moments count for more: they cannot be dodged later.
            const irr::f32 gap = there.getDistanceFrom(at) - radius - threat.Radius + static_cast<irr::f32>(t) * 0.05f;
            clearance = std::min(clearance, gap);
          }
        }
        const irr::f32 safe = std::min(clearance, 3.f);
        const irr::f32 score = safe * 100.f - at.getDistanceFrom(goal);
        if (score > best) {
          best = score;
          bestX = dx;
          bestZ = dz;
        }
      }
    input.Left = bestX < 0;
    input.Right = bestX > 0;
    input.Backward = bestZ < 0;
    input.Forward = bestZ > 0;

    for (const SEnemy& enemy : combat.enemies())
      if (enemy.Vulnerable && enemy.Position.Z > me.Position.Z && enemy.Position.Z < 200.f &&
          std::fabs(enemy.Position.X - me.Position.X) < enemyKind(enemy.Kind)->Radius + 2.f)
        input.Shoot = true;
    if ((boss || inArena >= 6) && me.MissilesLeft > 0 && state.Tick - state.LastMissile > 90) {
      input.Missile = true;
      state.LastMissile = state.Tick;
    }
    return input;
  };
}

class LevelPilotTest : public test::LoggedTest {
protected:
  static void SetUpTestSuite() { _levels = new std::vector<SLevel>(shippedLevels()); }
  static void TearDownTestSuite() {
    delete _levels;
    _levels = nullptr;
  }
  static std::vector<SLevel>* _levels;
};

std::vector<SLevel>* LevelPilotTest::_levels = nullptr;

TEST_F(LevelPilotTest, TheGameShipsAtLeastFiveLevelsEachEndingWithABoss) {
  ASSERT_GE(_levels->size(), 5u);
  for (const SLevel& level : *_levels) {
    ASSERT_FALSE(level.Waves.empty()) << level.File;
    const std::vector<SEnemySpec>& last = level.Waves.back().Enemies;
    EXPECT_TRUE(std::any_of(last.begin(), last.end(), [](const SEnemySpec& e) { return e.Kind == EER_BOSS; }))
        << level.File;
  }
}

TEST_F(LevelPilotTest, StandingStillLosesTheFirstLevel) {
  const SGameFlown game = playGame(*_levels, stillPilot);
  print("still", game);
  ASSERT_EQ(game.Levels.size(), 1u);
  EXPECT_FALSE(game.Levels[0].Completed);
  EXPECT_LT(game.Levels[0].Seconds, 600.0) << "it loses, rather than lasting until the test gives up";
}

TEST_F(LevelPilotTest, HuggingTheBackCornerIsNoSafePlace) {
  const SGameFlown game = playGame(*_levels, campingPilot);
  print("camper", game);
  ASSERT_EQ(game.Levels.size(), 1u);
  EXPECT_FALSE(game.Levels[0].Completed) << "the turrets reach it, the fighters and the drones come to it";
}

TEST_F(LevelPilotTest, SweepingWithTheTriggerHeldDoesNotWinTheGame) {
  const SGameFlown game = playGame(*_levels, sweepingPilot);
  print("sweeper", game);
  EXPECT_FALSE(game.Won);
  EXPECT_LT(game.Levels.back().Seconds, 600.0);
}

TEST_F(LevelPilotTest, APilotWhoDodgesAndFightsTheNearestEnemyWinsTheGame) {
  const SGameFlown game = playGame(*_levels, dodgingPilot);
  print("dodger", game);
  EXPECT_TRUE(game.Won);
  EXPECT_EQ(game.Levels.size(), _levels->size());
  for (const SLevelFlown& level : game.Levels)
    EXPECT_GT(level.Seconds, 90.0) << "a level lasts a few minutes";
}

} // namespace
