/*
 * Checks the guns and the shield of the craft's three modes by comparing them with each other.
 * Volleys from gunVolley are measured for count, width and balance, the ModeWeapons rows for their
 * order, and shieldedDamage for what gets through. Mostly the order of the modes is fixed rather
 * than exact values, so the weapons can be tuned within it.
 */
#include "levels/behaviours/ModeWeapons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The values index ModeWeapons, so they must follow the order of its rows.
enum { Jet = 0, Walker = 1, Robot = 2 };

// The largest angle off straight ahead, to either side; 0 for an empty volley.
irr::f32 widest(const std::vector<SGunShot>& volley) {
  irr::f32 most = 0.f;
  for (const SGunShot& shot : volley)
    most = std::max(most, std::fabs(std::atan2(shot.Direction.X, shot.Direction.Z)) * irr::core::RADTODEG);
  return most;
}

TEST(ModeWeaponsTest, TheJetFiresNarrowAndFastTheWalkerSpreadsTheRobotHitsHardAndSlow) {
  for (irr::u32 level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    const std::vector<SGunShot> jet = gunVolley(Jet, level), walker = gunVolley(Walker, level),
                                robot = gunVolley(Robot, level);
    EXPECT_EQ(jet.size(), level);
    EXPECT_EQ(walker.size(), level + 1);
    EXPECT_FLOAT_EQ(widest(jet), 0.f);
    EXPECT_GT(widest(walker), widest(robot));
    EXPECT_GT(widest(walker), 3.f);
    for (const std::vector<SGunShot>* volley : {&jet, &walker, &robot}) {
      irr::f32 sideways = 0.f;
      for (const SGunShot& shot : *volley) {
        EXPECT_NEAR(shot.Direction.getLength(), 1.f, 1e-5f);
        EXPECT_GT(shot.Direction.Z, 0.9f);
        // Offsets left and right must cancel out over the volley.
        sideways += shot.Offset.X;
      }
      EXPECT_NEAR(sideways, 0.f, 1e-4f) << "centred on the muzzle";
    }
  }
  EXPECT_GT(ModeWeapons[Jet].AheadFactor, ModeWeapons[Walker].AheadFactor);
  EXPECT_GT(ModeWeapons[Walker].AheadFactor, ModeWeapons[Robot].AheadFactor);
  EXPECT_GT(ModeWeapons[Walker].SideFactor, ModeWeapons[Jet].SideFactor);
  EXPECT_GT(ModeWeapons[Jet].SideFactor, ModeWeapons[Robot].SideFactor);
  EXPECT_GT(ModeWeapons[Jet].ShotSpeed, ModeWeapons[Robot].ShotSpeed);
  EXPECT_LT(ModeWeapons[Jet].IntervalMs, ModeWeapons[Robot].IntervalMs);
  EXPECT_GT(ModeWeapons[Robot].Damage, 2 * ModeWeapons[Jet].Damage);
}

TEST(ModeWeaponsTest, OnlyTheRobotsShieldStopsPartOfAShotAndOnlyOfOneFromAhead) {
  const irr::core::vector3df fromAhead(0.f, 0.f, -1.f), fromAheadLeft(0.5f, 0.f, -1.f), fromSide(1.f, 0.f, 0.f),
      fromBehind(0.f, 0.f, 1.f);
  EXPECT_EQ(shieldedDamage(Robot, 20, fromAhead), 7);
  // The direction need not have length 1: this one is longer.
  EXPECT_EQ(shieldedDamage(Robot, 20, fromAheadLeft), 7);
  // The shield does not bring a hit of 1 down to nothing.
  EXPECT_EQ(shieldedDamage(Robot, 1, fromAhead), 1);
  EXPECT_EQ(shieldedDamage(Robot, 20, fromSide), 20);
  EXPECT_EQ(shieldedDamage(Robot, 20, fromBehind), 20);
  for (const int mode : {Jet, Walker})
    EXPECT_EQ(shieldedDamage(static_cast<std::size_t>(mode), 20, fromAhead), 20);
}

} // namespace
