// The engine's frame against a bare Irrlicht loop drawing the same scene and GUI.
//
// Both sides run on the one OpenGL device with the main menu loaded, frame by
// frame in alternation, so that machine load falls on both alike. The engine
// frame is the main loop's: device events, state requests, bindings, update,
// draw with the overlays. The bare frame is device events, beginScene, drawAll
// of the menu's scene manager and of the GUI, endScene. glFinish closes each
// frame so that the driver's queued work is counted where it was issued.
#include "CGameEngine.h"
#include "corvane/logging/ILogger.h"
#include "corvane/logging/Logger.h"
#include "InputNames.h"
#include "SEngineConfig.h"
#include "states/CMenuState.h"

#include <benchmark/benchmark.h>
#include <GL/gl.h>
#include <IGUIEnvironment.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <chrono>
#include <cstdlib>

namespace {

class CSilentLogger : public cvn::ILogger {
public:
  void write(const std::string&) override {}
  void beginRecord(const cvn::ELogLevel&) override {}
};

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

CGameEngine& startedEngine() {
  static CGameEngine* engine = [] {
    cvn::Logger::addLogger(new CSilentLogger());
    fillKeyNames();
    fillInputTypeNames();
    CGameEngine& e = CGameEngine::getInstance();
    e.init(SEngineConfig());
    e.pushState(new CMenuState());
    e.processPending();
    return &e;
  }();
  return *engine;
}

void engineFrame(CGameEngine& engine) {
  engine.getDevice()->run();
  engine.processPending();
  engine.update();
  engine.draw();
  glFinish();
}

void bareFrame(CGameEngine& engine, irr::scene::ISceneManager* scene) {
  irr::video::IVideoDriver* driver = engine.getVideoDriver();
  engine.getDevice()->run();
  driver->beginScene(true, true, irr::video::SColor(0, 0, 0, 0));
  scene->drawAll();
  engine.getGUIEnvironment()->drawAll();
  driver->endScene();
  glFinish();
}

void BM_FrameOverhead(benchmark::State& state) {
  CGameEngine& engine = startedEngine();
  irr::scene::ISceneManager* scene = engine.getTopState()->getSceneManager();
  for (int i = 0; i < 20; ++i) {
    engineFrame(engine);
    bareFrame(engine, scene);
  }
  Clock::duration engineTime{}, bareTime{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    engineFrame(engine);
    const Clock::time_point t1 = Clock::now();
    bareFrame(engine, scene);
    const Clock::time_point t2 = Clock::now();
    engineTime += t1 - t0;
    bareTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = secondsOf(engineTime) * 1000.0 / n;
  state.counters["bare_ms"] = secondsOf(bareTime) * 1000.0 / n;
  state.counters["ratio"] = secondsOf(engineTime) / secondsOf(bareTime);
  state.counters["overhead_ms"] = (secondsOf(engineTime) - secondsOf(bareTime)) * 1000.0 / n;
}
BENCHMARK(BM_FrameOverhead)->Iterations(2000)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
