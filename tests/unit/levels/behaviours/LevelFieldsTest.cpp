// The level file's fields of the flying and moving kinds and of the boss: what they give, and
// each wrong one reported with its field.
#include "levels/EnemyKinds.h"
#include "levels/LevelLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>

namespace {

//! The level of that text as the loader checks the table the file returns.
bool read(const std::string& text, SLevel& level, std::string& error) {
  // The deleter closes the Lua state on each way out of the function. The level is used after
  // that, so nothing in it may point into the state.
  std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
  luaL_openlibs(state.get());
  // A chunk that runs leaves the table it returned on top of the stack, which is why index -1 is
  // handed to the loader below. One that fails leaves its message there instead, and it is copied
  // into error before the state closes.
  if (luaL_dostring(state.get(), text.c_str()) != LUA_OK) {
    error = lua_tostring(state.get(), -1);
    return false;
  }
  // The file name is not opened here; it only serves the messages, which begin with it.
  return readLevelTable(state.get(), -1, "levels/new.lua", level, error);
}

// The text becomes the only wave of the level, so the fields in it are reported under waves[1],
// counted from 1 as Lua does.
std::string levelWith(const std::string& wave) {
  return "return { name = 'New', sky = 'night', waves = { { start = 0, " + wave + " } } }";
}

TEST(LevelFieldsTest, FlightsBossesGunboatsAndDronesGiveWhatTheirFieldsSay) {
  SLevel level;
  std::string error;
  ASSERT_TRUE(read(levelWith(R"(
    fighters = {
      { path = 'dive', side = -1, formation = 'vee', count = 3, spacing = 4, delay = 2, pace = 50, fire = 'burst',
        shots = 3, gap = 0.2, drop = 0.5 },
      { path = { { x = 10, z = 240 }, { player = true, x = 2 }, { x = 0, z = -240 } }, count = 2, formation = 'column' },
    },
    gunboats = { { x = 5, z = 150, strafe = 1, hold = 70, fire = 'spread', shots = 5, angle = 40 } },
    drones = { { x = -5, z = 100, pace = 20 } },
    bosses = { { x = 0, life = 500, score = 5000,
                 guns = { { x = -8, life = 80, fire = 'ring', shots = 6, interval = 2 }, { x = 8, z = 2, life = 90 } },
                 phases = { { below = 1 }, { below = 0.5, rate = 2, interval = 1.5, fire = 'spread', shots = 7 } } } })"),
                   level, error))
      << error;
  // The entries are expanded into one list: indices 0 to 2 are the vee, 3 and 4 the column, then
  // come the gunboat, the drone and the boss. The indices used below depend on this order.
  const std::vector<SEnemySpec>& enemies = level.Waves[0].Enemies;
  ASSERT_EQ(enemies.size(), 3u + 2u + 1u + 1u + 1u);

  const SEnemySpec& leader = enemies[0];
  EXPECT_EQ(leader.Kind, EER_FIGHTER);
  ASSERT_TRUE(leader.Path);
  // This compares the pointers, not the points: the members hold the same path object.
  EXPECT_EQ(leader.Path, enemies[2].Path) << "a flight shares its path";
  EXPECT_FLOAT_EQ(leader.Path->Speed, 50.f);
  // A side of -1 must give the mirrored shape, so the first point is compared with that of the
  // shape built for -1.
  EXPECT_FLOAT_EQ(leader.Path->Points[0].At.X, pathOfShape("dive", -1.f)->Points[0].At.X);
  // Seconds in the file become milliseconds in the spec: a delay of 2 gives 2000.
  EXPECT_EQ(leader.SlotDelayMs, 2000u);
  EXPECT_FLOAT_EQ(enemies[1].SlotOffset.X, -4.f);
  // The second member of the vee flies 4 units behind the leader. At a pace of 50 units a second
  // that is 80 ms, on top of the flight's own delay of 2000.
  EXPECT_EQ(enemies[1].SlotDelayMs, 2000u + 80u);
  EXPECT_FLOAT_EQ(leader.Z, leader.Path->Points[0].At.Z);
  EXPECT_EQ(leader.Pattern.Kind, SFirePattern::Burst);
  EXPECT_EQ(leader.Pattern.GapMs, 200u);
  EXPECT_FLOAT_EQ(leader.DropChance, 0.5f);
  // The flight names no life, so the value comes from the defaults of the kind's row.
  EXPECT_EQ(leader.Life, enemyKind(EER_FIGHTER)->Defaults.Life);

  const SEnemySpec& own = enemies[3];
  ASSERT_EQ(own.Path->Points.size(), 3u);
  // A point with player = true is marked to be taken relative to the player, and its x of 2 is
  // kept as it was written.
  EXPECT_TRUE(own.Path->Points[1].AtPlayer);
  EXPECT_FLOAT_EQ(own.Path->Points[1].At.X, 2.f);
  // Without a pace the path keeps the speed that a default SPath has.
  EXPECT_FLOAT_EQ(own.Path->Speed, SPath().Speed);
  EXPECT_GT(enemies[4].SlotDelayMs, 0u);

  const SEnemySpec& gunboat = enemies[5];
  EXPECT_EQ(gunboat.Kind, EER_GUNBOAT);
  // Params are found by their place in the kind's row, so moving an entry there breaks these
  // checks. Index 1 was not given in the text and keeps its default.
  EXPECT_FLOAT_EQ(gunboat.Params[0], 70.f) << "hold";
  EXPECT_FLOAT_EQ(gunboat.Params[1], enemyKind(EER_GUNBOAT)->Params[1].Default);
  EXPECT_FLOAT_EQ(gunboat.Params[4], 1.f) << "strafe";
  EXPECT_EQ(gunboat.Pattern.Shots, 5u);
  EXPECT_FLOAT_EQ(gunboat.Pattern.Angle, 40.f);
  EXPECT_EQ(enemies[6].Kind, EER_DRONE);
  EXPECT_FLOAT_EQ(enemies[6].Params[0], 20.f);

  const SEnemySpec& boss = enemies[7];
  EXPECT_EQ(boss.Kind, EER_BOSS);
  // The text gives the boss no z, and the loader would refuse one as an unknown field, so the
  // starting place is the loader's own.
  EXPECT_GT(boss.Z, 200.f) << "it comes from beyond the far end";
  ASSERT_TRUE(boss.Boss);
  ASSERT_EQ(boss.Boss->Guns.size(), 2u);
  EXPECT_EQ(boss.Boss->Guns[0].Pattern.Kind, SFirePattern::Ring);
  EXPECT_EQ(boss.Boss->Guns[0].IntervalMs, 2000u);
  // Only the second gun names a z; its offset shows that each gun's fields stay with that gun.
  EXPECT_FLOAT_EQ(boss.Boss->Guns[1].Offset.Z, 2.f);
  ASSERT_EQ(boss.Boss->Phases.size(), 2u);
  EXPECT_FLOAT_EQ(boss.Boss->Phases[1].FireRate, 2.f);
  // The second phase's interval of 1.5 seconds applies to the hull's gun, as do its fire and
  // shots.
  EXPECT_EQ(boss.Boss->Phases[1].HullIntervalMs, 1500u);
  EXPECT_EQ(boss.Boss->Phases[1].HullPattern.Shots, 7u);
}

TEST(LevelFieldsTest, AWrongFieldIsReportedByItsName) {
  // These fields are valid for a fighter, so the one thing wrong in the case that uses them is the
  // path that is not there.
  const std::string Fighter = "life = 5, score = 1";
  // The last case makes 210 enemies out of 170 turrets and two flights of 20. The message names
  // the second flight, which means the turrets are counted first: 190 after the first flight, 210
  // after the second.
  const struct {
    std::string Wave;
    const char* Expected;
  } cases[] = {
      {"fighters = { { path = 'spiral' } }",
       "waves[1].fighters[1].path: \"spiral\" is not one of sweep, dive, snake, loop, flank"},
      {"fighters = { { " + Fighter + " } }", "waves[1].fighters[1].path: missing"},
      {"fighters = { { path = 3 } }",
       "waves[1].fighters[1].path: a shape's name or a list of points expected, got a number"},
      {"fighters = { { path = { { x = 0, z = 0 } } } }",
       "waves[1].fighters[1].path: must hold from 2 to 64 points, not 1"},
      {"fighters = { { path = { { x = 0, z = 0 }, { x = 0, z = 300 } } } }",
       "waves[1].fighters[1].path[2].z: 300 is not between -260 and 260"},
      {"fighters = { { path = { { x = 0, z = 0 }, { player = 1 } } } }",
       "waves[1].fighters[1].path[2].player: true or false expected, got a number"},
      {"fighters = { { path = { { x = 0, z = 0 }, { z = 1 } } } }", "waves[1].fighters[1].path[2].x: missing"},
      {"fighters = { { path = 'dive', formation = 'box' } }",
       "waves[1].fighters[1].formation: \"box\" is not one of line, column, vee, echelon"},
      {"fighters = { { path = 'dive', count = 0 } }",
       "waves[1].fighters[1].count: 0 is not a whole number from 1 to 20"},
      {"fighters = { { path = 'dive', x = 3 } }", "waves[1].fighters[1].x: unknown field"},
      {"fighters = { { path = 'dive', fire = 'laser' } }",
       "waves[1].fighters[1].fire: \"laser\" is not one of aimed, spread, burst, ring"},
      {"gunboats = { { x = 0, z = 0, shots = 0 } }",
       "waves[1].gunboats[1].shots: 0 is not a whole number from 1 to 36"},
      {"gunboats = { { x = 0, z = 0, strafe = 2 } }", "waves[1].gunboats[1].strafe: 2 is not between 0 and 1"},
      {"drones = { { x = 0, z = 0, drop = 1.5 } }", "waves[1].drones[1].drop: 1.5 is not between 0 and 1"},
      {"drones = { { x = 0, z = 0, fire = 'aimed' } }", "waves[1].drones[1].fire: unknown field"},
      {"bosses = { { phases = { { below = 0.5 } } } }",
       "waves[1].bosses[1].phases[1].below: the first phase starts at 1 (the boss's whole life), not 0.5"},
      {"bosses = { { phases = { { below = 1 }, { below = 0.5 }, { below = 0.6 } } } }",
       "waves[1].bosses[1].phases[3].below: 0.6 is not below the phase before (0.5)"},
      {"bosses = { { guns = { { x = 0 } } } }", "waves[1].bosses[1].guns[1].life: missing"},
      {"bosses = { { guns = { { x = 15, life = 5 } } } }",
       "waves[1].bosses[1].guns[1].x: 15 is not between -12 and 12"},
      {"fighters = { { path = { { x = 0, z = 0 }, 7 } } }",
       "waves[1].fighters[1].path[2]: a table expected, got a number"},
      {"bosses = { { guns = { 'gun' } } }", "waves[1].bosses[1].guns[1]: a table expected, got a string"},
      {"bosses = { { phases = { { below = 1 }, true } } }",
       "waves[1].bosses[1].phases[2]: a table expected, got a boolean"},
      {"bosses = { { z = 5 } }", "waves[1].bosses[1].z: unknown field"},
      {"['boss guns'] = { { x = 0, z = 0 } }", "waves[1].boss guns: unknown field"},
      {"fighters = { { path = 'dive', count = 20 }, { path = 'dive', count = 20 } }, turrets = (function() local t = "
       "{} "
       "for i = 1, 170 do t[i] = { x = 0, z = 0, life = 1, score = 1, interval = 1, range = 1 } end return t end)()",
       "waves[1].fighters[2]: more than 200 enemies in one wave"},
  };
  for (const auto& test : cases) {
    // Each case starts with a new level and an empty error, so nothing is carried over from the
    // case before.
    SLevel level;
    std::string error;
    EXPECT_FALSE(read(levelWith(test.Wave), level, error)) << test.Wave;
    // The whole message is compared, so a change to its wording in the loader has to be made here
    // too.
    EXPECT_EQ(error, std::string("levels/new.lua: ") + test.Expected);
  }
}

} // namespace
