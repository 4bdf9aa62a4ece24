/*
 * Checks how a particle group moves, ages, limits and removes its particles, with expected values
 * worked out by hand where one particle is enough. Emitters are set to release their whole tank at
 * once, so a first update fills the group and later ones act on known particles. The last test
 * compares steps taken directly with steps left pending for a point renderer, which must give the
 * same particles.
 */
#include "particles/SPK.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace SPK;

namespace {

class GroupTest : public ::testing::Test {
protected:
  // A fixed seed makes the random lifetimes, colours and positions the same on each run.
  void SetUp() override { randomSeed = 4242; }
  // Objects from the create functions belong to the registry, so the tests hold plain pointers and
  // do not delete them.
  void TearDown() override { ObjectRegistry::get().destroyAll(); }

  // An emitter that releases its whole tank in the group's next update, even one of length 0. The
  // least and greatest force are equal, which makes the speed exact; without a zone the particles
  // start from a default point.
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
  // Velocity changes before position. Gravity adds -10 * 0.1 = -1 to Y, and the move already uses
  // it: -1 * 0.1 = -0.1. With the old velocity Y would have stayed 0.
  EXPECT_NEAR(group->getVelocity(0).Y, -1.0f, 1e-6f);
  EXPECT_NEAR(group->getPosition(0).X, 0.2f, 1e-6f);
  EXPECT_NEAR(group->getPosition(0).Y, -0.1f, 1e-6f);

  group->setGravity(Vector3D());
  group->setFriction(0.4f);
  group->updateParticles(0.5f);
  // Friction takes 0.4 * 0.5 = 0.2 of the speed, so 2.0 becomes 1.6.
  EXPECT_NEAR(group->getVelocity(0).X, 2.0f * 0.8f, 1e-6f);
  // Age counts from birth at the end of the first step: 0.1 + 0.5 = 0.6.
  EXPECT_NEAR(group->getAge(0), 0.6f, 1e-6f);
}

TEST_F(GroupTest, CapacityLimitsBirthsAndTheDeadGiveWayToTheLast) {
  Model* model = Model::create(FLAG_RED, FLAG_NONE, FLAG_RED);
  model->setParam(PARAM_RED, 0.0f, 1.0f);
  model->setLifeTime(0.5f, 1.5f);
  Group* group = Group::create(model, 100);
  group->addEmitter(burst(150, Vector3D(0, 1, 0), 1.0f, Sphere::create(Vector3D(), 1.0f)));
  group->updateParticles(0.0f);
  EXPECT_EQ(group->getNbParticles(), 100u);
  // All 150 leave the tank although 100 fit, so the surplus 50 are lost and not born later.
  EXPECT_EQ(group->getEmitter(0)->getTank(), 0);

  // Each particle keeps its own channels when others die around it.
  std::set<std::pair<float, float>> survivors;
  // A step of 1.0 will follow, so those with a longer lifetime are the ones to survive. Lifetime
  // and red value together identify a particle wherever it is moved to.
  for (unsigned i = 0; i < 100; ++i)
    if (group->getLifeTime(i) > 1.0f)
      survivors.insert({group->getLifeTime(i), group->getParamValue(i, PARAM_RED)});
  group->updateParticles(1.0f);
  ASSERT_EQ(group->getNbParticles(), survivors.size());
  std::set<std::pair<float, float>> after;
  for (unsigned i = 0; i < group->getNbParticles(); ++i) {
    after.insert({group->getLifeTime(i), group->getParamValue(i, PARAM_RED)});
    // With no gravity or friction the speed stays 1, so another value would mean that a velocity
    // was not moved along with its particle.
    EXPECT_FLOAT_EQ(group->getVelocity(i).Y, 1.0f);
  }
  EXPECT_EQ(after, survivors);
  EXPECT_TRUE(group->isAlive());
  // By now 2.0 have passed and the longest lifetime is 1.5. With an empty tank as well, nothing
  // can be born and the group is over.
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
  // The velocity of -0.1 moves the particle by -0.1 * 0.1 = -0.01, from 2 to 1.99. With a single
  // particle both corners of the box lie there, which shows that the box is taken after the move.
  group->updateParticles(0.1f);
  // Acceleration mass / distance^2 = 1 towards the centre.
  EXPECT_NEAR(group->getVelocity(0).X, -0.1f, 1e-6f);
  EXPECT_NEAR(group->getPosition(0).X, 2.0f - 0.01f, 1e-6f);
  EXPECT_NEAR(group->getAABBMin().X, 1.99f, 1e-6f);
  EXPECT_NEAR(group->getAABBMax().X, 1.99f, 1e-6f);
}

TEST_F(GroupTest, StepsLeftToThePointRendererGiveTheParticlesOfStepsTakenAtOnce) {
  // The same burst three times: taken at once (no renderer), left pending and
  // taken when looked at, left pending and taken chunk by chunk by a visit.
  auto make = [](Renderer* renderer) {
    Model* model = Model::create(FLAG_GREEN, FLAG_NONE, FLAG_GREEN);
    model->setParam(PARAM_GREEN, 0.0f, 1.0f);
    model->setLifeTime(0.05f, 0.6f);
    Group* group = Group::create(model, 400);
    group->addEmitter(burst(300, Vector3D(0, 1, 0), 2.0f, Sphere::create(Vector3D(), 1.0f)));
    group->setGravity(Vector3D(0, -3, 1));
    group->setFriction(0.4f);
    group->setRenderer(renderer);
    // Set right before the births, so that the three groups draw the same numbers whatever was
    // drawn before.
    randomSeed = 77;
    group->updateParticles(0.0f);
    return group;
  };
  Group* atOnce = make(nullptr);
  Group* looked = make(IRR::IRRPointRenderer::create(nullptr, 0.1f));
  Group* visited = make(IRR::IRRPointRenderer::create(nullptr, 0.1f));
  ASSERT_EQ(atOnce->getNbParticles(), 300u);

  // What a visit hands over, recorded while it runs. Next is the index at which the following
  // chunk must start, and in the end the number of particles seen.
  struct SSeen {
    const Group* Source;
    unsigned Next = 0;
    bool Contiguous = true;
    std::vector<Vector3D> Positions;
    std::vector<float> Ages;
  };
  const Group::ChunkVisitor record = [](void* context, unsigned from, unsigned n) {
    SSeen& seen = *static_cast<SSeen*>(context);
    // A gap, an overlap, a wrong order or an empty chunk clears the flag for the rest of the
    // visit.
    seen.Contiguous = seen.Contiguous && from == seen.Next && n > 0;
    seen.Next = from + n;
    for (unsigned i = from; i < from + n; ++i) {
      seen.Positions.push_back(seen.Source->getPosition(i));
      seen.Ages.push_back(seen.Source->getAge(i));
    }
  };
  // Frames of (step, steps) until every particle is gone: deaths fall in every
  // chunk, and the last particles taking their places lie in later chunks or
  // in the same one.
  const struct {
    float Dt;
    unsigned Steps;
  } frames[] = {{0.008f, 2}, {0.01f, 1}, {0.004f, 3}, {0.03f, 2}, {0.016f, 1}};
  unsigned deferred = 0;
  // Five frames add up to 0.114, so the longest lifetime of 0.6 is passed in the 28th frame; 40 is
  // a bound in case particles fail to die.
  for (int f = 0; f < 40 && atOnce->isAlive(); ++f) {
    const auto& frame = frames[f % 5];
    const bool alive = atOnce->updateParticles(frame.Dt, frame.Steps, nullptr);
    // The return value has to be right at once, even when the steps themselves are left for later.
    EXPECT_EQ(looked->updateParticles(frame.Dt, frame.Steps, nullptr), alive);
    EXPECT_EQ(visited->updateParticles(frame.Dt, frame.Steps, nullptr), alive);
    EXPECT_EQ(visited->hasParticles(), atOnce->getNbParticles() > 0) << "frame " << f;
    // Must be read before the visit, which takes the pending steps.
    deferred += visited->hasPendingSteps();
    SSeen seen{visited, 0, true, {}, {}};
    visited->visitParticles(8, record, &seen);
    EXPECT_TRUE(seen.Contiguous);
    EXPECT_FALSE(visited->hasPendingSteps());
    ASSERT_EQ(seen.Next, atOnce->getNbParticles()) << "frame " << f;
    ASSERT_EQ(looked->getNbParticles(), atOnce->getNbParticles());
    for (unsigned i = 0; i < atOnce->getNbParticles(); ++i) {
      // Compared for exact equality, without a tolerance: deferring may change when the steps are
      // computed but not a single bit of the result.
      ASSERT_EQ(seen.Positions[i], atOnce->getPosition(i)) << "frame " << f << ", particle " << i;
      ASSERT_EQ(seen.Ages[i], atOnce->getAge(i));
      ASSERT_EQ(visited->getVelocity(i), atOnce->getVelocity(i));
      ASSERT_EQ(visited->getParamValue(i, PARAM_GREEN), atOnce->getParamValue(i, PARAM_GREEN));
      ASSERT_EQ(looked->getPosition(i), atOnce->getPosition(i));
      ASSERT_EQ(looked->getLifeTime(i), atOnce->getLifeTime(i));
    }
  }
  EXPECT_FALSE(atOnce->isAlive()) << "the burst should be over";
  EXPECT_FALSE(visited->isAlive());
  // Guards the test itself: had the steps never been deferred, the comparisons above would pass
  // without testing anything.
  EXPECT_GT(deferred, 10u) << "the point renderer should have taken most frames' steps";
}
