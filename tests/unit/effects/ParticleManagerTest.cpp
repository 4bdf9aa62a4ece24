/*
 * Checks the particle manager against a null device, from bare construction to the copies it hands
 * out. createParticleManager fills a global holder with a manager whose explosion and fountain
 * prototypes live in SPARK's ObjectRegistry under ids; createExplosion and createFountain then
 * return copies of them. Prototypes and copies belong to the registry and outlive the manager, so
 * a test has to clear both. The copies are stepped by hand with updateParticles, which makes
 * particle counts predictable without a render loop.
 */
#include "effects/CParticleManager.h"

#include "particles/SPK.h"
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace SPK;

namespace {

class ParticleManagerTest : public test::NullDeviceTest {
protected:
  // The holder is emptied first, then the registry destroys the prototypes and copies that survive
  // the manager. The base fixture comes last, so systems built with _device are gone before its
  // own teardown runs.
  void TearDown() override {
    resetParticleManager();
    ObjectRegistry::get().destroyAll();
    test::NullDeviceTest::TearDown();
  }
};

} // namespace

// The manager is built directly, not through createParticleManager, so no prototypes are
// registered: both ids stay NO_ID and the create calls return null. The timing values are static
// members of System, so they apply to the whole engine and not to one manager.
TEST_F(ParticleManagerTest, ConstructionSetsTheEngineTiming) {
  CParticleManager manager(_device);
  EXPECT_EQ(manager.getExplosionId(), NO_ID);
  EXPECT_EQ(manager.getFountainId(), NO_ID);
  EXPECT_TRUE(System::isClampStepEnabled());
  EXPECT_FLOAT_EQ(System::getClampStep(), 0.1f);
  EXPECT_EQ(System::getStepMode(), System::STEP_ADAPTIVE);
  EXPECT_FLOAT_EQ(System::getMinStep(), 0.001f);
  EXPECT_FLOAT_EQ(System::getMaxStep(), 0.01f);
  EXPECT_EQ(manager.createExplosion(false), nullptr) << "no prototype yet";
  EXPECT_EQ(manager.createFountain(true), nullptr);
}

TEST_F(ParticleManagerTest, HolderKeepsTheManagerWithBothPrototypes) {
  EXPECT_EQ(getParticleManager(), nullptr);
  CParticleManager* manager = createParticleManager(_device);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(getParticleManager(), manager);
  EXPECT_NE(manager->getExplosionId(), NO_ID);
  EXPECT_NE(manager->getFountainId(), NO_ID);
  // The cast gives null both for an unknown id and for an object of another type, so the one
  // assertion below covers both.
  auto* prototype = dynamic_cast<IRR::IRRSystem*>(ObjectRegistry::get().findObject(manager->getExplosionId()));
  ASSERT_NE(prototype, nullptr);
  EXPECT_EQ(prototype->getParent(), nullptr);
  resetParticleManager();
  EXPECT_EQ(getParticleManager(), nullptr);
  // Reading the pointer after the reset relies on the registry, not the manager, owning the
  // prototype.
  EXPECT_NE(ObjectRegistry::get().findObject(prototype->getSPKID()), nullptr) << "prototypes outlive the manager";
}

TEST_F(ParticleManagerTest, ExplosionCopyHasSixGroupsInOrderThatBurstOnTheFirstUpdate) {
  CParticleManager* manager = createParticleManager(_device);
  IRR::IRRSystem* explosion = manager->createExplosion(false);
  ASSERT_NE(explosion, nullptr);
  EXPECT_FALSE(explosion->isWorldTransformed());
  ASSERT_EQ(explosion->getNbGroups(), 6u);

  // Rows stand in group order, because the loops use the row number as group index. Capacity
  // equals tank in each row, so a group has room for its whole supply at once.
  struct SExpected {
    const char* Name;
    unsigned Capacity;
    int Tank;
    float GravityY;
    float Friction;
    bool Points;
  } expected[] = {
      {"wave", 1, 1, 0.0f, 0.0f, false},       {"smoke", 15, 15, 0.05f, 0.0f, false},
      {"flame", 15, 15, 0.0f, 0.0f, false},    {"flash", 3, 3, 0.0f, 0.0f, false},
      {"spark 1", 20, 20, -1.5f, 0.0f, false}, {"spark 2", 400, 400, -0.3f, 0.4f, true},
  };
  for (size_t g = 0; g < 6; ++g) {
    const Group* group = explosion->getGroup(g);
    SCOPED_TRACE(expected[g].Name);
    EXPECT_EQ(group->getCapacity(), expected[g].Capacity);
    ASSERT_EQ(group->getNbEmitters(), 1u);
    EXPECT_EQ(group->getEmitter(0)->getTank(), expected[g].Tank);
    // A negative flow makes a SPARK emitter release its entire tank in one update instead of at a
    // rate.
    EXPECT_FLOAT_EQ(group->getEmitter(0)->getFlow(), -1.0f);
    EXPECT_FLOAT_EQ(group->getGravity().Y, expected[g].GravityY);
    EXPECT_FLOAT_EQ(group->getFriction(), expected[g].Friction);
    // The cast result is compared with the flag, so the test also fails if a group other than
    // "spark 2" uses a point renderer.
    EXPECT_EQ(dynamic_cast<const IRR::IRRPointRenderer*>(group->getRenderer()) != nullptr, expected[g].Points);
    EXPECT_TRUE(group->getRenderer()->isShared());
    EXPECT_TRUE(group->getModel()->isShared());
  }

  // One 16 ms step empties the tanks, and no particle dies within it, so each count equals the
  // capacity.
  explosion->updateParticles(0.016f);
  for (size_t g = 0; g < 6; ++g) {
    SCOPED_TRACE(expected[g].Name);
    EXPECT_EQ(explosion->getGroup(g)->getEmitter(0)->getTank(), 0);
    EXPECT_EQ(explosion->getGroup(g)->getNbParticles(), expected[g].Capacity);
  }
  // 1 + 15 + 15 + 3 + 20 + 400 = 454.
  EXPECT_EQ(explosion->getNbParticles(), 454u);

  // It fades out within the longest life (3 s) and is then over.
  for (int frame = 0; frame < 200; ++frame)
    explosion->updateParticles(0.016f);
  // 200 steps of 0.016 s make 3.2 s, just past the longest life. With empty tanks nothing is born
  // again, so the system reports itself as no longer alive.
  EXPECT_EQ(explosion->getNbParticles(), 0u);
  EXPECT_FALSE(explosion->isAlive());
}

TEST_F(ParticleManagerTest, CopiesAreDistinctUnplacedAndFlaggedOnRequest) {
  CParticleManager* manager = createParticleManager(_device);
  IRR::IRRSystem* first = manager->createExplosion(false);
  IRR::IRRSystem* second = manager->createExplosion(false);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(first->getSPKID(), second->getSPKID());
  EXPECT_NE(first->getGroup(0), second->getGroup(0));
  EXPECT_NE(first->getGroup(5)->getEmitter(0), second->getGroup(5)->getEmitter(0));
  // What is marked shared is shared between copies.
  EXPECT_EQ(first->getGroup(5)->getRenderer(), second->getGroup(5)->getRenderer());
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getParent(), nullptr);
  // A copy has no parent and does not appear under the scene root; placing it is left to the
  // caller.
  EXPECT_TRUE(_smgr->getRootSceneNode()->getChildren().empty());
  EXPECT_FALSE(first->isDestroyable());

  IRR::IRRSystem* destroyable = manager->createExplosion(true);
  ASSERT_NE(destroyable, nullptr);
  EXPECT_TRUE(destroyable->isDestroyable());
  IRR::IRRSystem* fountain = manager->createFountain(true);
  ASSERT_NE(fountain, nullptr);
  EXPECT_TRUE(fountain->isDestroyable());
  EXPECT_FALSE(manager->createFountain(false)->isDestroyable());
}

TEST_F(ParticleManagerTest, FountainCopyRingsUpwardsWhileVisible) {
  CParticleManager* manager = createParticleManager(_device);
  IRR::IRRSystem* fountain = manager->createFountain(false);
  ASSERT_NE(fountain, nullptr);
  EXPECT_TRUE(fountain->isWorldTransformed());
  EXPECT_TRUE(fountain->isUpdateOnlyWhenVisible());
  ASSERT_EQ(fountain->getNbGroups(), 1u);
  const Group* group = fountain->getGroup(0);
  EXPECT_EQ(group->getCapacity(), 2100u);
  EXPECT_EQ(group->getNbModifiers(), 1u);
  EXPECT_TRUE(group->isAABBComputingEnabled());
  auto* emitter = dynamic_cast<const StraightEmitter*>(group->getEmitter(0));
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->getDirection(), Vector3D(0, 1, 0));
  // A tank of -1 is SPARK's endless supply, so the fountain does not run dry as the explosion
  // does.
  EXPECT_EQ(emitter->getTank(), -1);

  for (int step = 0; step < 100; ++step)
    fountain->updateParticles(0.01f);
  // 300 per second for one second.
  EXPECT_NEAR(static_cast<float>(group->getNbParticles()), 300.0f, 2.0f);
  // Starting at zero means a ring that stayed at or below the origin would fail the check.
  float highest = 0.0f;
  for (unsigned i = 0; i < group->getNbParticles(); ++i)
    highest = std::max(highest, group->getPosition(i).Y);
  EXPECT_GT(highest, 0.3f) << "the ring sprays upwards";
}
