/*
 * Builds one explosion and one fountain as prototypes in the SPK registry and hands out copies of
 * them by ID. The free functions keep a single manager for the process: creation builds both
 * prototypes before the manager is published, and later calls reach it through the holder. The
 * explosion is put together from recipes whose models and renderers are shared between copies,
 * while the fountain is set up directly on the engine's classes.
 */
#include "effects/CParticleManager.h"

#include "corvane/data/CheckedLoad.h"
#include "effects/CModelRecipe.h"
#include "effects/CParticleRecipe.h"
#include "particles/IRR/IRRPointSplat.h"
#include "particles/SPK.h"

#include <IrrlichtDevice.h>

namespace {

// A static inside a function is constructed on first use, so the holder does not depend on the
// initialisation order of other globals.
std::unique_ptr<CParticleManager>& particleManagerHolder() {
  static std::unique_ptr<CParticleManager> holder;
  return holder;
}

const float PI = 3.14159265f;

} // namespace

CParticleManager* createParticleManager(irr::IrrlichtDevice* device) {
  auto manager = std::make_unique<CParticleManager>(device);
  manager->buildExplosionPrototype();
  manager->buildFountainPrototype();
  // A previous manager stays in place until both new prototypes are built, and is destroyed by
  // this assignment.
  particleManagerHolder() = std::move(manager);
  return particleManagerHolder().get();
}

CParticleManager* getParticleManager() { return particleManagerHolder().get(); }

void resetParticleManager() {
  particleManagerHolder().reset();
  // The point splat is a singleton that outlives the manager, so its pictures have to be emptied
  // separately.
  SPK::IRR::IRRPointSplat::get().emptyPictures();
}

// These engine settings are static and so apply to every particle system, not just the two built
// here. A frame of 0.25 s is clamped to 0.1 s, then worked through in steps of at most 0.01 s.
// Seeding from the clock makes runs differ.
CParticleManager::CParticleManager(irr::IrrlichtDevice* device) : _device(device), _explosionId(0), _fountainId(0) {
  SPK::randomSeed = _device->getTimer()->getRealTime();
  SPK::System::setClampStep(true, 0.1f);
  SPK::System::useAdaptiveStep(0.001f, 0.01f);
}

void CParticleManager::buildExplosionPrototype() {
  using namespace SPK;
  using namespace SPK::IRR;
  irr::video::IVideoDriver* driver = _device->getVideoDriver();
  irr::video::ITexture* explosionTexture = cvn::checkedTexture(driver, "images/explosion/explosion.bmp");
  irr::video::ITexture* spark1Texture = cvn::checkedTexture(driver, "images/explosion/spark1.bmp");
  irr::video::ITexture* pointTexture = cvn::checkedTexture(driver, "images/explosion/point.bmp");
  irr::video::ITexture* flashTexture = cvn::checkedTexture(driver, "images/explosion/flash.bmp");
  irr::video::ITexture* waveTexture = cvn::checkedTexture(driver, "images/explosion/wave.bmp");
  const CParticleRecipe recipe(_device);
  // The flames and both kinds of sparks leave from the surface of one ball.
  Sphere* ball = Sphere::create(Vector3D(), 0.4f);

  // A shock wave: a flat ring that spreads out and fades.
  IRRQuadRenderer* waveRenderer = recipe.quads(waveTexture, BLENDING_ALPHA);
  waveRenderer->enableRenderingHint(ALPHA_TEST, true);
  waveRenderer->setAlphaTestThreshold(0.0f);
  // A fixed orientation with the look vector pointing up lays the quad flat on the horizontal
  // plane instead of turning it to the camera.
  waveRenderer->setOrientation(FIXED_ORIENTATION);
  waveRenderer->setLookVector(Vector3D(0.0f, 1.0f, 0.0f));
  waveRenderer->setUpVector(Vector3D(1.0f, 0.0f, 0.0f));
  // Halfway through its life, at 0.4 s, the ring has size 2 and alpha 0.1.
  Model* waveModel =
      CModelRecipe().from(PARAM_SIZE, 0.0f, 4.0f).from(PARAM_ALPHA, 0.2f, 0.0f).life(0.8f, 0.8f).create();
  Group* wave = recipe.burst(waveModel, 1, recipe.emitter(StaticEmitter::create(), Point::create()), waveRenderer);

  // Dark smoke, puffs of the atlas turning as they grow, that fades in and out while it rises.
  IRRQuadRenderer* smokeRenderer = recipe.quads(explosionTexture, BLENDING_ALPHA);
  // Two by two gives four pictures, which is why the texture index below is drawn between 0 and 4;
  // its whole part picks the tile.
  smokeRenderer->setAtlasDimensions(2, 2);
  // Start and end angles are drawn separately, so puffs turn either way and by different amounts.
  // For a life of 2.5 s, alpha climbs until 1 s, holds its own level between 0.4 and 0.6 until 1.5
  // s, then falls to 0.
  Model* smokeModel = CModelRecipe()
                          .value(PARAM_RED, 0.2f)
                          .value(PARAM_GREEN, 0.2f)
                          .value(PARAM_BLUE, 0.2f)
                          .from(PARAM_SIZE, 0.6f, 0.8f, 1.0f, 1.4f)
                          .between(PARAM_TEXTURE_INDEX, 0.0f, 4.0f)
                          .from(PARAM_ANGLE, 0.0f, PI / 2.0f, 0.0f, PI / 2.0f)
                          .graph(PARAM_ALPHA, {{0.0f, 0.0f}, {0.4f, 0.4f, 0.6f}, {0.6f, 0.4f, 0.6f}, {1.0f, 0.0f}})
                          .life(2.5f, 3.0f)
                          .create();
  // The puffs start on the border of the sphere and barely drift by themselves; the upward gravity
  // given to the group makes them rise.
  Emitter* smokeEmitter =
      recipe.emitter(RandomEmitter::create(), Sphere::create(Vector3D(), 0.6f), false, 0.02f, 0.04f);
  Group* smoke = recipe.burst(smokeModel, 15, smokeEmitter, smokeRenderer, Vector3D(0.0f, 0.05f, 0.0f));

  // Flames, the same puffs glowing from orange to a dull grey, that swell fast and then slowly.
  IRRQuadRenderer* flameRenderer = recipe.quads(explosionTexture);
  flameRenderer->setAtlasDimensions(2, 2);
  // The first size step ends at 2% of the life, 0.03 to 0.04 s, and the rest of the growth takes
  // all the remaining time. The alpha graph starts at 0.5, and its first value holds before that
  // point, so flames are opaque for half their life.
  Model* flameModel = CModelRecipe()
                          .from(PARAM_RED, 1.0f, 0.2f)
                          .from(PARAM_GREEN, 0.5f, 0.2f)
                          .from(PARAM_BLUE, 0.2f, 0.2f)
                          .between(PARAM_TEXTURE_INDEX, 0.0f, 4.0f)
                          .from(PARAM_ANGLE, 0.0f, PI / 2.0f, 0.0f, PI / 2.0f)
                          .graph(PARAM_SIZE, {{0.0f, 0.25f}, {0.02f, 0.6f, 0.8f}, {1.0f, 1.0f, 1.4f}})
                          .graph(PARAM_ALPHA, {{0.5f, 1.0f}, {1.0f, 0.0f}})
                          .life(1.5f, 2.0f)
                          .create();
  Group* flame =
      recipe.burst(flameModel, 15, recipe.emitter(NormalEmitter::create(), ball, true, 0.06f, 0.1f), flameRenderer);

  // A white flash at the heart, gone in half a second.
  Model* flashModel = CModelRecipe()
                          .between(PARAM_ANGLE, 0.0f, 2.0f * PI)
                          .graph(PARAM_SIZE, {{0.0f, 0.25f}, {0.1f, 1.0f, 2.0f}})
                          .graph(PARAM_ALPHA, {{0.0f, 1.0f}, {0.4f, 0.0f}})
                          .life(0.5f, 0.5f)
                          .create();
  Group* flash = recipe.burst(flashModel, 3, recipe.emitter(StaticEmitter::create(), Sphere::create(Vector3D(), 0.1f)),
                              recipe.quads(flashTexture));

  // Fast streaks along their flight, falling as they fade.
  IRRQuadRenderer* spark1Renderer = recipe.quads(spark1Texture);
  spark1Renderer->setOrientation(DIRECTION_ALIGNED);
  // Scales the width down to a twentieth of the length: a spark of size 0.4 is drawn 0.02 by 0.4.
  spark1Renderer->setScale(0.05f, 1.0f);
  Model* spark1Model =
      CModelRecipe().from(PARAM_ALPHA, 1.0f, 0.0f).between(PARAM_SIZE, 0.2f, 0.4f).life(0.2f, 1.0f).create();
  Group* spark1 = recipe.burst(spark1Model, 20, recipe.emitter(NormalEmitter::create(), ball, true, 2.0f, 3.0f),
                               spark1Renderer, Vector3D(0.0f, -1.5f, 0.0f));

  // A shower of slow yellow-white points, slowed by the air.
  Model* spark2Model = CModelRecipe()
                           .from(PARAM_ALPHA, 1.0f, 0.0f)
                           .value(PARAM_RED, 1.0f)
                           .from(PARAM_GREEN, 1.0f, 1.0f, 0.3f, 1.0f)
                           .from(PARAM_BLUE, 0.7f, 0.3f)
                           .life(1.0f, 3.0f)
                           .create();
  Group* spark2 = recipe.burst(spark2Model, 400, recipe.emitter(NormalEmitter::create(), ball, true, 0.4f, 0.8f),
                               recipe.points(pointTexture, 0.02f), Vector3D(0.0f, -0.3f, 0.0f), 0.4f);

  IRRSystem* system = IRRSystem::create(nullptr, _device->getSceneManager(), false, -1);
  // The two alpha-blended groups go in before the four additive ones; smoke drawn over the flames
  // would cover them instead of lying under their glow.
  for (Group* group : {wave, smoke, flame, flash, spark1, spark2})
    system->addGroup(group);
  // Only the ID is kept, as copyOf() needs nothing else to find the prototype.
  _explosionId = system->getSPKID();
}

void CParticleManager::buildFountainPrototype() {
  using namespace SPK;
  using namespace SPK::IRR;

  IRRSystem* system = IRRSystem::create(nullptr, _device->getSceneManager(), true, -1);

  IRRQuadRenderer* renderer = IRRQuadRenderer::create(_device, 1.0f, 1.0f);
  renderer->setTexture(cvn::checkedTexture(_device->getVideoDriver(), "images/explosion/point.bmp"));
  renderer->setScale(0.2f, 0.2f);
  renderer->setBlending(BLENDING_ADD);
  // Blended particles that wrote depth would hide others drawn later behind them.
  renderer->enableRenderingHint(DEPTH_WRITE, false);

  const int colour = FLAG_RED | FLAG_GREEN | FLAG_BLUE | FLAG_ALPHA;
  Model* model = Model::create(colour, colour, FLAG_NONE, colour);
  model->setParam(PARAM_ALPHA, 0.8f, 0.2f);
  model->setLifeTime(1.0f, 2.0f);
  model->getInterpolator(PARAM_ALPHA);

  StraightEmitter* emitter = StraightEmitter::create(Vector3D(0.0f, 0.0f, -1.0f));
  emitter->setZone(Ring::create(Vector3D(0.0f, 0.0f, 0.0f), Vector3D(0.0f, 1.0f, 0.0f), 0.4f, 0.6f), true);
  emitter->setFlow(300);
  // Replaces the direction given at creation, so the particles leave straight up.
  emitter->setDirection(Vector3D(0.0f, 1.0f, 0.0f));
  emitter->setForce(1.5f, 2.0f);

  // ALWAYS applies the pull to every particle, whether or not it is in the ring. The last argument
  // is the least distance used in the calculation, which keeps the pull bounded near the centre.
  PointMass* pointMass = new PointMass(Ring::create(Vector3D(0.0f, 0.0f, 0.0f), Vector3D(0.0f, 1.0f, 0.0f), 0.4f, 0.6f),
                                       ALWAYS, 1.0f, 0.05f);

  // At 300 particles a second living at most 2 s, about 600 are alive at once, well within this
  // capacity.
  Group* group = Group::create(model, 2100);
  group->addEmitter(emitter);
  group->setRenderer(renderer);
  group->addModifier(pointMass);
  group->enableAABBComputing(true);
  system->addGroup(group);
  system->setAutoUpdateEnabled(true, true);

  _fountainId = system->getSPKID();
}

SPK::IRR::IRRSystem* CParticleManager::copyOf(SPK::SPK_ID id, bool destroyable) {
  if (id == SPK::NO_ID)
    return nullptr;
  // The sparks' splat makes its shader and pictures with the first copy, not
  // on the way to the first frame; from then on the driver's materials and
  // textures stay as they are.
  SPK::IRR::IRRPointSplat::get().supports(_device->getVideoDriver());
  SPK::IRR::IRRSystem* copy = SPK_Copy(SPK::IRR::IRRSystem, id);
  // The flag is set on the copy alone; the prototype must remain for later copies.
  if (copy && destroyable)
    copy->setDestroyable(true);
  return copy;
}

SPK::IRR::IRRSystem* CParticleManager::createExplosion(const bool& destroyable) {
  return copyOf(_explosionId, destroyable);
}

SPK::IRR::IRRSystem* CParticleManager::createFountain(const bool& destroyable) {
  return copyOf(_fountainId, destroyable);
}
