/*
 * Steps small particle groups through time and compares the result with motion worked out by hand.
 * A step first moves, ages and removes the particles already there and then adds the new births,
 * which therefore start at age zero in their birth position. The tests use a first update to emit
 * and later ones to simulate. They cover forces, the capacity limit, the removal of dead particles
 * and the bounding box.
 */
#include "particles/SPK.h"

#include <gtest/gtest.h>

#include <set>

using namespace SPK;

namespace {

class GroupTest : public ::testing::Test {
protected:
  void SetUp() override { randomSeed = 4242; }
  void TearDown() override { ObjectRegistry::get().destroyAll(); }

  // Flow -1 releases the whole tank in the first update, and equal force bounds make the speed
  // exact. Without a zone the births come from a default point, which the first test expects at
  // the origin.
  static StraightEmitter* burst(int tank, const Vector3D& direction, float speed, Zone* zone = nullptr) {
    StraightEmitter* emitter = StraightEmitter::create(direction);
    emitter->setZone(zone ? zone : Point::create());
    emitter->setFlow(-1);
    emitter->setTank(tank);
    emitter->setForce(speed, speed);
    return emitter;
  }
};

} // namespace

TEST_F(GroupTest, GravityFrictionAndMotionActEveryStepOnParticlesBornBefore) {
  Model* model = Model::create();
  model->setLifeTime(10.0f, 10.0f);
  Group* group = Group::create(model, 4);
  group->addEmitter(burst(1, Vector3D(1, 0, 0), 2.0f));
  group->setGravity(Vector3D(0, -10, 0));
  group->updateParticles(0.1f);
  ASSERT_EQ(group->getNbParticles(), 1u);
  EXPECT_EQ(group->getPosition(0), Vector3D(0, 0, 0)) << "born at the end of the step";
  EXPECT_FLOAT_EQ(group->getAge(0), 0.0f);

  group->updateParticles(0.1f);
  // Velocity changes before position: gravity gives -10 * 0.1 = -1, and the move already uses it,
  // -1 * 0.1 = -0.1. Moving first would leave y at 0.
  EXPECT_NEAR(group->getVelocity(0).Y, -1.0f, 1e-6f);
  EXPECT_NEAR(group->getPosition(0).X, 0.2f, 1e-6f);
  EXPECT_NEAR(group->getPosition(0).Y, -0.1f, 1e-6f);

  group->setGravity(Vector3D());
  group->setFriction(0.4f);
  group->updateParticles(0.5f);
  // Friction scales the velocity by 1 - 0.4 * 0.5 = 0.8 over this step. Gravity was cleared first
  // so that it cannot add to the result.
  EXPECT_NEAR(group->getVelocity(0).X, 2.0f * 0.8f, 1e-6f);
  EXPECT_NEAR(group->getAge(0), 0.6f, 1e-6f);
}

TEST_F(GroupTest, CapacityLimitsBirthsAndTheDeadGiveWayToTheLast) {
  Model* model = Model::create(FLAG_RED, FLAG_NONE, FLAG_RED);
  model->setParam(PARAM_RED, 0.0f, 1.0f);
  model->setLifeTime(0.5f, 1.5f);
  Group* group = Group::create(model, 100);
  // The tank holds 50 more than the group can take. They are spent without being born, since the
  // tank reads 0 after the step, so no later step makes up for them.
  group->addEmitter(burst(150, Vector3D(0, 1, 0), 1.0f, Sphere::create(Vector3D(), 1.0f)));
  group->updateParticles(0.0f);
  EXPECT_EQ(group->getNbParticles(), 100u);
  EXPECT_EQ(group->getEmitter(0)->getTank(), 0);

  // Each particle keeps its own channels when others die around it.
  std::set<std::pair<float, float>> survivors;
  // Lifetimes lie between 0.5 and 1.5, so particles above 1 outlive the step of one second. The
  // pair of lifetime and red identifies a particle whatever its index, because removal may move it
  // to another slot.
  for (unsigned i = 0; i < 100; ++i)
    if (group->getLifeTime(i) > 1.0f)
      survivors.insert({group->getLifeTime(i), group->getParamValue(i, PARAM_RED)});
  group->updateParticles(1.0f);
  ASSERT_EQ(group->getNbParticles(), survivors.size());
  std::set<std::pair<float, float>> after;
  for (unsigned i = 0; i < group->getNbParticles(); ++i) {
    after.insert({group->getLifeTime(i), group->getParamValue(i, PARAM_RED)});
    EXPECT_FLOAT_EQ(group->getVelocity(i).Y, 1.0f);
  }
  EXPECT_EQ(after, survivors);
  EXPECT_TRUE(group->isAlive());
  // The age is now 2, beyond the longest lifetime of 1.5. With the tank empty too, the group is no
  // longer alive.
  group->updateParticles(1.0f);
  EXPECT_EQ(group->getNbParticles(), 0u);
  EXPECT_FALSE(group->isAlive());
}

TEST_F(GroupTest, PointMassPullsTowardsItsZoneAndAABBFollowsParticles) {
  Model* model = Model::create();
  model->setLifeTime(10.0f, 10.0f);
  Group* group = Group::create(model, 2);
  StaticEmitter* emitter = StaticEmitter::create();
  emitter->setZone(Point::create(Vector3D(2, 0, 0)));
  emitter->setFlow(-1);
  emitter->setTank(1);
  group->addEmitter(emitter);
  group->addModifier(new PointMass(Ring::create(Vector3D(0, 0, 0)), ALWAYS, 4.0f, 0.05f));
  group->enableAABBComputing(true);
  group->updateParticles(0.0f);
  group->updateParticles(0.1f);
  // Acceleration mass / distance^2 = 1 towards the centre.
  EXPECT_NEAR(group->getVelocity(0).X, -0.1f, 1e-6f);
  // The velocity of -0.1 acts for 0.1 s, which moves the particle by -0.01 to 1.99. Being alone,
  // it sets both ends of the box.
  EXPECT_NEAR(group->getPosition(0).X, 2.0f - 0.01f, 1e-6f);
  EXPECT_NEAR(group->getAABBMin().X, 1.99f, 1e-6f);
  EXPECT_NEAR(group->getAABBMax().X, 1.99f, 1e-6f);
}
