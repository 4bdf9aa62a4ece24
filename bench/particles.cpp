// Particle speed in the steady state: our explosions against the 3D library's
// own particle node, on the null driver (argument 0) and on OpenGL (argument 1,
// needs a display; llvmpipe here).
//
// Method. One device, two scene managers. In ours, explosion copies are made at
// a steady rate (destroyable, placed as the game places them: position, under
// the root, scaled by 4) and leave by themselves when they are over, so every
// measured frame pays for copies, bursts, the simulation, deaths and drawing;
// about 45,000 particles are alive. In the library's, three particle nodes
// (box emitters, gravity affectors, textured additive quads; at most about
// 16,000 particles fit one node) hold about as many particles. Both are warmed
// up past the longest explosion life and past the library node's first second
// (while its arrays grow every frame it costs five to ten times more). Then the
// frames alternate, ours then the library's, each 16 ms of the device timer
// (held still in between, so both simulate the same time) and each closed by
// glFinish. A round is 30 frames of each; the figure of a round is its time
// over its particle-frames (live particles after each frame, summed), and the
// reported figures are the medians over the rounds, with the ratio of the two.
// A third, empty frame (a camera only) runs in turn with them: the "net"
// figures take its time off each frame, leaving the particles' own cost.
#include "effects/CParticleManager.h"

#include "particles/SPK.h"

#include <benchmark/benchmark.h>
#include <GL/gl.h>
#include <irrlicht.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

const irr::u32 FRAME_MS = 16;
//! Explosions made per second in the steady state.
const double EXPLOSIONS_PER_SECOND = 52.0;
const int WARM_UP_FRAMES = 260; // past the longest life, 3 s
const int ROUNDS = 15;
const int FRAMES_PER_ROUND = 30;
const int LIBRARY_NODES = 3;
const irr::u32 LIBRARY_PARTICLES = 45500;

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

struct SBench {
  irr::IrrlichtDevice* Device = nullptr;
  irr::video::IVideoDriver* Driver = nullptr;
  irr::ITimer* Timer = nullptr;
  irr::scene::ISceneManager* Ours = nullptr;
  irr::scene::ISceneManager* Library = nullptr;
  irr::scene::ISceneManager* Empty = nullptr;
  bool OpenGL = false;
  double SpawnDebt = 0.0;
  unsigned Spawned = 0;

  explicit SBench(bool openGL) : OpenGL(openGL) {
    irr::SIrrlichtCreationParameters params;
    params.DriverType = openGL ? irr::video::EDT_OPENGL : irr::video::EDT_NULL;
    params.WindowSize.set(800, 600);
    params.Bits = 32;
    params.LoggingLevel = irr::ELL_NONE;
    Device = irr::createDeviceEx(params);
    if (!Device)
      return;
    Driver = Device->getVideoDriver();
    Timer = Device->getTimer();
    Timer->stop();
    Timer->setTime(1000);
    Ours = Device->getSceneManager()->createNewSceneManager(false);
    Library = Device->getSceneManager()->createNewSceneManager(false);
    Empty = Device->getSceneManager()->createNewSceneManager(false);
    for (irr::scene::ISceneManager* scene : {Ours, Library, Empty})
      scene->addCameraSceneNode(nullptr, irr::core::vector3df(0, 40, -120), irr::core::vector3df(0, 0, 0));
    createParticleManager(Device);
    buildLibraryNodes();
  }

  ~SBench() {
    if (Ours)
      Ours->drop();
    if (Library)
      Library->drop();
    if (Empty)
      Empty->drop();
    resetParticleManager();
    SPK::ObjectRegistry::get().destroyAll();
    if (Device)
      Device->drop();
  }

  void buildLibraryNodes() {
    irr::video::ITexture* texture = Driver->getTexture("images/explosion/point.bmp");
    const irr::u32 perNode = LIBRARY_PARTICLES / LIBRARY_NODES;
    for (int n = 0; n < LIBRARY_NODES; ++n) {
      irr::scene::IParticleSystemSceneNode* node =
          Library->addParticleSystemSceneNode(false, nullptr, -1, irr::core::vector3df((n - 1) * 60.0f, 0, 0));
      // One second of life at perNode particles a second.
      irr::scene::IParticleEmitter* emitter = node->createBoxEmitter(
          irr::core::aabbox3df(-20, 0, -20, 20, 2, 20), irr::core::vector3df(0, 0.03f, 0), perNode, perNode,
          irr::video::SColor(255, 255, 200, 120), irr::video::SColor(255, 255, 255, 255), 1000, 1000, 180,
          irr::core::dimension2df(0.3f, 0.3f), irr::core::dimension2df(0.3f, 0.3f));
      node->setEmitter(emitter);
      emitter->drop();
      irr::scene::IParticleAffector* gravity = node->createGravityAffector(irr::core::vector3df(0, -0.03f, 0), 1000);
      node->addAffector(gravity);
      gravity->drop();
      node->setMaterialFlag(irr::video::EMF_LIGHTING, false);
      node->setMaterialFlag(irr::video::EMF_ZWRITE_ENABLE, false);
      node->setMaterialTexture(0, texture);
      node->setMaterialType(irr::video::EMT_TRANSPARENT_ADD_COLOR);
      node->setAutomaticCulling(irr::scene::EAC_OFF);
    }
  }

  //! Explosions due by now, spread over a 10 x 10 grid in front of the camera.
  void spawn() {
    SpawnDebt += EXPLOSIONS_PER_SECOND * FRAME_MS / 1000.0;
    for (; SpawnDebt >= 1.0; SpawnDebt -= 1.0, ++Spawned) {
      SPK::IRR::IRRSystem* explosion = getParticleManager()->createExplosion(true);
      const unsigned cell = (Spawned * 37) % 100;
      explosion->setPosition(irr::core::vector3df((cell % 10 - 4.5f) * 20.0f, 0, (cell / 10 - 4.5f) * 20.0f));
      explosion->setParent(Ours->getRootSceneNode());
      explosion->setScale(irr::core::vector3df(4, 4, 4));
    }
  }

  void frame(irr::scene::ISceneManager* scene) {
    Driver->beginScene(true, true, irr::video::SColor(255, 20, 30, 50));
    scene->drawAll();
    Driver->endScene();
    if (OpenGL)
      glFinish();
  }

  //! Our frame: the explosions due, then the scene (animation, simulation, deaths, drawing).
  void ourFrame() {
    spawn();
    frame(Ours);
  }

  unsigned ourParticles() const {
    unsigned total = 0;
    for (irr::scene::ISceneNode* node : Ours->getRootSceneNode()->getChildren())
      if (const SPK::IRR::IRRSystem* system = dynamic_cast<const SPK::IRR::IRRSystem*>(node))
        total += system->getNbParticles();
    return total;
  }
};

void BM_SteadyStateAgainstLibrary(benchmark::State& state) {
  SBench bench(state.range(0) != 0);
  if (!bench.Device) {
    state.SkipWithError("no device for this driver (OpenGL needs a display)");
    return;
  }
  for (int f = 0; f < WARM_UP_FRAMES; ++f) {
    bench.Timer->setTime(bench.Timer->getTime() + FRAME_MS);
    bench.ourFrame();
    bench.frame(bench.Library);
  }
  std::vector<double> ours, library, ratios, empty, oursNet, libraryNet, netRatios;
  double ourLive = 0, libraryLive = 0;
  for (auto _ : state) {
    for (int r = 0; r < ROUNDS; ++r) {
      Clock::duration ourTime{}, libraryTime{}, emptyTime{};
      double ourParticleFrames = 0, libraryParticleFrames = 0;
      for (int f = 0; f < FRAMES_PER_ROUND; ++f) {
        bench.Timer->setTime(bench.Timer->getTime() + FRAME_MS);
        const Clock::time_point t0 = Clock::now();
        bench.ourFrame();
        const Clock::time_point t1 = Clock::now();
        ourParticleFrames += bench.ourParticles();
        const Clock::time_point t2 = Clock::now();
        bench.frame(bench.Library);
        const Clock::time_point t3 = Clock::now();
        // Two triangles per particle of the library's nodes, all of them drawn.
        libraryParticleFrames += bench.Driver->getPrimitiveCountDrawn() / 2;
        bench.frame(bench.Empty);
        const Clock::time_point t4 = Clock::now();
        ourTime += t1 - t0;
        libraryTime += t3 - t2;
        emptyTime += t4 - t3;
      }
      const double ourNs = std::chrono::duration<double, std::nano>(ourTime).count() / ourParticleFrames;
      const double libraryNs = std::chrono::duration<double, std::nano>(libraryTime).count() / libraryParticleFrames;
      ours.push_back(ourNs);
      library.push_back(libraryNs);
      ratios.push_back(ourNs / libraryNs);
      const double emptyNs = std::chrono::duration<double, std::nano>(emptyTime).count() / FRAMES_PER_ROUND;
      const double ourNetNs =
          (std::chrono::duration<double, std::nano>(ourTime).count() - emptyNs * FRAMES_PER_ROUND) / ourParticleFrames;
      const double libraryNetNs =
          (std::chrono::duration<double, std::nano>(libraryTime).count() - emptyNs * FRAMES_PER_ROUND) /
          libraryParticleFrames;
      empty.push_back(emptyNs / 1e6);
      oursNet.push_back(ourNetNs);
      libraryNet.push_back(libraryNetNs);
      netRatios.push_back(ourNetNs / libraryNetNs);
      ourLive += ourParticleFrames / FRAMES_PER_ROUND / ROUNDS;
      libraryLive += libraryParticleFrames / FRAMES_PER_ROUND / ROUNDS;
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ours_ns"] = median(ours);
  state.counters["library_ns"] = median(library);
  state.counters["ratio"] = median(ours) / median(library);
  state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
  state.counters["empty_frame_ms"] = median(empty);
  state.counters["ours_net_ns"] = median(oursNet);
  state.counters["library_net_ns"] = median(libraryNet);
  state.counters["net_ratio"] = median(oursNet) / median(libraryNet);
  state.counters["ours_live"] = ourLive / iterations;
  state.counters["library_live"] = libraryLive / iterations;
  state.SetLabel(std::string(bench.OpenGL ? "OpenGL" : "null driver") + ", ns per particle per frame");
}
BENCHMARK(BM_SteadyStateAgainstLibrary)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
