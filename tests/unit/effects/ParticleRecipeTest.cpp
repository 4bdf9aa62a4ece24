/*
 * Tests that a particle recipe hands out SPARK renderers, emitters and groups with the settings it
 * was asked for. A null device supplies the driver and the texture, so nothing reaches a screen.
 * The pieces are built from the bottom up: zone, emitter and renderer, then the burst group that
 * joins them, which is stepped by hand to count its particles.
 */
#include "effects/CParticleRecipe.h"

#include "effects/CModelRecipe.h"
#include "particles/SPK.h"
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>

using namespace SPK;

namespace {

class ParticleRecipeTest : public test::NullDeviceTest {
protected:
  void TearDown() override {
    // SPARK keeps created objects in a global registry, so it is emptied after each test, while
    // the device is still there.
    ObjectRegistry::get().destroyAll();
    test::NullDeviceTest::TearDown();
  }
};

} // namespace

TEST_F(ParticleRecipeTest, RenderersBlendWithoutDepthAndAreShared) {
  const CParticleRecipe recipe(_device);
  irr::video::ITexture* texture = _driver->addTexture(irr::core::dimension2du(4, 4), "recipe");
  IRR::IRRQuadRenderer* quads = recipe.quads(texture);
  IRR::IRRPointRenderer* points = recipe.points(texture, 0.02f, BLENDING_ALPHA);
  for (const IRR::IRRRenderer* renderer :
       {static_cast<IRR::IRRRenderer*>(quads), static_cast<IRR::IRRRenderer*>(points)}) {
    EXPECT_EQ(renderer->getTexture(), texture);
    EXPECT_FALSE(renderer->isRenderingHintEnabled(DEPTH_WRITE));
    EXPECT_FALSE(renderer->isRenderingHintEnabled(ALPHA_TEST));
    EXPECT_TRUE(renderer->isShared());
  }
  EXPECT_EQ(quads->getBlending(), BLENDING_ADD) << "additive unless asked";
  EXPECT_EQ(quads->getOrientation(), CAMERA_PLANE_ALIGNED);
  EXPECT_FLOAT_EQ(quads->getScaleX(), 1.0f);
  EXPECT_EQ(points->getBlending(), BLENDING_ALPHA);
  EXPECT_FLOAT_EQ(points->getSize(), 0.02f);
}

TEST_F(ParticleRecipeTest, BurstReleasesItsWholeCountOnTheFirstUpdateAndThenNothing) {
  const CParticleRecipe recipe(_device);
  Sphere* zone = Sphere::create(Vector3D(1.0f, 0.0f, 0.0f), 0.5f);
  NormalEmitter* emitter = recipe.emitter(NormalEmitter::create(), zone, false, 2.0f, 3.0f);
  EXPECT_EQ(emitter->getZone(), zone);
  EXPECT_FALSE(emitter->isFullZone());
  EXPECT_FLOAT_EQ(emitter->getForceMin(), 2.0f);
  EXPECT_FLOAT_EQ(emitter->getForceMax(), 3.0f);

  Group* group = recipe.burst(CModelRecipe().life(5.0f, 5.0f).create(), 12, emitter, recipe.quads(nullptr),
                              Vector3D(0.0f, -1.0f, 0.0f), 0.4f);
  EXPECT_EQ(group->getCapacity(), 12u);
  EXPECT_EQ(group->getEmitter(0), emitter);
  EXPECT_EQ(group->getGravity(), Vector3D(0.0f, -1.0f, 0.0f));
  EXPECT_FLOAT_EQ(group->getFriction(), 0.4f);
  // All 12 are born in this one short step, which empties the emitter. Lives of 5 seconds outlast
  // the 0.51 seconds simulated, so the count can neither grow nor shrink afterwards.
  group->updateParticles(0.01f);
  EXPECT_EQ(group->getNbParticles(), 12u);
  EXPECT_TRUE(emitter->isEmpty());
  // The tolerance of 0.04 leaves room for movement in the first step: 0.01 at speeds near 3 is
  // 0.03.
  for (unsigned i = 0; i < 12; ++i)
    EXPECT_NEAR(group->getPosition(i).getDistanceFrom(zone->getPosition()), 0.5f, 0.04f) << "on the border";
  group->updateParticles(0.5f);
  EXPECT_EQ(group->getNbParticles(), 12u) << "no more are born";

  Group* quiet = recipe.burst(CModelRecipe().create(), 3, recipe.emitter(StaticEmitter::create(), Point::create()),
                              recipe.quads(nullptr));
  EXPECT_EQ(quiet->getGravity(), Vector3D());
  EXPECT_FLOAT_EQ(quiet->getFriction(), 0.0f);
}
