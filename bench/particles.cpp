// Particle speed: 100 simultaneous explosions on our engine against the 3D
// library's own particle node holding as many particles, frame by frame with
// the timer held fixed so that both simulate the same 16 ms steps. On the null
// driver (argument 0) a frame is simulation plus vertex filling; on OpenGL
// (argument 1, needs a display) the driver's own work on the vertices and the
// rasterisation (llvmpipe here) come on top.
#include "effects/CParticleManager.h"

#include "particles/SPK.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <vector>

namespace {

const irr::u32 FRAME_MS = 16;
const int EXPLOSIONS = 100;
//! Frames of an explosion's life that are measured before a new set is made (its
//! first 0.5 s, while nearly all of its 454 particles live).
const int FRAMES_PER_SET = 31;

struct SScene {
  irr::IrrlichtDevice* Device = nullptr;
  irr::video::IVideoDriver* Driver = nullptr;
  irr::scene::ISceneManager* Smgr = nullptr;
  irr::ITimer* Timer = nullptr;

  explicit SScene(bool openGL) {
    irr::SIrrlichtCreationParameters params;
    params.DriverType = openGL ? irr::video::EDT_OPENGL : irr::video::EDT_NULL;
    params.WindowSize.set(640, 480);
    params.LoggingLevel = irr::ELL_NONE;
    Device = irr::createDeviceEx(params);
    if (!Device)
      return;
    Driver = Device->getVideoDriver();
    Smgr = Device->getSceneManager();
    Timer = Device->getTimer();
    Timer->stop();
    Timer->setTime(1000);
    Smgr->addCameraSceneNode(nullptr, irr::core::vector3df(0, 40, -120), irr::core::vector3df(0, 0, 0));
  }
  ~SScene() {
    resetParticleManager();
    SPK::ObjectRegistry::get().destroyAll();
    if (Device)
      Device->drop();
  }

  //! False (and the benchmark skipped) when the device cannot be made.
  bool ready(benchmark::State& state) {
    if (!Device)
      state.SkipWithError("no device for this driver (OpenGL needs a display)");
    return Device != nullptr;
  }

  //! One frame: the scene animates (and so simulates) and draws; returns the primitives drawn.
  unsigned frame() {
    Timer->setTime(Timer->getTime() + FRAME_MS);
    Driver->beginScene(true, true, irr::video::SColor(0));
    Smgr->drawAll();
    Driver->endScene();
    return Driver->getPrimitiveCountDrawn();
  }
};

std::vector<SPK::IRR::IRRSystem*> placeExplosions(SScene& scene) {
  std::vector<SPK::IRR::IRRSystem*> explosions;
  for (int i = 0; i < EXPLOSIONS; ++i) {
    SPK::IRR::IRRSystem* explosion = getParticleManager()->createExplosion(false);
    explosion->setPosition(irr::core::vector3df((i % 10 - 4.5f) * 20.0f, 0, (i / 10 - 4.5f) * 20.0f));
    explosion->setParent(scene.Smgr->getRootSceneNode());
    explosion->setScale(irr::core::vector3df(4, 4, 4));
    explosions.push_back(explosion);
  }
  return explosions;
}

void removeExplosions(std::vector<SPK::IRR::IRRSystem*>& explosions) {
  for (SPK::IRR::IRRSystem* explosion : explosions) {
    explosion->remove();
    SPK::ObjectRegistry::get().destroyObject(explosion->getSPKID());
  }
  explosions.clear();
}

void reportPerParticle(benchmark::State& state, double particleFrames) {
  state.counters["particles"] = benchmark::Counter(particleFrames, benchmark::Counter::kAvgIterations);
  state.counters["per_particle"] =
      benchmark::Counter(particleFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

//! Our engine: frames of 100 explosion copies (scene animation, simulation, vertex buffers, draw calls).
void BM_OurExplosions(benchmark::State& state) {
  SScene scene(state.range(0) != 0);
  if (!scene.ready(state))
    return;
  createParticleManager(scene.Device);
  std::vector<SPK::IRR::IRRSystem*> explosions;
  int frameInSet = FRAMES_PER_SET;
  double particleFrames = 0;
  for (auto _ : state) {
    if (frameInSet == FRAMES_PER_SET) {
      state.PauseTiming();
      removeExplosions(explosions);
      explosions = placeExplosions(scene);
      scene.frame(); // their first animation: the bursts
      frameInSet = 0;
      state.ResumeTiming();
    }
    scene.frame();
    for (const SPK::IRR::IRRSystem* explosion : explosions)
      particleFrames += explosion->getNbParticles();
    ++frameInSet;
  }
  reportPerParticle(state, particleFrames);
  removeExplosions(explosions);
}
BENCHMARK(BM_OurExplosions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

//! Our engine's simulation alone for the same explosions (16 ms per update, no drawing).
void BM_OurExplosionsSimulationOnly(benchmark::State& state) {
  SScene scene(state.range(0) != 0);
  if (!scene.ready(state))
    return;
  createParticleManager(scene.Device);
  std::vector<SPK::IRR::IRRSystem*> explosions;
  int frameInSet = FRAMES_PER_SET;
  double particleFrames = 0;
  for (auto _ : state) {
    if (frameInSet == FRAMES_PER_SET) {
      state.PauseTiming();
      removeExplosions(explosions);
      explosions = placeExplosions(scene);
      for (SPK::IRR::IRRSystem* explosion : explosions)
        explosion->updateParticles(0.0f), explosion->updateParticles(FRAME_MS / 1000.0f);
      frameInSet = 0;
      state.ResumeTiming();
    }
    for (SPK::IRR::IRRSystem* explosion : explosions) {
      explosion->updateParticles(FRAME_MS / 1000.0f);
      particleFrames += explosion->getNbParticles();
    }
    ++frameInSet;
  }
  reportPerParticle(state, particleFrames);
  removeExplosions(explosions);
}
BENCHMARK(BM_OurExplosionsSimulationOnly)->Arg(0)->Unit(benchmark::kMillisecond);

//! Our engine's drawing alone (vertex buffers and draw calls) for the same explosions, held still.
void BM_OurExplosionsDrawingOnly(benchmark::State& state) {
  SScene scene(state.range(0) != 0);
  if (!scene.ready(state))
    return;
  createParticleManager(scene.Device);
  std::vector<SPK::IRR::IRRSystem*> explosions = placeExplosions(scene);
  scene.frame();
  for (int f = 0; f < 10; ++f)
    scene.frame();
  double particleFrames = 0;
  for (SPK::IRR::IRRSystem* explosion : explosions)
    explosion->setAutoUpdateEnabled(false, false);
  for (auto _ : state) {
    scene.frame();
    for (const SPK::IRR::IRRSystem* explosion : explosions)
      particleFrames += explosion->getNbParticles();
  }
  reportPerParticle(state, particleFrames);
  removeExplosions(explosions);
}
BENCHMARK(BM_OurExplosionsDrawingOnly)->Arg(0)->Unit(benchmark::kMillisecond);

//! Making one explosion copy and its burst.
void BM_ExplosionCopyAndBurst(benchmark::State& state) {
  SScene scene(false);
  createParticleManager(scene.Device);
  for (auto _ : state) {
    SPK::IRR::IRRSystem* explosion = getParticleManager()->createExplosion(false);
    explosion->updateParticles(FRAME_MS / 1000.0f);
    benchmark::DoNotOptimize(explosion->getNbParticles());
    SPK::ObjectRegistry::get().destroyObject(explosion->getSPKID());
  }
}
BENCHMARK(BM_ExplosionCopyAndBurst)->Unit(benchmark::kMicrosecond);

//! The 3D library's own particle node: box emitters and gravity affectors holding
//! about as many particles (one second of life at a steady rate), over three nodes.
void BM_IrrlichtParticleNodes(benchmark::State& state) {
  SScene scene(state.range(0) != 0);
  if (!scene.ready(state))
    return;
  const int nodes = 3;
  const irr::u32 perNode = EXPLOSIONS * 454 / nodes;
  for (int n = 0; n < nodes; ++n) {
    irr::scene::IParticleSystemSceneNode* node =
        scene.Smgr->addParticleSystemSceneNode(false, nullptr, -1, irr::core::vector3df((n - 1) * 60.0f, 0, 0));
    irr::scene::IParticleEmitter* emitter = node->createBoxEmitter(
        irr::core::aabbox3df(-20, 0, -20, 20, 2, 20), irr::core::vector3df(0, 0.03f, 0), perNode, perNode,
        irr::video::SColor(0, 255, 255, 255), irr::video::SColor(0, 255, 255, 255), 1000, 1000, 180,
        irr::core::dimension2df(0.3f, 0.3f), irr::core::dimension2df(0.3f, 0.3f));
    node->setEmitter(emitter);
    emitter->drop();
    irr::scene::IParticleAffector* gravity = node->createGravityAffector(irr::core::vector3df(0, -0.03f, 0), 1000);
    node->addAffector(gravity);
    gravity->drop();
    node->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    node->setAutomaticCulling(irr::scene::EAC_OFF);
  }
  for (int warm = 0; warm < 80; ++warm)
    scene.frame();
  double particleFrames = 0;
  for (auto _ : state)
    particleFrames += scene.frame() / 2; // two triangles per particle
  reportPerParticle(state, particleFrames);
}
BENCHMARK(BM_IrrlichtParticleNodes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
