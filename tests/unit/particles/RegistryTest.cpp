/*
 * Checks the registry that hands out ids to particle objects, finds them, copies them and destroys
 * them. The tests build a small system with known sharing between its parts, copy it by id and
 * compare the two object by object. Objects marked as shared are referred to by the copy, the
 * others are duplicated once even if used twice. Object and reference counts then show that
 * destroying a copy takes away what it brought and nothing more.
 */
#include "particles/SPK.h"

#include <gtest/gtest.h>

using namespace SPK;

namespace {

class RegistryTest : public ::testing::Test {
protected:
  // The registry is a single instance that outlives a test, so leftovers would spoil the object
  // counts of the next one.
  void TearDown() override { ObjectRegistry::get().destroyAll(); }
  ObjectRegistry& registry = ObjectRegistry::get();
};

//! A small system: two emitters on one zone, a shared model and renderer, a point mass.
struct SFixture {
  // Plain pointers without ownership. The objects live in the registry, so they stay when an
  // SFixture goes out of scope and must not be used after destroyAll.
  IRR::IRRSystem* System;
  Group* TheGroup;
  Model* TheModel;
  IRR::IRRQuadRenderer* TheRenderer;
  Sphere* SharedZone;
  NormalEmitter* First;
  RandomEmitter* Second;
  PointMass* Pull;
};

SFixture makeSystem() {
  SFixture f;
  f.TheModel = Model::create();
  // Marked as shared before any copy is made, since this is what makes a copy refer to the model
  // instead of duplicating it.
  f.TheModel->setShared(true);
  f.TheRenderer = IRR::IRRQuadRenderer::create(nullptr);
  f.TheRenderer->setShared(true);
  f.SharedZone = Sphere::create(Vector3D(1, 2, 3), 0.5f);
  f.First = NormalEmitter::create();
  f.First->setZone(f.SharedZone);
  f.First->setTank(7);
  f.Second = RandomEmitter::create();
  f.Second->setZone(f.SharedZone, false);
  // This zone is separate from the one the emitters use, so a copied system contains two zones.
  f.Pull = new PointMass(Point::create(), ALWAYS, 2.0f, 0.1f);
  f.TheGroup = Group::create(f.TheModel, 10);
  f.TheGroup->addEmitter(f.First);
  f.TheGroup->addEmitter(f.Second);
  f.TheGroup->setRenderer(f.TheRenderer);
  f.TheGroup->addModifier(f.Pull);
  f.TheGroup->setGravity(Vector3D(0, -1, 0));
  f.System = IRR::IRRSystem::create(nullptr, nullptr, false, 42);
  f.System->addGroup(f.TheGroup);
  return f;
}

} // namespace

TEST_F(RegistryTest, ObjectsGetDistinctNonZeroIdsAndAreFoundUntilDestroyed) {
  Sphere* a = Sphere::create();
  Point* b = Point::create();
  EXPECT_NE(a->getSPKID(), NO_ID);
  EXPECT_NE(a->getSPKID(), b->getSPKID());
  EXPECT_EQ(registry.findObject(a->getSPKID()), a);
  // The id is read before the object goes, because the pointer is of no use afterwards. Looking up
  // or copying by an id that is gone gives null, as does NO_ID.
  const SPK_ID id = b->getSPKID();
  registry.destroyObject(id);
  EXPECT_EQ(registry.findObject(id), nullptr);
  EXPECT_EQ(SPK_Copy(Point, id), nullptr);
  EXPECT_EQ(SPK_Copy(Point, NO_ID), nullptr);
}

TEST_F(RegistryTest, CopyIsDeepExceptForSharedObjects) {
  SFixture original = makeSystem();
  IRR::IRRSystem* copy = SPK_Copy(IRR::IRRSystem, original.System->getSPKID());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original.System);
  EXPECT_NE(copy->getSPKID(), original.System->getSPKID());
  EXPECT_EQ(copy->getID(), 42);
  ASSERT_EQ(copy->getNbGroups(), 1u);

  Group* group = copy->getGroup(0);
  EXPECT_NE(group, original.TheGroup);
  EXPECT_EQ(group->getModel(), original.TheModel);
  EXPECT_EQ(group->getRenderer(), original.TheRenderer);
  EXPECT_EQ(group->getGravity(), Vector3D(0, -1, 0));
  EXPECT_EQ(group->getCapacity(), 10u);

  ASSERT_EQ(group->getNbEmitters(), 2u);
  // The casts check that copies keep their concrete kind and their place in the list, although the
  // group returns them by base type.
  auto* first = dynamic_cast<NormalEmitter*>(group->getEmitter(0));
  auto* second = dynamic_cast<RandomEmitter*>(group->getEmitter(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, original.First);
  EXPECT_EQ(first->getTank(), 7);
  // The zone both emitters use is copied once and used by both copies.
  EXPECT_NE(first->getZone(), original.SharedZone);
  EXPECT_EQ(first->getZone(), second->getZone());
  // The setting that limits births to the zone's surface belongs to the emitter and is copied with
  // it, while the zone itself is common to both emitters.
  EXPECT_FALSE(second->isFullZone());
  EXPECT_EQ(first->getZone()->getPosition(), Vector3D(1, 2, 3));

  ASSERT_EQ(group->getNbModifiers(), 1u);
  auto* pull = dynamic_cast<PointMass*>(group->getModifier(0));
  ASSERT_NE(pull, nullptr);
  EXPECT_NE(pull, original.Pull);
  EXPECT_NE(pull->getZone(), original.Pull->getZone());
  EXPECT_FLOAT_EQ(pull->getMass(), 2.0f);

  // The copy changes independently of the original.
  first->setTank(1);
  EXPECT_EQ(original.First->getTank(), 7);
}

TEST_F(RegistryTest, DestroyingACopyFreesWhatOnlyItHeldAndKeepsSharedObjects) {
  SFixture original = makeSystem();
  // makeSystem builds nine objects. Two of them, the model and the renderer, are shared, so a copy
  // adds seven.
  const size_t before = registry.getNbObjects();
  IRR::IRRSystem* copy = SPK_Copy(IRR::IRRSystem, original.System->getSPKID());
  // System, group, two emitters, one zone, point mass and its zone: seven new objects.
  EXPECT_EQ(registry.getNbObjects(), before + 7);
  // One reference from the original group and one from the copied group.
  EXPECT_EQ(original.TheModel->getNbReferences(), 2u);
  // Destroying the system has to reach down through group, emitters and modifier to their zones.
  // The zone held by two emitters must go once, after the second lets go of it.
  registry.destroyObject(copy->getSPKID());
  EXPECT_EQ(registry.getNbObjects(), before);
  EXPECT_EQ(original.TheModel->getNbReferences(), 1u);
  EXPECT_EQ(registry.findObject(original.TheRenderer->getSPKID()), original.TheRenderer);
}

TEST_F(RegistryTest, DestroyAllEmptiesTheRegistry) {
  // The result is dropped on purpose: the registry has to find these objects without outside help,
  // and the lone sphere that nothing refers to as well.
  makeSystem();
  Sphere::create();
  registry.destroyAll();
  EXPECT_EQ(registry.getNbObjects(), 0u);
}
