/*
 * Runs the seeded pickup roller and the weapon level through their limits. The roller checks share
 * one helper that turns a series of rolls into plain integers, so whole series can be compared or
 * counted.
 */
#include "levels/behaviours/PowerUps.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace {

// A fresh roller per call makes the result depend on the arguments alone. No drop becomes -1;
// otherwise the enum's value is kept, which callers use as an array index.
std::vector<int> drops(irr::u32 seed, irr::f32 chance, int count) {
  CDropRoller roller(seed);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) {
    const std::optional<EPickup> drop = roller.roll(chance);
    out.push_back(drop ? static_cast<int>(*drop) : -1);
  }
  return out;
}

TEST(PowerUpsTest, DropsFollowTheSeedAndComeAtTheirChanceInTheirProportions) {
  EXPECT_EQ(drops(7, 0.3f, 50), drops(7, 0.3f, 50));
  EXPECT_NE(drops(7, 0.3f, 50), drops(8, 0.3f, 50));
  std::array<int, 3> kinds{};
  int none = 0;
  for (const int drop : drops(1, 0.25f, 20000))
    drop < 0 ? ++none : ++kinds[static_cast<std::size_t>(drop)];
  // At 0.25, 20000 rolls should give 5000 drops; the kinds below are divided by that expected
  // count, not the actual one.
  EXPECT_NEAR(none / 20000.0, 0.75, 0.015);
  // Four to three to three.
  EXPECT_NEAR(kinds[0] / 5000.0, 0.4, 0.03);
  EXPECT_NEAR(kinds[1] / 5000.0, 0.3, 0.03);
  EXPECT_NEAR(kinds[2] / 5000.0, 0.3, 0.03);
  for (const int drop : drops(3, 0.f, 200))
    EXPECT_EQ(drop, -1);
  for (const int drop : drops(3, 1.f, 200))
    EXPECT_NE(drop, -1);
}

TEST(PowerUpsTest, TheWeaponLevelRisesToItsMostAndFallsToOne) {
  SWeaponLevel weapon;
  for (irr::u32 i = 0; i < SWeaponLevel::MaxLevel + 2; ++i)
    weapon.raise();
  EXPECT_EQ(weapon.Level, SWeaponLevel::MaxLevel);
  weapon.lower();
  EXPECT_EQ(weapon.Level, SWeaponLevel::MaxLevel - 1);
  for (irr::u32 i = 0; i < SWeaponLevel::MaxLevel + 2; ++i)
    weapon.lower();
  EXPECT_EQ(weapon.Level, 1u);
}

} // namespace
