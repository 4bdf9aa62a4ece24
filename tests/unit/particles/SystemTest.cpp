/*
 * Checks how the time passed to updateParticles is turned into simulation steps, and how a
 * world-transformed system places its births. The fixture builds one system whose group holds a
 * single particle under a gravity of (0, -1, 0), so the particle's age and height show which steps
 * ran. Step mode and clamping are static settings of System, shared by the tests, so SetUp puts
 * them back before each one.
 */
#include "particles/SPK.h"

#include <gtest/gtest.h>
#include <vector3d.h>

using namespace SPK;

namespace {

class SystemTest : public ::testing::Test {
protected:
  void SetUp() override {
    randomSeed = 99;
    System::setClampStep(false);
    System::useRealStep();
    Model* model = Model::create();
    model->setLifeTime(100.0f, 100.0f);
    emitter = StaticEmitter::create();
    emitter->setZone(Point::create());
    // A flow of -1 lets the whole tank out at once: the first update gives birth to the one
    // particle, and the empty tank allows no second.
    emitter->setFlow(-1);
    emitter->setTank(1);
    group = Group::create(model, 1);
    group->addEmitter(emitter);
    group->setGravity(Vector3D(0, -1, 0));
    system = IRR::IRRSystem::create(nullptr, nullptr, false);
    system->addGroup(group);
  }
  void TearDown() override { ObjectRegistry::get().destroyAll(); }

  //! Births first, so that later updates only move the particle.
  void settle() {
    system->updateParticles(0.05f);
    ASSERT_EQ(group->getNbParticles(), 1u);
  }

  StaticEmitter* emitter;
  Group* group;
  IRR::IRRSystem* system;
};

} // namespace

TEST_F(SystemTest, RealStepsAdvanceByTheWholeTime) {
  settle();
  system->updateParticles(0.02f);
  EXPECT_NEAR(group->getAge(0), 0.02f, 1e-6f);
  // The speed changes before the position does: v = -1 * 0.02 = -0.02, then y = -0.02 * 0.02 =
  // -0.0004.
  EXPECT_NEAR(group->getPosition(0).Y, -0.0004f, 1e-7f);
}

TEST_F(SystemTest, ClampLimitsTheTimeOfOneUpdate) {
  System::setClampStep(true, 0.1f);
  EXPECT_TRUE(System::isClampStepEnabled());
  settle();
  system->updateParticles(0.5f);
  EXPECT_NEAR(group->getAge(0), 0.1f, 1e-6f);
  System::setClampStep(false);
  system->updateParticles(0.5f);
  EXPECT_NEAR(group->getAge(0), 0.6f, 1e-6f);
}

TEST_F(SystemTest, AdaptiveStepsGatherShortUpdatesAndSplitLongOnes) {
  System::useAdaptiveStep(0.01f, 0.001f);
  EXPECT_EQ(System::getStepMode(), System::STEP_ADAPTIVE);
  EXPECT_FLOAT_EQ(System::getMinStep(), 0.001f);
  EXPECT_FLOAT_EQ(System::getMaxStep(), 0.01f);

  system->updateParticles(0.0005f);
  EXPECT_EQ(group->getNbParticles(), 0u) << "below the minimum step nothing happens yet";
  // The two halves add up to the minimum step of 0.001, so this update runs and the birth happens.
  EXPECT_TRUE(system->updateParticles(0.0005f));
  EXPECT_EQ(group->getNbParticles(), 1u);

  // 0.02 s in two steps of 0.01: y = -(0.01 * 0.01 + 0.02 * 0.01), where one step would give -0.0004.
  system->updateParticles(0.02f);
  EXPECT_NEAR(group->getAge(0), 0.02f, 1e-6f);
  EXPECT_NEAR(group->getPosition(0).Y, -0.0003f, 1e-7f);
}

TEST_F(SystemTest, WorldTransformedSystemsPlaceBirthsByTheNode) {
  IRR::IRRSystem* world = IRR::IRRSystem::create(nullptr, nullptr, true);
  IRR::IRRSystem* local = IRR::IRRSystem::create(nullptr, nullptr, false);
  for (IRR::IRRSystem* s : {world, local}) {
    Model* model = Model::create();
    model->setLifeTime(10.0f, 10.0f);
    StraightEmitter* straight = StraightEmitter::create(Vector3D(0, 0, 1));
    straight->setZone(Point::create(Vector3D(1, 0, 0)));
    straight->setFlow(-1);
    straight->setTank(1);
    straight->setForce(1.0f, 1.0f);
    Group* g = Group::create(model, 1);
    g->addEmitter(straight);
    s->addGroup(g);
    s->setPosition(irr::core::vector3df(10, 0, 0));
    s->setRotation(irr::core::vector3df(0, 90, 0));
    // Position and rotation only change the relative transformation; the absolute one must be
    // current before births are placed by it.
    s->updateAbsolutePosition();
    s->updateParticles(0.1f);
  }
  const Group* inWorld = world->getGroup(0);
  // A turn of 90 degrees about Y takes the local point (1, 0, 0) to (0, 0, -1), and the node's
  // offset makes that (10, 0, -1). The direction (0, 0, 1) becomes (1, 0, 0) without the offset.
  EXPECT_NEAR(inWorld->getPosition(0).X, 10.0f, 1e-5f);
  EXPECT_NEAR(inWorld->getPosition(0).Z, -1.0f, 1e-5f);
  EXPECT_NEAR(inWorld->getVelocity(0).X, 1.0f, 1e-5f);
  EXPECT_NEAR(inWorld->getVelocity(0).getLength(), 1.0f, 1e-5f);
  EXPECT_EQ(local->getGroup(0)->getPosition(0), Vector3D(1, 0, 0));
}
