/*
 * Checks how many particles an emitter releases, where zones place them and what velocity they
 * start with. The number comes from flow, tank and step length. The zone gives the position, and
 * the kind of emitter turns that position or a set direction into a velocity whose length is drawn
 * from the force range. Positions and speeds are random, so those tests draw repeatedly and
 * compare with bounds instead of exact values.
 */
#include "particles/SPK.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SPK;

namespace {

class EmitterTest : public ::testing::Test {
protected:
  // A fixed seed repeats the same draws in each run, so a failure can be reproduced.
  void SetUp() override { randomSeed = 777; }
  void TearDown() override { ObjectRegistry::get().destroyAll(); }
};

} // namespace

TEST_F(EmitterTest, FlowAndTankDecideHowManyAreBorn) {
  struct SCase {
    float Flow;
    int Tank;
    float Dt;
    unsigned Steps;
    unsigned ExpectedTotal;
    int ExpectedTank;
  } cases[] = {
      {-1.0f, 400, 0.001f, 3, 400, 0}, // the whole tank at once
      {-1.0f, -1, 0.1f, 2, 0, -1},     // no tank, no flow: nothing
      {300.0f, -1, 0.01f, 10, 30, -1}, // 300 per second for 0.1 s
      {300.0f, 10, 0.01f, 10, 10, 0},  // the tank runs dry
      {50.0f, -1, 0.005f, 8, 2, -1},   // fractions add up across steps
      {10.0f, 0, 1.0f, 1, 0, 0},
  };
  // At flow 300 a step of 0.01 s gives 3 births, so a tank of 10 yields 3 + 3 + 3 + 1. At flow 50
  // a step of 0.005 s gives a quarter of a particle, and eight steps make 2. A tank of -1 has no
  // limit and does not count as empty; 0 does.
  for (const SCase& c : cases) {
    StaticEmitter* emitter = StaticEmitter::create();
    emitter->setFlow(c.Flow);
    emitter->setTank(c.Tank);
    unsigned total = 0;
    for (unsigned s = 0; s < c.Steps; ++s)
      total += emitter->updateNumber(c.Dt);
    EXPECT_EQ(total, c.ExpectedTotal) << "flow " << c.Flow << " tank " << c.Tank;
    EXPECT_EQ(emitter->getTank(), c.ExpectedTank) << "flow " << c.Flow << " tank " << c.Tank;
    EXPECT_EQ(emitter->isEmpty(), c.ExpectedTank == 0);
  }
}

TEST_F(EmitterTest, ZonesPlaceBirthsInsideOnOrAlongThem) {
  const Vector3D centre(1, 2, 3);
  Sphere* sphere = Sphere::create(centre, 0.5f);
  // The normal is given with length 2 and is expected back as a unit vector. It points along y, so
  // births lie in the plane y = 2 at a radius of 0.4 to 0.6.
  Ring* ring = Ring::create(centre, Vector3D(0, 2, 0), 0.4f, 0.6f);
  Point* point = Point::create(centre);
  float innerSphere = 1.0f;
  for (int i = 0; i < 500; ++i) {
    const float inside = sphere->generatePosition(true).getDistanceFrom(centre);
    EXPECT_LE(inside, 0.5f + 1e-5f);
    innerSphere = std::min(innerSphere, inside);
    EXPECT_NEAR(sphere->generatePosition(false).getDistanceFrom(centre), 0.5f, 1e-5f);
    const Vector3D onRing = ring->generatePosition(true);
    EXPECT_NEAR(onRing.Y, centre.Y, 1e-5f);
    const float radius = onRing.getDistanceFrom(centre);
    EXPECT_GE(radius, 0.4f - 1e-5f);
    EXPECT_LE(radius, 0.6f + 1e-5f);
    EXPECT_EQ(point->generatePosition(true), centre);
  }
  // Spread evenly over the volume, about (0.3 / 0.5)^3 = 22 % of births fall within 0.3 of the
  // centre, so 500 draws get there. Births on the surface would stay at 0.5.
  EXPECT_LT(innerSphere, 0.3f) << "a full sphere fills its inside";
  EXPECT_EQ(ring->getNormal(), Vector3D(0, 1, 0));
  const Vector3D normal = sphere->computeNormal(centre + Vector3D(0, 0, 2));
  EXPECT_NEAR(normal.Z, 1.0f, 1e-6f);
}

TEST_F(EmitterTest, EachKindGivesItsDirectionAtAForceInRange) {
  Sphere* sphere = Sphere::create(Vector3D(), 0.4f);
  StraightEmitter* straight = StraightEmitter::create(Vector3D(0, 0, -1));
  // Replaces the direction given at creation. Its length of 3 must not reach the velocity, whose
  // size comes from the force alone.
  straight->setDirection(Vector3D(0, 3, 0));
  NormalEmitter* normal = NormalEmitter::create();
  NormalEmitter* inverted = NormalEmitter::create(nullptr, true);
  RandomEmitter* randomEmitter = RandomEmitter::create();
  StaticEmitter* still = StaticEmitter::create();
  for (Emitter* emitter : std::initializer_list<Emitter*>{straight, normal, inverted, randomEmitter, still}) {
    emitter->setZone(sphere, false);
    // The larger bound is passed first on purpose: the emitter puts the two in order, as
    // getForceMin shows below.
    emitter->setForce(2.0f, 1.0f);
  }
  EXPECT_FLOAT_EQ(straight->getForceMin(), 1.0f);
  for (int i = 0; i < 100; ++i) {
    Vector3D position, velocity;
    straight->generate(position, velocity);
    EXPECT_NEAR(velocity.X, 0.0f, 1e-6f);
    EXPECT_GE(velocity.Y, 1.0f);
    EXPECT_LE(velocity.Y, 2.0f);

    normal->generate(position, velocity);
    const float speed = velocity.getLength();
    EXPECT_GE(speed, 1.0f - 1e-5f);
    EXPECT_LE(speed, 2.0f + 1e-5f);
    // The sphere is centred on the origin and births lie on its surface, so position is the
    // outward normal times 0.4. The quotient is the cosine between velocity and normal: 1 is
    // straight out, -1 straight in for the inverted emitter.
    EXPECT_NEAR(velocity.dotProduct(position) / (speed * 0.4f), 1.0f, 1e-4f) << "outwards along the normal";

    inverted->generate(position, velocity);
    EXPECT_NEAR(velocity.dotProduct(position) / (velocity.getLength() * 0.4f), -1.0f, 1e-4f);

    randomEmitter->generate(position, velocity);
    EXPECT_GE(velocity.getLength(), 1.0f - 1e-5f);
    EXPECT_LE(velocity.getLength(), 2.0f + 1e-5f);

    still->generate(position, velocity);
    EXPECT_EQ(velocity, Vector3D());
    EXPECT_NEAR(position.getLength(), 0.4f, 1e-5f);
  }
}
