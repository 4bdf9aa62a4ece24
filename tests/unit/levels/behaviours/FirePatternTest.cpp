/*
 * Checks where a fire pattern sends its shots and when. One test compares the yaw of each
 * direction from volleyOf with angles worked out by hand; the other steps a CFireClock and
 * compares the times at which it fires. Both start from an SFirePattern.
 */
#include "levels/behaviours/SFirePattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Yaw is 0 along +Z and grows towards +X, so a target at (-10, -10) lies at -135.
irr::f32 yawOf(const irr::core::vector3df& direction) {
  return std::atan2(direction.X, direction.Z) * irr::core::RADTODEG;
}

TEST(FirePatternTest, VolleysLeaveAtThePlayerFannedOrAllRound) {
  const irr::core::vector3df from(0.f, 0.f, 0.f), target(-10.f, 0.f, -10.f);
  const irr::f32 atTarget = -135.f;
  struct SCase {
    SFirePattern Pattern;
    std::vector<irr::f32> Yaws;
  };
  // Five spread shots over 40 degrees leave four gaps of 10; a lone one goes down the middle.
  const SCase cases[] = {
      {{SFirePattern::Aimed, 3, 40.f, 100}, {atTarget}},
      {{SFirePattern::Burst, 3, 40.f, 100}, {atTarget}},
      {{SFirePattern::Spread, 5, 40.f, 100}, {atTarget - 20, atTarget - 10, atTarget, atTarget + 10, atTarget + 20}},
      {{SFirePattern::Spread, 1, 40.f, 100}, {atTarget}},
      {{SFirePattern::Ring, 4, 0.f, 100}, {atTarget, atTarget + 90, atTarget + 180, atTarget + 270}},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(FirePatternNames[test.Pattern.Kind]);
    const std::vector<irr::core::vector3df> volley = volleyOf(test.Pattern, from, target);
    ASSERT_EQ(volley.size(), test.Yaws.size());
    for (std::size_t i = 0; i < volley.size(); ++i) {
      EXPECT_NEAR(volley[i].getLength(), 1.f, 1e-5f);
      EXPECT_FLOAT_EQ(volley[i].Y, 0.f);
      // The remainder lies within half a turn, so yaws a full turn apart count as equal.
      const irr::f32 off = std::remainder(yawOf(volley[i]) - test.Yaws[i], 360.f);
      EXPECT_NEAR(off, 0.f, 0.01f) << i;
    }
  }
  for (const char* name : FirePatternNames)
    EXPECT_STREQ(FirePatternNames[*firePatternNamed(name)], name);
  EXPECT_FALSE(firePatternNamed("wave"));
}

//! The times (ms from the start) at which the clock fires over durationMs in 10 ms ticks.
std::vector<irr::u32> firings(CFireClock clock, irr::u32 durationMs) {
  // A tick that fires twice is listed twice.
  std::vector<irr::u32> times;
  for (irr::u32 now = 10; now <= durationMs; now += 10)
    for (irr::u32 n = clock.update(10); n > 0; --n)
      times.push_back(now);
  return times;
}

TEST(FirePatternTest, AGunFiresItsFirstVolleyLateThenEveryIntervalAndABurstsShotsGapApart) {
  EXPECT_EQ(firings(CFireClock({SFirePattern::Aimed, 1, 0.f, 0}, 1000, 500), 3000),
            (std::vector<irr::u32>{500, 1500, 2500}));
  EXPECT_EQ(firings(CFireClock({SFirePattern::Burst, 3, 0.f, 100}, 1000, 0), 2300),
            (std::vector<irr::u32>{10, 100, 200, 1000, 1100, 1200, 2000, 2100, 2200}));
  // One long tick fires what it covers, not one volley.
  CFireClock clock({SFirePattern::Spread, 3, 30.f, 0}, 100, 0);
  // Due at 0, 100, 200, 300 and 400.
  EXPECT_EQ(clock.update(450), 5u);
  // A new interval counts from the volley before.
  clock.setInterval(400);
  // The last volley was due at 400, so the next is at 800: 450 + 340 falls 10 ms short.
  EXPECT_EQ(clock.update(340), 0u);
  EXPECT_EQ(clock.update(10), 1u);
}

} // namespace
