// The game's own levels flown by a plain pilot through key events: it lines up with the nearest
// turret ahead, keeps its distance, holds Shoot while lined up and launches a missile now and
// then. It dodges nothing, so what it takes shows how hard a level hits.
#include "game/level/CGameRun.h"
#include "GameLevelFixture.h"

#include <gtest/gtest.h>
#include <Keycodes.h>
#include <vector3d.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace {

//! How a flight went.
struct SFlight {
  bool Completed = false;
  int LivesLost = 0;
  //! Life lost (a lost life counts in full) per minute flown.
  double DamagePerMinute = 0;
  double Seconds = 0;
};

class LevelPilotTest : public test::GameLevelTest {
protected:
  void hold(irr::EKEY_CODE key, bool down) {
    bool& held = _held[key];
    if (held != down)
      test::CUserInput(_device).key(key, 0, down);
    held = down;
  }

  //! The next step of the pilot, from what it sees.
  void steer(CLevelState& level, irr::u32 now) {
    const irr::core::vector3df me = level.getCombat().player().Position;
    const SEnemy* target = nullptr;
    float best = 1e9f;
    for (const SEnemy& enemy : level.getCombat().enemies()) {
      const float ahead = enemy.Position.Z - me.Z;
      const float cost = ahead > 5 ? ahead + 2 * std::fabs(enemy.Position.X - me.X) : 1e6f + std::fabs(ahead);
      if (cost < best) {
        best = cost;
        target = &enemy;
      }
    }
    if (!target)
      return;
    const float dx = target->Position.X - me.X, dz = target->Position.Z - me.Z;
    hold(irr::KEY_LEFT, dx < -0.8f);
    hold(irr::KEY_RIGHT, dx > 0.8f);
    hold(irr::KEY_UP, dz > 70);
    hold(irr::KEY_DOWN, dz < 35);
    hold(irr::KEY_KEY_Q, std::fabs(dx) < 2.5f && dz > 0);
    if (now - _lastMissile > 3000 && level.getMissilesLeft() > 0) {
      hold(irr::KEY_KEY_D, true);
      _lastMissile = now;
    } else {
      hold(irr::KEY_KEY_D, false);
    }
  }

  //! The level file of the game alone, from full lives, for at most limitMs; back to a main
  //! menu afterwards. A tough craft has life enough not to go down in a minute.
  SFlight fly(const std::string& file, irr::u32 limitMs, bool tough = false) {
    std::ifstream in("levels/" + file);
    _levels.write(file + ".d/" + file, std::string(std::istreambuf_iterator<char>(in), {}));
    _held.clear();
    _lastMissile = 0;
    SFlight flight;
    CLevelState* level = play(_levels.path() + "/" + file + ".d");
    if (!level)
      return flight;
    if (tough)
      level->getCombat().player().Life = 100000;
    irr::s32 life = level->getCombat().player().Life, lives = level->getRun().Lives, damage = 0;
    irr::u32 now = 0;
    for (; now < limitMs && _engine->getTopState() == level && level->getPhase() != CLevelState::Complete; now += 16) {
      if (level->getPhase() == CLevelState::Playing)
        steer(*level, now);
      frame();
      const irr::s32 lifeNow = std::max(0, level->getCombat().player().Life);
      if (level->getRun().Lives < lives) {
        damage += life;
        ++flight.LivesLost;
        lives = level->getRun().Lives;
        life = CLevelState::PlayerLife;
      } else if (lifeNow < life) {
        damage += life - lifeNow;
        life = lifeNow;
      } else {
        life = lifeNow;
      }
    }
    flight.Completed = _engine->getTopState() == level && level->getPhase() == CLevelState::Complete;
    flight.Seconds = now / 1000.0;
    flight.DamagePerMinute = damage / (flight.Seconds / 60.0);
    for (const auto& held : _held)
      hold(static_cast<irr::EKEY_CODE>(held.first), false);
    _engine->resetState(new CMenuState());
    frame();
    return flight;
  }

  std::map<int, bool> _held;
  irr::u32 _lastMissile = 0;
};

TEST_F(LevelPilotTest, TheFirstLevelIsWonWithoutLosingALife) {
  const SFlight flight = fly("01_harbour.lua", 300000);
  EXPECT_TRUE(flight.Completed);
  EXPECT_EQ(flight.LivesLost, 0);
  EXPECT_GT(flight.Seconds, 40.0) << "long enough to be a level";
  std::printf("first level: %.1f s, %.0f damage a minute\n", flight.Seconds, flight.DamagePerMinute);
}

struct SHarder {
  const char* Easier;
  const char* Harder;
};

class LevelDifficultyTest : public LevelPilotTest, public ::testing::WithParamInterface<SHarder> {};

// The first minute of each level, in a craft that does not go down.
TEST_P(LevelDifficultyTest, EachLevelHitsHarderThanTheOneBefore) {
  const SFlight easier = fly(GetParam().Easier, 60000, true);
  const SFlight harder = fly(GetParam().Harder, 60000, true);
  std::printf("%s %.0f, %s %.0f damage a minute\n", GetParam().Easier, easier.DamagePerMinute, GetParam().Harder,
              harder.DamagePerMinute);
  EXPECT_GT(harder.DamagePerMinute, easier.DamagePerMinute * 1.2);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDifficultyTest,
                         ::testing::Values(SHarder{"01_harbour.lua", "02_strait.lua"},
                                           SHarder{"02_strait.lua", "03_fortress.lua"}),
                         [](const ::testing::TestParamInfo<SHarder>& info) {
                           return std::string(info.param.Easier).substr(0, 2) + "To" +
                                  std::string(info.param.Harder).substr(0, 2);
                         });

} // namespace
