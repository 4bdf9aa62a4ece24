/*
 * Steps the movement functions of gunboats and drones tick by tick and checks where they end up.
 * The caller owns the state: each call returns the new position, while the clock or the heading is
 * passed in again every time.
 */
#include "levels/behaviours/Movement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const irr::u32 Tick = 16;

TEST(MovementTest, AGunboatComesToHoldAheadOfThePlayerWhereverThePlayerIs) {
  SGunboatMove move;
  // At 190 the hold distance would lead past the end, so 200 is the limit.
  for (const irr::f32 playerZ : {-200.f, -170.f, 50.f, 190.f}) {
    SCOPED_TRACE(playerZ);
    const irr::core::vector3df player(0.f, 0.f, playerZ);
    irr::core::vector3df at(5.f, 0.f, 180.f);
    irr::u32 clock = 0;
    for (int i = 0; i < 60 * 60; ++i)
      at = moveGunboat(move, at, 5.f, clock, Tick, player);
    EXPECT_NEAR(at.Z, std::min(playerZ + move.Hold, 200.f), 0.5f);
  }
}

TEST(MovementTest, AWeavingGunboatSwingsRoundItsLaneAndAStrafingOneFollowsThePlayersLane) {
  SGunboatMove move;
  move.Amplitude = 8.f;
  move.SideSpeed = 30.f;
  irr::core::vector3df at(0.f, 0.f, 0.f);
  const irr::core::vector3df player(-15.f, 0.f, -100.f);
  irr::u32 clock = 0;
  irr::f32 low = 1e9f, high = -1e9f;
  for (int i = 0; i < 60 * 8; ++i) {
    at = moveGunboat(move, at, 2.f, clock, Tick, player);
    low = std::min(low, at.X);
    high = std::max(high, at.X);
  }
  // Lane 2 with an amplitude of 8 gives a swing from -6 to 10.
  EXPECT_NEAR(low, 2.f - 8.f, 1.f);
  EXPECT_NEAR(high, 2.f + 8.f, 1.f);

  move.Style = SGunboatMove::Strafe;
  at = irr::core::vector3df(15.f, 0.f, 0.f);
  irr::f32 far = 0.f;
  for (int i = 0; i < 60 * 10; ++i) {
    at = moveGunboat(move, at, 15.f, clock, Tick, player);
    // The first three seconds are left out, as the gunboat has 30 units to cross.
    if (i > 60 * 3)
      far = std::max(far, std::fabs(at.X - player.X));
  }
  // Half the amplitude plus tolerance: 4.5.
  EXPECT_LE(far, move.Amplitude * 0.5f + 0.5f);
}

TEST(MovementTest, AHomingDroneTurnsNoFasterThanItsRateAndClosesOnAStillPlayer) {
  SHoming homing;
  irr::core::vector3df at(0.f, 0.f, 100.f), heading(0.f, 0.f, 1.f);
  const irr::core::vector3df player(10.f, 0.f, -150.f);
  // Heading away: after a second it has turned at most its rate.
  for (int i = 0; i < 60; ++i)
    at = moveHoming(homing, at, heading, Tick, player);
  // Sixty ticks of 16 ms make 0.96 seconds. The heading began along +Z, so its Z is the cosine of
  // the turn.
  EXPECT_NEAR(std::acos(heading.Z) * irr::core::RADTODEG, homing.TurnDegrees * 0.96f, 0.5f);
  irr::f32 closest = 1e9f;
  for (int i = 0; i < 60 * 60; ++i) {
    at = moveHoming(homing, at, heading, Tick, player);
    closest = std::min(closest, at.getDistanceFrom(player));
  }
  EXPECT_LT(closest, 1.f);
  EXPECT_FLOAT_EQ(at.Y, 0.f);
}

} // namespace
