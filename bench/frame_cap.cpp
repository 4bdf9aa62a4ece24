// The frame cap on the real clock: the rate the main loop holds and the game
// time its states are given, against the wall clock.
//
// The loop is the engine's own frame (device events, state requests, update,
// draw) ended by a frame limiter on the steady clock, as CGameEngine::run
// ends each frame. A state that draws one rectangle stands for the game, so
// that the figures show the cap and not the scene. Arg: the rate asked for (0:
// none). Counters: fps, the ratio fps / asked, and the game time the states
// were given over the wall time that passed (1.0 when the timer runs on while
// the loop sleeps).
#include "CFrameLimiter.h"
#include "CGameEngine.h"
#include "corvane/logging/ILogger.h"
#include "corvane/logging/Logger.h"
#include "SEngineConfig.h"
#include "states/IGameState.h"

#include <benchmark/benchmark.h>
#include <IGUIEnvironment.h>
#include <IGUITabControl.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <SColor.h>

#include <chrono>

namespace {

class CSilentLogger : public cvn::ILogger {
public:
  void write(const std::string&) override {}
  void beginRecord(const cvn::ELogLevel&) override {}
};

//! Adds up the game time of every update.
class CRectangleState : public IGameState {
public:
  CRectangleState() : IGameState("Rectangle", true, true, false, false, true) {}
  bool OnEvent(const irr::SEvent&) override { return false; }
  void update(const irr::u32& elapsed) override { GameMs += elapsed; }
  void draw() override {
    getEngine()->getVideoDriver()->draw2DRectangle(irr::video::SColor(255, 230, 120, 20),
                                                   irr::core::recti(100, 100, 400, 300));
  }
  bool load(irr::scene::ISceneManager* sceneManager) override {
    IGameState::load(sceneManager);
    _mainTab = sceneManager->getGUIEnvironment()->addTab(irr::core::recti(0, 0, 800, 600));
    return true;
  }

  double GameMs = 0;
};

CRectangleState& startedEngine() {
  static CRectangleState* state = [] {
    cvn::Logger::addLogger(new CSilentLogger());
    CGameEngine& e = CGameEngine::getInstance();
    e.init(SEngineConfig());
    CRectangleState* s = new CRectangleState();
    e.pushState(s);
    e.processPending();
    return s;
  }();
  return *state;
}

void frame(CGameEngine& engine) {
  engine.getDevice()->run();
  engine.processPending();
  engine.update();
  engine.draw();
}

void BM_FrameCap(benchmark::State& state) {
  CRectangleState& probe = startedEngine();
  CGameEngine& engine = CGameEngine::getInstance();
  const unsigned rate = static_cast<unsigned>(state.range(0));
  CFrameLimiter limiter;
  limiter.setRate(rate);
  // The first frames draw slowly (the driver compiles its shaders); each
  // frame's game time counts from the frame before it.
  for (int i = 0; i < 3; ++i) {
    frame(engine);
    limiter.frameDone();
  }
  probe.GameMs = 0;
  const CFrameLimiter::Clock::time_point start = CFrameLimiter::Clock::now();
  for (auto _ : state) {
    frame(engine);
    limiter.frameDone();
  }
  const double wall = std::chrono::duration<double>(CFrameLimiter::Clock::now() - start).count();
  const double fps = state.iterations() / wall;
  state.counters["fps"] = fps;
  if (rate > 0)
    state.counters["fps_ratio"] = fps / rate;
  state.counters["game_to_wall"] = probe.GameMs / (wall * 1000.0);
}
BENCHMARK(BM_FrameCap)->Arg(25)->Iterations(75)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameCap)->Arg(60)->Iterations(180)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameCap)->Arg(144)->Iterations(432)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameCap)->Arg(0)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
