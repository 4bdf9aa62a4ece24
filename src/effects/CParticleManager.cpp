#include "effects/CParticleManager.h"

#include "corvane/data/CheckedLoad.h"
#include "particles/IRR/IRRPointSplat.h"
#include "particles/SPK.h"

#include <IrrlichtDevice.h>

namespace {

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
  // The sparks' splat makes its shader and pictures now rather than at the
  // first explosion, so that the driver's materials and textures stay as they
  // are from here on.
  SPK::IRR::IRRPointSplat::get().supports(device->getVideoDriver());
  particleManagerHolder() = std::move(manager);
  return particleManagerHolder().get();
}

CParticleManager* getParticleManager() { return particleManagerHolder().get(); }

void resetParticleManager() { particleManagerHolder().reset(); }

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

  // Renderers.
  IRRQuadRenderer* smokeRenderer = IRRQuadRenderer::create(_device, 1.0f, 1.0f);
  smokeRenderer->setTexture(explosionTexture);
  smokeRenderer->setAtlasDimensions(2, 2);
  smokeRenderer->setBlending(BLENDING_ALPHA);
  smokeRenderer->enableRenderingHint(DEPTH_WRITE, false);
  smokeRenderer->setShared(true);

  IRRQuadRenderer* flameRenderer = IRRQuadRenderer::create(_device, 1.0f, 1.0f);
  flameRenderer->setTexture(explosionTexture);
  flameRenderer->setAtlasDimensions(2, 2);
  flameRenderer->setBlending(BLENDING_ADD);
  flameRenderer->enableRenderingHint(DEPTH_WRITE, false);
  flameRenderer->setShared(true);

  IRRQuadRenderer* flashRenderer = IRRQuadRenderer::create(_device, 1.0f, 1.0f);
  flashRenderer->setTexture(flashTexture);
  flashRenderer->setBlending(BLENDING_ADD);
  flashRenderer->enableRenderingHint(DEPTH_WRITE, false);
  flashRenderer->setShared(true);

  IRRQuadRenderer* spark1Renderer = IRRQuadRenderer::create(_device, 1.0f, 1.0f);
  spark1Renderer->setTexture(spark1Texture);
  spark1Renderer->setBlending(BLENDING_ADD);
  spark1Renderer->enableRenderingHint(DEPTH_WRITE, false);
  spark1Renderer->setOrientation(DIRECTION_ALIGNED);
  spark1Renderer->setScale(0.05f, 1.0f);
  spark1Renderer->setShared(true);

  IRRPointRenderer* spark2Renderer = IRRPointRenderer::create(_device, 1.0f);
  spark2Renderer->setTexture(pointTexture);
  spark2Renderer->setSize(0.02f);
  spark2Renderer->setBlending(BLENDING_ADD);
  spark2Renderer->enableRenderingHint(DEPTH_WRITE, false);
  spark2Renderer->setShared(true);

  IRRQuadRenderer* waveRenderer = IRRQuadRenderer::create(_device, 1.0f, 1.0f);
  waveRenderer->setTexturingMode(TEXTURE_2D);
  waveRenderer->setTexture(waveTexture);
  waveRenderer->setBlending(BLENDING_ALPHA);
  waveRenderer->enableRenderingHint(DEPTH_WRITE, false);
  waveRenderer->enableRenderingHint(ALPHA_TEST, true);
  waveRenderer->setAlphaTestThreshold(0.0f);
  waveRenderer->setOrientation(FIXED_ORIENTATION);
  waveRenderer->setLookVector(Vector3D(0.0f, 1.0f, 0.0f));
  waveRenderer->setUpVector(Vector3D(1.0f, 0.0f, 0.0f));
  waveRenderer->setShared(true);

  // Models.
  Model* smokeModel = Model::create(223, 80, 208, 8);
  smokeModel->setParam(PARAM_RED, 0.2f);
  smokeModel->setParam(PARAM_GREEN, 0.2f);
  smokeModel->setParam(PARAM_BLUE, 0.2f);
  smokeModel->setParam(PARAM_SIZE, 0.6f, 0.8f, 1.0f, 1.4f);
  smokeModel->setParam(PARAM_TEXTURE_INDEX, 0.0f, 4.0f);
  smokeModel->setParam(PARAM_ANGLE, 0.0f, PI / 2.0f, 0.0f, PI / 2.0f);
  smokeModel->setLifeTime(2.5f, 3.0f);
  smokeModel->setShared(true);
  Interpolator* smokeAlpha = smokeModel->getInterpolator(PARAM_ALPHA);
  smokeAlpha->addEntry(0.0f, 0.0f);
  smokeAlpha->addEntry(0.4f, 0.4f, 0.6f);
  smokeAlpha->addEntry(0.6f, 0.4f, 0.6f);
  smokeAlpha->addEntry(1.0f, 0.0f);

  Model* flameModel = Model::create(223, 71, 192, 24);
  flameModel->setParam(PARAM_RED, 1.0f, 0.2f);
  flameModel->setParam(PARAM_GREEN, 0.5f, 0.2f);
  flameModel->setParam(PARAM_BLUE, 0.2f, 0.2f);
  flameModel->setParam(PARAM_TEXTURE_INDEX, 0.0f, 4.0f);
  flameModel->setParam(PARAM_ANGLE, 0.0f, PI / 2.0f, 0.0f, PI / 2.0f);
  flameModel->setLifeTime(1.5f, 2.0f);
  flameModel->setShared(true);
  Interpolator* flameSize = flameModel->getInterpolator(PARAM_SIZE);
  flameSize->addEntry(0.0f, 0.25f);
  flameSize->addEntry(0.02f, 0.6f, 0.8f);
  flameSize->addEntry(1.0f, 1.0f, 1.4f);
  Interpolator* flameAlpha = flameModel->getInterpolator(PARAM_ALPHA);
  flameAlpha->addEntry(0.5f, 1.0f);
  flameAlpha->addEntry(1.0f, 0.0f);

  Model* flashModel = Model::create(88, 0, 64, 24);
  flashModel->setParam(PARAM_ANGLE, 0.0f, 2.0f * PI);
  flashModel->setLifeTime(0.5f, 0.5f);
  flashModel->setShared(true);
  Interpolator* flashSize = flashModel->getInterpolator(PARAM_SIZE);
  flashSize->addEntry(0.0f, 0.25f);
  flashSize->addEntry(0.1f, 1.0f, 2.0f);
  Interpolator* flashAlpha = flashModel->getInterpolator(PARAM_ALPHA);
  flashAlpha->addEntry(0.0f, 1.0f);
  flashAlpha->addEntry(0.4f, 0.0f);

  Model* spark1Model = Model::create(24, 8, 16, 0);
  spark1Model->setParam(PARAM_ALPHA, 1.0f, 0.0f);
  spark1Model->setParam(PARAM_SIZE, 0.2f, 0.4f);
  spark1Model->setLifeTime(0.2f, 1.0f);
  spark1Model->setShared(true);

  Model* spark2Model = Model::create(15, 14, 2, 0);
  spark2Model->setParam(PARAM_ALPHA, 1.0f, 0.0f);
  spark2Model->setParam(PARAM_RED, 1.0f);
  spark2Model->setParam(PARAM_GREEN, 1.0f, 1.0f, 0.3f, 1.0f);
  spark2Model->setParam(PARAM_BLUE, 0.7f, 0.3f);
  spark2Model->setLifeTime(1.0f, 3.0f);
  spark2Model->setShared(true);

  Model* waveModel = Model::create(24, 24, 0, 0);
  waveModel->setParam(PARAM_SIZE, 0.0f, 4.0f);
  waveModel->setParam(PARAM_ALPHA, 0.2f, 0.0f);
  waveModel->setLifeTime(0.8f, 0.8f);
  waveModel->setShared(true);

  // Zones and emitters.
  Sphere* explosionSphere = Sphere::create(Vector3D(0.0f, 0.0f, 0.0f), 0.4f);

  RandomEmitter* smokeEmitter = RandomEmitter::create();
  smokeEmitter->setZone(Sphere::create(Vector3D(0.0f, 0.0f, 0.0f), 0.6f), false);
  smokeEmitter->setFlow(-1);
  smokeEmitter->setTank(15);
  smokeEmitter->setForce(0.02f, 0.04f);

  NormalEmitter* flameEmitter = NormalEmitter::create();
  flameEmitter->setZone(explosionSphere, true);
  flameEmitter->setFlow(-1);
  flameEmitter->setTank(15);
  flameEmitter->setForce(0.06f, 0.1f);

  StaticEmitter* flashEmitter = StaticEmitter::create();
  flashEmitter->setZone(Sphere::create(Vector3D(0.0f, 0.0f, 0.0f), 0.1f), true);
  flashEmitter->setFlow(-1);
  flashEmitter->setTank(3);

  NormalEmitter* spark1Emitter = NormalEmitter::create();
  spark1Emitter->setZone(explosionSphere, true);
  spark1Emitter->setFlow(-1);
  spark1Emitter->setTank(20);
  spark1Emitter->setForce(2.0f, 3.0f);

  NormalEmitter* spark2Emitter = NormalEmitter::create();
  spark2Emitter->setZone(explosionSphere, true);
  spark2Emitter->setFlow(-1);
  spark2Emitter->setTank(400);
  spark2Emitter->setForce(0.4f, 0.8f);

  StaticEmitter* waveEmitter = StaticEmitter::create();
  waveEmitter->setZone(Point::create(Vector3D(0.0f, 0.0f, 0.0f)), true);
  waveEmitter->setFlow(-1);
  waveEmitter->setTank(1);

  // Groups.
  Group* smokeGroup = Group::create(smokeModel, 15);
  smokeGroup->addEmitter(smokeEmitter);
  smokeGroup->setRenderer(smokeRenderer);
  smokeGroup->setGravity(Vector3D(0.0f, 0.05f, 0.0f));

  Group* flameGroup = Group::create(flameModel, 15);
  flameGroup->addEmitter(flameEmitter);
  flameGroup->setRenderer(flameRenderer);

  Group* flashGroup = Group::create(flashModel, 3);
  flashGroup->addEmitter(flashEmitter);
  flashGroup->setRenderer(flashRenderer);

  Group* spark1Group = Group::create(spark1Model, 20);
  spark1Group->addEmitter(spark1Emitter);
  spark1Group->setRenderer(spark1Renderer);
  spark1Group->setGravity(Vector3D(0.0f, -1.5f, 0.0f));

  Group* spark2Group = Group::create(spark2Model, 400);
  spark2Group->addEmitter(spark2Emitter);
  spark2Group->setRenderer(spark2Renderer);
  spark2Group->setGravity(Vector3D(0.0f, -0.3f, 0.0f));
  spark2Group->setFriction(0.4f);

  Group* waveGroup = Group::create(waveModel, 1);
  waveGroup->addEmitter(waveEmitter);
  waveGroup->setRenderer(waveRenderer);

  // System.
  IRRSystem* system = IRRSystem::create(nullptr, _device->getSceneManager(), false, -1);
  system->addGroup(waveGroup);
  system->addGroup(smokeGroup);
  system->addGroup(flameGroup);
  system->addGroup(flashGroup);
  system->addGroup(spark1Group);
  system->addGroup(spark2Group);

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
  renderer->enableRenderingHint(DEPTH_WRITE, false);

  Model* model = Model::create(15, 15, 0, 15);
  model->setParam(PARAM_ALPHA, 0.8f, 0.2f);
  model->setLifeTime(1.0f, 2.0f);
  model->getInterpolator(PARAM_ALPHA);

  StraightEmitter* emitter = StraightEmitter::create(Vector3D(0.0f, 0.0f, -1.0f));
  emitter->setZone(Ring::create(Vector3D(0.0f, 0.0f, 0.0f), Vector3D(0.0f, 1.0f, 0.0f), 0.4f, 0.6f), true);
  emitter->setFlow(300);
  emitter->setDirection(Vector3D(0.0f, 1.0f, 0.0f));
  emitter->setForce(1.5f, 2.0f);

  PointMass* pointMass = new PointMass(Ring::create(Vector3D(0.0f, 0.0f, 0.0f), Vector3D(0.0f, 1.0f, 0.0f), 0.4f, 0.6f),
                                       ALWAYS, 1.0f, 0.05f);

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
  SPK::IRR::IRRSystem* copy = SPK_Copy(SPK::IRR::IRRSystem, id);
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
