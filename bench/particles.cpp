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
//
// The library's scene above flatters the library (one-pixel particles, all of
// one colour, size and life). With a second argument of 1 a fourth scene,
// "matched", runs in turn too: library nodes made like the explosions, six per
// explosion (the same bursts, counts, lives, sizes on screen, blending and
// textures, with fade-out, scale and gravity affectors), made at the same rate
// and removed when over.
//
// The floor: a copy loop over arrays of the same size as the live particles'
// pools (40 bytes read and 28 written per particle, what the motion, the life
// and the colours of a spark need at the least) runs after each of our frames,
// before the library's; "floor_ns" is its time per particle, "over_floor" ours
// over it.
//
// BM_SteadyStateAgainstLibrary/D/0 is the headline (our frame follows the
// empty one, as ever); /D/1 adds the matched scene, whose frame then comes
// just before ours, which then starts with caches the matched scene has
// filled: our figures there are higher.
//
// BM_Scaling runs our scene alone (and the copy loop) at other explosion rates,
// for about 10k, 45k, 100k and 200k live particles (argument: thousands).
//
// After the table, one line per goal gives its figure as a ratio beside the
// goal: ours over the library's scene (null driver at most 0.4, OpenGL at most
// 0.3), ours over the matched scene, ours over the copy loop (at most 3, with
// the bytes a particle must move, the loop's time and ours), and the dearest
// over the cheapest cost per particle from 10k to 200k live (at most 1.25 on
// the null driver).
#include "effects/CParticleManager.h"

#include "particles/SPK.h"

#include <benchmark/benchmark.h>
#include <GL/gl.h>
#include <irrlicht.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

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

//! One library node per group of an explosion: what the explosions' groups are made of.
struct SMatchedKind {
  const char* Texture;
  irr::u32 Count;
  irr::u32 LifeMinMs, LifeMaxMs;
  float SizeMin, SizeMax, SizeTo;
  float SpeedMin, SpeedMax; // units per second
  float Gravity;            // units per second per second, upwards
  bool Additive;
  irr::video::SColor Colour;
};

const SMatchedKind MATCHED_KINDS[] = {
    {"images/explosion/wave.bmp", 1, 800, 800, 0.05f, 0.05f, 4.0f, 0.0f, 0.0f, 0.0f, false, {51, 255, 255, 255}},
    {"images/explosion/explosion.bmp", 15, 2500, 3000, 0.6f, 0.8f, 1.2f, 0.02f, 0.04f, 0.05f, false, {160, 51, 51, 51}},
    {"images/explosion/explosion.bmp",
     15,
     1500,
     2000,
     0.25f,
     0.25f,
     1.2f,
     0.06f,
     0.1f,
     0.0f,
     true,
     {255, 255, 128, 51}},
    {"images/explosion/flash.bmp", 3, 500, 500, 0.25f, 0.25f, 1.5f, 0.0f, 0.0f, 0.0f, true, {255, 255, 255, 255}},
    {"images/explosion/spark1.bmp", 20, 200, 1000, 0.3f, 0.3f, 0.3f, 2.0f, 3.0f, -1.5f, true, {255, 255, 255, 255}},
    {"images/explosion/point.bmp", 400, 1000, 3000, 0.02f, 0.02f, 0.02f, 0.4f, 0.8f, -0.3f, true, {255, 255, 255, 178}},
};

//! The least a frame must move per particle: 10 floats read, 7 written, over
//! arrays as large as the live particles' (see the method above).
class CCopyFloor {
public:
  //! Time of one pass over n particles.
  Clock::duration pass(size_t n) {
    if (_n < n) {
      // Room to spare, so that the arrays are not made again as the count moves.
      _n = n + n / 4;
      _in.assign(_n * 10, 1.0f);
      _out.assign(_n * 7, 0.0f);
    }
    const Clock::time_point start = Clock::now();
    const float* __restrict i0 = _in.data();
    const float* __restrict i1 = i0 + _n;
    const float* __restrict i2 = i1 + _n;
    const float* __restrict i3 = i2 + _n;
    const float* __restrict i4 = i3 + _n;
    const float* __restrict i5 = i4 + _n;
    const float* __restrict i6 = i5 + _n;
    const float* __restrict i7 = i6 + _n;
    const float* __restrict i8 = i7 + _n;
    const float* __restrict i9 = i8 + _n;
    float* __restrict o0 = _out.data();
    float* __restrict o1 = o0 + _n;
    float* __restrict o2 = o1 + _n;
    float* __restrict o3 = o2 + _n;
    float* __restrict o4 = o3 + _n;
    float* __restrict o5 = o4 + _n;
    float* __restrict o6 = o5 + _n;
    for (size_t i = 0; i < n; ++i) {
      o0[i] = i0[i] + i7[i];
      o1[i] = i1[i] + i8[i];
      o2[i] = i2[i] + i9[i];
      o3[i] = i3[i] * i7[i];
      o4[i] = i4[i] * i8[i];
      o5[i] = i5[i] * i9[i];
      o6[i] = i6[i] + i7[i];
    }
    benchmark::ClobberMemory();
    return Clock::now() - start;
  }

private:
  size_t _n = 0;
  std::vector<float> _in, _out;
};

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
  irr::scene::ISceneManager* Matched = nullptr;
  bool OpenGL = false;
  double ExplosionsPerSecond = EXPLOSIONS_PER_SECOND;
  double SpawnDebt = 0.0;
  unsigned Spawned = 0;
  double MatchedDebt = 0.0;
  unsigned MatchedSpawned = 0;
  //! Matched nodes made in the last two frames, whose emitters go after their
  //! burst (a node's first frame only notes the time, its second emits).
  std::vector<irr::scene::IParticleSystemSceneNode*> Bursting, Starting;

  explicit SBench(bool openGL, double explosionsPerSecond = EXPLOSIONS_PER_SECOND)
      : OpenGL(openGL), ExplosionsPerSecond(explosionsPerSecond) {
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
    Matched = Device->getSceneManager()->createNewSceneManager(false);
    for (irr::scene::ISceneManager* scene : {Ours, Library, Empty, Matched})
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
    if (Matched)
      Matched->drop();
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

  static irr::core::vector3df cellPosition(unsigned spawned) {
    const unsigned cell = (spawned * 37) % 100;
    return irr::core::vector3df((cell % 10 - 4.5f) * 20.0f, 0, (cell / 10 - 4.5f) * 20.0f);
  }

  //! The matched scene's explosions due by now, placed as ours.
  void spawnMatched() {
    for (irr::scene::IParticleSystemSceneNode* node : Bursting)
      node->setEmitter(nullptr);
    Bursting.swap(Starting);
    Starting.clear();
    MatchedDebt += ExplosionsPerSecond * FRAME_MS / 1000.0;
    for (; MatchedDebt >= 1.0; MatchedDebt -= 1.0, ++MatchedSpawned) {
      for (const SMatchedKind& kind : MATCHED_KINDS) {
        irr::scene::IParticleSystemSceneNode* node =
            Matched->addParticleSystemSceneNode(false, nullptr, -1, cellPosition(MatchedSpawned));
        node->setScale(irr::core::vector3df(4, 4, 4));
        // The whole burst in the node's first frame of emission (a frame's worth of this rate).
        const irr::u32 perSecond = kind.Count * 1000 / FRAME_MS + 1;
        const float speed = 0.5f * (kind.SpeedMin + kind.SpeedMax) / 1000.0f;
        irr::scene::IParticleEmitter* emitter = node->createSphereEmitter(
            irr::core::vector3df(0, 0, 0), 0.4f, irr::core::vector3df(0, speed, 0), perSecond, perSecond, kind.Colour,
            kind.Colour, kind.LifeMinMs, kind.LifeMaxMs, 180, irr::core::dimension2df(kind.SizeMin, kind.SizeMin),
            irr::core::dimension2df(kind.SizeMax, kind.SizeMax));
        node->setEmitter(emitter);
        emitter->drop();
        irr::scene::IParticleAffector* fade =
            node->createFadeOutParticleAffector(irr::video::SColor(0, 0, 0, 0), kind.LifeMaxMs);
        node->addAffector(fade);
        fade->drop();
        if (kind.SizeTo != kind.SizeMax) {
          irr::scene::IParticleAffector* scale =
              node->createScaleParticleAffector(irr::core::dimension2df(kind.SizeTo, kind.SizeTo));
          node->addAffector(scale);
          scale->drop();
        }
        if (kind.Gravity != 0.0f) {
          irr::scene::IParticleAffector* gravity =
              node->createGravityAffector(irr::core::vector3df(0, kind.Gravity / 1000.0f, 0), 1000);
          node->addAffector(gravity);
          gravity->drop();
        }
        node->setMaterialFlag(irr::video::EMF_LIGHTING, false);
        node->setMaterialFlag(irr::video::EMF_ZWRITE_ENABLE, false);
        node->setMaterialTexture(0, Driver->getTexture(kind.Texture));
        node->setMaterialType(kind.Additive ? irr::video::EMT_TRANSPARENT_ADD_COLOR
                                            : irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
        node->setAutomaticCulling(irr::scene::EAC_OFF);
        irr::scene::ISceneNodeAnimator* leave = Matched->createDeleteAnimator(kind.LifeMaxMs + 4 * FRAME_MS);
        node->addAnimator(leave);
        leave->drop();
        Starting.push_back(node);
      }
    }
  }

  //! Explosions due by now, spread over a 10 x 10 grid in front of the camera.
  void spawn() {
    SpawnDebt += ExplosionsPerSecond * FRAME_MS / 1000.0;
    for (; SpawnDebt >= 1.0; SpawnDebt -= 1.0, ++Spawned) {
      SPK::IRR::IRRSystem* explosion = getParticleManager()->createExplosion(true);
      explosion->setPosition(cellPosition(Spawned));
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

  void matchedFrame() {
    spawnMatched();
    frame(Matched);
  }

  unsigned ourParticles() const {
    unsigned total = 0;
    for (irr::scene::ISceneNode* node : Ours->getRootSceneNode()->getChildren())
      if (const SPK::IRR::IRRSystem* system = dynamic_cast<const SPK::IRR::IRRSystem*>(node))
        total += system->getNbParticles();
    return total;
  }
};

double nanoseconds(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

void BM_SteadyStateAgainstLibrary(benchmark::State& state) {
  SBench bench(state.range(0) != 0);
  const bool withMatched = state.range(1) != 0;
  if (!bench.Device) {
    state.SkipWithError("no device for this driver (OpenGL needs a display)");
    return;
  }
  for (int f = 0; f < WARM_UP_FRAMES; ++f) {
    bench.Timer->setTime(bench.Timer->getTime() + FRAME_MS);
    bench.ourFrame();
    bench.frame(bench.Library);
    if (withMatched)
      bench.matchedFrame();
  }
  CCopyFloor floor;
  std::vector<double> ours, library, ratios, empty, oursNet, libraryNet, netRatios, matched, floors;
  double ourLive = 0, libraryLive = 0, matchedLive = 0;
  for (auto _ : state) {
    for (int r = 0; r < ROUNDS; ++r) {
      Clock::duration ourTime{}, libraryTime{}, emptyTime{}, matchedTime{}, floorTime{};
      double ourParticleFrames = 0, libraryParticleFrames = 0, matchedParticleFrames = 0;
      for (int f = 0; f < FRAMES_PER_ROUND; ++f) {
        bench.Timer->setTime(bench.Timer->getTime() + FRAME_MS);
        const Clock::time_point t0 = Clock::now();
        bench.ourFrame();
        const Clock::time_point t1 = Clock::now();
        const unsigned live = bench.ourParticles();
        ourParticleFrames += live;
        floorTime += floor.pass(live);
        const Clock::time_point t2 = Clock::now();
        bench.frame(bench.Library);
        const Clock::time_point t3 = Clock::now();
        // Two triangles per particle of the library's nodes, all of them drawn.
        libraryParticleFrames += bench.Driver->getPrimitiveCountDrawn() / 2;
        bench.frame(bench.Empty);
        const Clock::time_point t4 = Clock::now();
        if (withMatched) {
          bench.matchedFrame();
          matchedParticleFrames += bench.Driver->getPrimitiveCountDrawn() / 2;
        }
        const Clock::time_point t5 = Clock::now();
        ourTime += t1 - t0;
        libraryTime += t3 - t2;
        emptyTime += t4 - t3;
        matchedTime += t5 - t4;
      }
      const double ourNs = nanoseconds(ourTime) / ourParticleFrames;
      const double libraryNs = nanoseconds(libraryTime) / libraryParticleFrames;
      const double matchedNs = nanoseconds(matchedTime) / matchedParticleFrames;
      const double floorNs = nanoseconds(floorTime) / ourParticleFrames;
      ours.push_back(ourNs);
      library.push_back(libraryNs);
      ratios.push_back(ourNs / libraryNs);
      if (withMatched)
        matched.push_back(matchedNs);
      floors.push_back(floorNs);
      const double emptyNs = nanoseconds(emptyTime) / FRAMES_PER_ROUND;
      const double ourNetNs = (nanoseconds(ourTime) - emptyNs * FRAMES_PER_ROUND) / ourParticleFrames;
      const double libraryNetNs = (nanoseconds(libraryTime) - emptyNs * FRAMES_PER_ROUND) / libraryParticleFrames;
      empty.push_back(emptyNs / 1e6);
      oursNet.push_back(ourNetNs);
      libraryNet.push_back(libraryNetNs);
      netRatios.push_back(ourNetNs / libraryNetNs);
      ourLive += ourParticleFrames / FRAMES_PER_ROUND / ROUNDS;
      libraryLive += libraryParticleFrames / FRAMES_PER_ROUND / ROUNDS;
      matchedLive += matchedParticleFrames / FRAMES_PER_ROUND / ROUNDS;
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
  if (withMatched) {
    state.counters["matched_ns"] = median(matched);
    state.counters["matched_ratio"] = median(ours) / median(matched);
    state.counters["matched_live"] = matchedLive / iterations;
  }
  state.counters["floor_ns"] = median(floors);
  state.counters["over_floor"] = median(ours) / median(floors);
  state.counters["ours_live"] = ourLive / iterations;
  state.counters["library_live"] = libraryLive / iterations;
  state.SetLabel(std::string(bench.OpenGL ? "OpenGL" : "null driver") + ", ns per particle per frame");
}
// Arguments: OpenGL, with the matched scene (its frames then run in turn too).
BENCHMARK(BM_SteadyStateAgainstLibrary)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

//! Our scene alone at about range(1) thousand live particles (range(0): OpenGL),
//! with the copy floor and the empty frame in turn; ns per particle per frame
//! ("net": less the empty frame's time).
void BM_Scaling(benchmark::State& state) {
  const double thousands = static_cast<double>(state.range(1));
  SBench bench(state.range(0) != 0, EXPLOSIONS_PER_SECOND * thousands / 45.8);
  if (!bench.Device) {
    state.SkipWithError("no device for this driver (OpenGL needs a display)");
    return;
  }
  for (int f = 0; f < WARM_UP_FRAMES; ++f) {
    bench.Timer->setTime(bench.Timer->getTime() + FRAME_MS);
    bench.ourFrame();
  }
  CCopyFloor floor;
  std::vector<double> ours, oursNet, floors, frames, overFloor;
  double live = 0;
  for (auto _ : state) {
    for (int r = 0; r < ROUNDS; ++r) {
      Clock::duration ourTime{}, floorTime{}, emptyTime{};
      double particleFrames = 0;
      for (int f = 0; f < FRAMES_PER_ROUND; ++f) {
        bench.Timer->setTime(bench.Timer->getTime() + FRAME_MS);
        const Clock::time_point t0 = Clock::now();
        bench.ourFrame();
        const Clock::time_point t1 = Clock::now();
        const unsigned n = bench.ourParticles();
        particleFrames += n;
        floorTime += floor.pass(n);
        const Clock::time_point t2 = Clock::now();
        bench.frame(bench.Empty);
        emptyTime += Clock::now() - t2;
        ourTime += t1 - t0;
      }
      ours.push_back(nanoseconds(ourTime) / particleFrames);
      oursNet.push_back((nanoseconds(ourTime) - nanoseconds(emptyTime)) / particleFrames);
      floors.push_back(nanoseconds(floorTime) / particleFrames);
      overFloor.push_back(ours.back() / floors.back());
      frames.push_back(nanoseconds(ourTime) / FRAMES_PER_ROUND / 1e6);
      live += particleFrames / FRAMES_PER_ROUND / ROUNDS;
    }
  }
  state.counters["ours_ns"] = median(ours);
  state.counters["ours_net_ns"] = median(oursNet);
  state.counters["floor_ns"] = median(floors);
  state.counters["over_floor"] = median(overFloor);
  state.counters["frame_ms"] = median(frames);
  state.counters["ours_live"] = live / static_cast<double>(state.iterations());
  state.SetLabel(std::string(bench.OpenGL ? "OpenGL" : "null driver") + ", ns per particle per frame");
}
BENCHMARK(BM_Scaling)->ArgsProduct({{0, 1}, {10, 45, 100, 200}})->Iterations(1)->Unit(benchmark::kMillisecond);

//! The console's report, and after it one line per goal: the figure as a
//! ratio beside its goal, from the counters of the runs above.
class CGoalReporter : public benchmark::ConsoleReporter {
public:
  CGoalReporter() : benchmark::ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    benchmark::ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.error_occurred)
        continue;
      std::string name = run.benchmark_name();
      name = name.substr(0, name.find("/iterations"));
      for (const auto& counter : run.counters)
        _figures[name + ":" + counter.first] = counter.second.value;
    }
  }

  void printGoals() const {
    std::printf("\nbench_particles: goals (ratios of figures taken side by side in one run, medians)\n");
    for (const char* driver : {"0", "1"}) {
      const std::string headline = std::string("BM_SteadyStateAgainstLibrary/") + driver + "/0:";
      const std::string matched = std::string("BM_SteadyStateAgainstLibrary/") + driver + "/1:";
      const bool openGL = driver[0] == '1';
      const char* label = openGL ? "OpenGL" : "null driver";
      line(std::string(label) + ", ours over the library's scene (headline)", headline + "ratio", openGL ? 0.3 : 0.4);
      line(std::string(label) + ", ours over the matched library scene", matched + "matched_ratio", 0.0);
      if (!openGL) {
        std::printf("  %-58s %s bytes read and written a particle a frame, copy loop %s ns, ours %s ns\n",
                    "null driver, the copy loop over the same working set:", "68",
                    figure(headline + "floor_ns").c_str(), figure(headline + "ours_ns").c_str());
        line("null driver, ours over the copy loop", headline + "over_floor", 3.0);
      }
      // Flat: the dearest size per particle over the cheapest, 10k to 200k live.
      double low = 0.0, high = 0.0;
      bool all = true;
      std::string sizes;
      for (const char* k : {"10", "45", "100", "200"}) {
        const auto at = _figures.find(std::string("BM_Scaling/") + driver + "/" + k + ":ours_ns");
        if (at == _figures.end()) {
          all = false;
          continue;
        }
        low = low == 0.0 ? at->second : std::min(low, at->second);
        high = std::max(high, at->second);
        sizes += std::string(" ") + k + "k " + format(at->second);
      }
      if (all)
        report(std::string(label) + ", dearest over cheapest ns a particle," + sizes, high / low, openGL ? 0.0 : 1.25);
    }
  }

private:
  static std::string format(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
  }
  std::string figure(const std::string& key) const {
    const auto at = _figures.find(key);
    return at == _figures.end() ? "-" : format(at->second);
  }
  void line(const std::string& what, const std::string& key, double goal) const {
    const auto at = _figures.find(key);
    if (at != _figures.end())
      report(what, at->second, goal);
  }
  //! A goal of 0 is none: the figure is given beside the others.
  static void report(const std::string& what, double value, double goal) {
    if (goal > 0.0)
      std::printf("  %-58s %6.3f  goal at most %.2f: %s\n", (what + ":").c_str(), value, goal,
                  value <= goal ? "reached" : "not reached");
    else
      std::printf("  %-58s %6.3f\n", (what + ":").c_str(), value);
  }

  std::map<std::string, double> _figures;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  CGoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printGoals();
  benchmark::Shutdown();
  return 0;
}
