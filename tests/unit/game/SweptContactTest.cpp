// Contact of two spheres within one simulation step, however far they move in it.
#include "levels/SweptContact.h"

#include <gtest/gtest.h>
#include <vector3d.h>

namespace {

using irr::core::vector3df;

struct SContactCase {
  const char* Name;
  SSweptSphere A, B;
  bool Contact;
  irr::f32 When;
};

void PrintTo(const SContactCase& c, std::ostream* out) { *out << c.Name; }

class SweptContactTest : public ::testing::TestWithParam<SContactCase> {};

TEST_P(SweptContactTest, GivesTheFirstMomentOfOverlap) {
  irr::f32 when = -1.f;
  ASSERT_EQ(firstContact(GetParam().A, GetParam().B, when), GetParam().Contact);
  if (GetParam().Contact) {
    EXPECT_NEAR(when, GetParam().When, 1e-4f);
  }
  // Either sphere's point of view gives the same answer.
  irr::f32 other = -1.f;
  EXPECT_EQ(firstContact(GetParam().B, GetParam().A, other), GetParam().Contact);
  if (GetParam().Contact) {
    EXPECT_NEAR(other, when, 1e-4f);
  }
}

const vector3df Turret(0.f, 0.f, 10.f);

INSTANTIATE_TEST_SUITE_P(
    Motions, SweptContactTest,
    ::testing::Values(
        // A bullet of radius 2 flying 17 units a step past a turret of radius 3: both ends of the
        // step are 8.5 units away, yet it goes straight through it.
        SContactCase{"ThroughInOneStep", {{0, 0, 1.5f}, {0, 0, 18.5f}, 2}, {Turret, Turret, 3}, true, 3.5f / 17.f},
        SContactCase{"AlreadyOverlapping", {{0, 0, 8}, {0, 0, 25}, 2}, {Turret, Turret, 3}, true, 0.f},
        SContactCase{"StopsShort", {{0, 0, -10}, {0, 0, 4.9f}, 2}, {Turret, Turret, 3}, false, 0.f},
        SContactCase{"PassesBeside", {{5.1f, 0, 0}, {5.1f, 0, 20}, 2}, {Turret, Turret, 3}, false, 0.f},
        // Touching is not colliding, as for the batteries themselves.
        SContactCase{"GrazesExactly", {{5.f, 0, 0}, {5.f, 0, 20}, 2}, {Turret, Turret, 3}, false, 0.f},
        SContactCase{"MovesAway", {{0, 0, 4.9f}, {0, 0, -20}, 2}, {Turret, Turret, 3}, false, 0.f},
        SContactCase{"BothStill", {{0, 0, 0}, {0, 0, 0}, 1}, {Turret, Turret, 3}, false, 0.f},
        // Two projectiles crossing each other's paths meet only if they are there at once.
        SContactCase{"CrossAtOnce",
                     {{-10, 0, 0}, {10, 0, 0}, 1},
                     {{0, 0, -10}, {0, 0, 10}, 1},
                     true,
                     0.5f - 2.f / 20.f / 1.41421356f},
        SContactCase{"CrossOneAfterTheOther", {{-10, 0, 0}, {10, 0, 0}, 1}, {{0, 0, -40}, {0, 0, -20}, 1}, false, 0.f},
        SContactCase{"HeadOn", {{0, 0, 0}, {0, 0, 10}, 1}, {{0, 0, 20}, {0, 0, 10}, 1}, true, 0.9f}),
    [](const ::testing::TestParamInfo<SContactCase>& info) { return info.param.Name; });

} // namespace
