// The busiest moment of the game against the engine's test level, on one OpenGL device at
// 800 x 600, frame by frame in alternation so that machine load falls on both alike.
//
// Busy: the last level's busiest wave with every turret and launcher alive, 300 enemy bullets in
// flight and 10 explosions of a destroyed turret's size burning (both kept at that count).
// Each frame is the main loop's work for the top state: its update, then its draw (the test
// level's scene into its render target and that over the screen, the game level's scene straight
// to the screen; then the HUD); glFinish closes it. The gameplay alone (one simulation tick:
// fleets, aiming, homing, collisions) is timed on its own, beside the busy frame.
//
// Waves: 40 turrets and 500 enemy bullets, then 300 and 3000, each framed beside the test level, once with
// the enemies drawn in their kind's batch and once as a node each.
//
// Scaling: the same frame on levels that differ only in their number of enemies (10 to 300 turrets
// that never fire) or of enemy bullets in flight (100 to 3000, one turret), framed in turn.
#include "CGameEngine.h"
#include "corvane/logging/ILogger.h"
#include "corvane/logging/Logger.h"
#include "entities/CWalkyrieYF19.h"
#include "game/level/CGameRun.h"
#include "game/level/CLevelState.h"
#include "InputNames.h"
#include "levels/EnemyKinds.h"
#include "levels/LevelLoader.h"
#include "particles/IRR/IRRSystem.h"
#include "particles/ObjectRegistry.h"
#include "SEngineConfig.h"
#include "states/CDummyPlayState.h"

#include <benchmark/benchmark.h>
#include <GL/gl.h>
#include <IrrlichtDevice.h>
#include <ISceneNode.h>
#include <IVideoDriver.h>
#include <SIrrCreationParameters.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

class CSilentLogger : public cvn::ILogger {
public:
  void write(const std::string&) override {}
  void beginRecord(const cvn::ELogLevel&) override {}
};

using Clock = std::chrono::steady_clock;

double millisecondsOf(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

const char* const LastLevel = "levels/03_fortress.lua";
const std::size_t BulletsInFlight = 300;
const std::size_t Explosions = 10;
const irr::u32 FrameMs = 16;

CGameEngine& startedEngine() {
  static CGameEngine* engine = [] {
    cvn::Logger::addLogger(new CSilentLogger());
    fillKeyNames();
    fillInputTypeNames();
    CGameEngine& e = CGameEngine::getInstance();
    irr::SIrrlichtCreationParameters parameters = e.getCreationParameters();
    parameters.WindowSize.set(800, 600);
    e.setCreationParameters(parameters);
    e.init(SEngineConfig());
    return &e;
  }();
  return *engine;
}

//! The last level with its busiest wave (the one with the most enemies) as its only one, at once.
std::shared_ptr<CGameRun> busiestWave(CGameEngine& engine) {
  SLevel level;
  std::string error;
  if (!loadLevel(engine.getInterpreter(), LastLevel, level, error))
    throw std::runtime_error(error);
  SWaveSpec busiest = level.Waves.front();
  for (const SWaveSpec& wave : level.Waves)
    if (wave.Enemies.size() > busiest.Enemies.size())
      busiest = wave;
  busiest.StartMs = 0;
  level.Waves = {busiest};
  return std::make_shared<CGameRun>(std::vector<SLevel>{level}, SGameRunHooks());
}

template <class TState> TState* loaded(CGameEngine& engine, TState* state) {
  if (!state->load(engine.getSceneManager()->createNewSceneManager(false)))
    throw std::runtime_error("a level did not load");
  return state;
}

void frame(CGameEngine& engine, IPlayableState& level) {
  irr::video::IVideoDriver* driver = engine.getVideoDriver();
  // Both levels fly the engine's one craft: it goes where the frame is.
  level.getSceneManager()->getRootSceneNode()->addChild(engine.getWalkyrie()->getNode());
  engine.getDevice()->run();
  level.update(FrameMs);
  driver->beginScene(false, false);
  driver->setRenderTarget(irr::video::ERT_FRAME_BUFFER, true, true, irr::video::SColor(0, 0, 0, 0));
  level.draw();
  driver->endScene();
  glFinish();
}

std::size_t enemyBullets(const CLevelState& level) {
  std::size_t bullets = 0;
  for (const SProjectile& shot : level.getCombat().projectiles())
    bullets += shot.Kind == EPR_ENEMY_BULLET ? 1 : 0;
  return bullets;
}

//! Keeps the busy level busy: bullets and explosions back to their counts, the craft alive.
class CBusyKeeper {
public:
  explicit CBusyKeeper(CLevelState& level, std::size_t bullets = BulletsInFlight, std::size_t explosions = Explosions)
      : _level(level), _bullets(bullets), _explosionCount(explosions) {}

  void keep() {
    CCombat& combat = _level.getCombat();
    std::size_t bullets = enemyBullets(_level);
    for (; bullets < _bullets; ++bullets) {
      // Spread over the arena, drifting slowly sideways, clear of the craft.
      SShot shot;
      shot.Projectile = EPR_ENEMY_BULLET;
      shot.From.X = static_cast<irr::f32>(static_cast<int>(_next * 7 % 37) - 18);
      shot.From.Z = static_cast<irr::f32>(_next * 13 % 300) - 100.f;
      shot.Direction.set(_next % 2 ? 1.f : -1.f, 0.f, 0.f);
      shot.Speed = 2.f;
      shot.Damage = 1;
      combat.fire(shot, false);
      ++_next;
    }
    // A burnt-out explosion leaves the scene and the registry; another takes its place.
    const SPK::ObjectRegistry& registry = SPK::ObjectRegistry::get();
    _explosions.erase(std::remove_if(_explosions.begin(), _explosions.end(),
                                     [&registry](SPK::SPK_ID id) { return registry.findObject(id) == nullptr; }),
                      _explosions.end());
    while (_explosions.size() < _explosionCount) {
      const irr::core::vector3df at(static_cast<irr::f32>(_next % 5) * 8.f - 16.f, 0.f,
                                    static_cast<irr::f32>(_next % 4) * 40.f - 60.f);
      ++_next;
      _level.explode(at, CLevelState::BigExplosion);
      irr::scene::ISceneNode* last = *_level.getSceneManager()->getRootSceneNode()->getChildren().getLast();
      if (auto* system = dynamic_cast<SPK::IRR::IRRSystem*>(last))
        _explosions.push_back(system->getSPKID());
    }
    combat.player().Life = CLevelState::PlayerLife;
  }

private:
  CLevelState& _level;
  std::size_t _bullets, _explosionCount;
  std::size_t _next = 0;
  std::vector<SPK::SPK_ID> _explosions;
};

void BM_BusiestWaveAgainstTestLevel(benchmark::State& state) {
  CGameEngine& engine = startedEngine();
  std::unique_ptr<CDummyPlayState> testLevel(loaded(engine, new CDummyPlayState()));
  std::unique_ptr<CLevelState> busy(loaded(engine, new CLevelState(busiestWave(engine), 0)));
  CBusyKeeper keeper(*busy);
  for (int i = 0; i < 120; ++i) {
    keeper.keep();
    frame(engine, *busy);
    frame(engine, *testLevel);
  }

  Clock::duration busyTime{}, testTime{}, updateTime{};
  std::size_t enemies = 0, bullets = 0;
  for (auto _ : state) {
    keeper.keep();
    const Clock::time_point t0 = Clock::now();
    frame(engine, *busy);
    const Clock::time_point t1 = Clock::now();
    frame(engine, *testLevel);
    const Clock::time_point t2 = Clock::now();
    busyTime += t1 - t0;
    testTime += t2 - t1;

    // The gameplay update alone, as the busy frame ran it (one simulation tick).
    keeper.keep();
    const Clock::time_point u0 = Clock::now();
    busy->tick();
    updateTime += Clock::now() - u0;
    enemies = busy->getEnemiesAlive();
    bullets = enemyBullets(*busy);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["busy_ms"] = millisecondsOf(busyTime) / n;
  state.counters["test_level_ms"] = millisecondsOf(testTime) / n;
  state.counters["ratio"] = millisecondsOf(busyTime) / millisecondsOf(testTime);
  state.counters["update_ms"] = millisecondsOf(updateTime) / n;
  state.counters["update_share"] = millisecondsOf(updateTime) / millisecondsOf(busyTime);
  state.counters["enemies"] = static_cast<double>(enemies);
  state.counters["bullets"] = static_cast<double>(bullets);
  busy->unload();
  testLevel->unload();
}
BENCHMARK(BM_BusiestWaveAgainstTestLevel)->Iterations(600)->Repetitions(3)->Unit(benchmark::kMillisecond);

//! One wave of n turrets of the last level's kind over a grid of the arena, out of range of the craft (they
//! never fire), so that only their count changes from one level to the next.
std::shared_ptr<CGameRun> turretField(CGameEngine& engine, std::size_t n) {
  SLevel level;
  std::string error;
  if (!loadLevel(engine.getInterpreter(), LastLevel, level, error))
    throw std::runtime_error(error);
  SEnemySpec turret = level.Waves.back().Enemies.front();
  turret.Range = 0.f;
  turret.Life = 1000000;
  SWaveSpec wave;
  const std::size_t columns = 10;
  const std::size_t rows = (n + columns - 1) / columns;
  for (std::size_t i = 0; i < n; ++i) {
    turret.X = -18.f + 36.f * static_cast<irr::f32>(i % columns) / static_cast<irr::f32>(columns - 1);
    turret.Z = rows > 1 ? -80.f + 200.f * static_cast<irr::f32>(i / columns) / static_cast<irr::f32>(rows - 1) : 0.f;
    wave.Enemies.push_back(turret);
  }
  level.Waves = {wave};
  return std::make_shared<CGameRun>(std::vector<SLevel>{level}, SGameRunHooks());
}

//! Levels that differ only in what args says, framed in turn (every count each round, so that machine load
//! falls on all alike): per count the mean frame and simulation tick; per step from one count to the next
//! the frame's growth per item, in microseconds.
void scaling(benchmark::State& state, const std::vector<std::size_t>& counts, bool bullets) {
  CGameEngine& engine = startedEngine();
  std::vector<std::unique_ptr<CLevelState>> levels;
  std::vector<std::unique_ptr<CBusyKeeper>> keepers;
  for (std::size_t n : counts) {
    levels.emplace_back(loaded(engine, new CLevelState(turretField(engine, bullets ? 1 : n), 0)));
    keepers.emplace_back(new CBusyKeeper(*levels.back(), bullets ? n : 0, 0));
  }
  for (int i = 0; i < 120; ++i)
    for (std::size_t l = 0; l < levels.size(); ++l) {
      keepers[l]->keep();
      frame(engine, *levels[l]);
    }
  std::vector<Clock::duration> frameTime(levels.size()), tickTime(levels.size());
  for (auto _ : state)
    for (std::size_t l = 0; l < levels.size(); ++l) {
      keepers[l]->keep();
      const Clock::time_point t0 = Clock::now();
      frame(engine, *levels[l]);
      const Clock::time_point t1 = Clock::now();
      keepers[l]->keep();
      levels[l]->tick();
      tickTime[l] += Clock::now() - t1;
      frameTime[l] += t1 - t0;
    }
  const double n = static_cast<double>(state.iterations());
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const std::string count = std::to_string(counts[l]);
    state.counters["frame_ms_" + count] = millisecondsOf(frameTime[l]) / n;
    state.counters["tick_ms_" + count] = millisecondsOf(tickTime[l]) / n;
    if (l > 0)
      state.counters["us_per_item_" + std::to_string(counts[l - 1]) + "_" + count] =
          1000.0 * (millisecondsOf(frameTime[l]) - millisecondsOf(frameTime[l - 1])) / n /
          static_cast<double>(counts[l] - counts[l - 1]);
  }
  for (auto& level : levels)
    level->unload();
}

//! The main thread's processor time so far.
Clock::duration threadCpu() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

//! A wave of state.range(0) turrets and state.range(1) enemy bullets in flight, framed in alternation (so that
//! machine load falls on all alike) with its enemies in their kind's batches, with its enemies as a node each,
//! and the engine's test level: each one's frame (wall time and the main thread's processor time), the ratios
//! to the test level, and the wave's simulation tick alone.
void BM_WaveAgainstTestLevel(benchmark::State& state) {
  CGameEngine& engine = startedEngine();
  std::unique_ptr<CDummyPlayState> testLevel(loaded(engine, new CDummyPlayState()));
  const std::size_t enemies = static_cast<std::size_t>(state.range(0));
  const std::size_t bullets = static_cast<std::size_t>(state.range(1));
  std::unique_ptr<CLevelState> batched(loaded(engine, new CLevelState(turretField(engine, enemies), 0)));
  std::unique_ptr<CLevelState> nodes(loaded(engine, new CLevelState(turretField(engine, enemies), 0)));
  nodes->getView()->setBatchedEnemies(false);
  CBusyKeeper keepBatched(*batched, bullets, 0), keepNodes(*nodes, bullets, 0);
  for (int i = 0; i < 120; ++i) {
    keepBatched.keep();
    frame(engine, *batched);
    keepNodes.keep();
    frame(engine, *nodes);
    frame(engine, *testLevel);
  }
  struct STimes {
    Clock::duration Wall{}, Cpu{};
  } batchedTime, nodesTime, testTime;
  const auto timed = [&engine](IPlayableState& level, STimes& times) {
    const Clock::time_point wall = Clock::now();
    const Clock::duration cpu = threadCpu();
    frame(engine, level);
    times.Cpu += threadCpu() - cpu;
    times.Wall += Clock::now() - wall;
  };
  Clock::duration tickTime{};
  for (auto _ : state) {
    keepBatched.keep();
    timed(*batched, batchedTime);
    keepNodes.keep();
    timed(*nodes, nodesTime);
    timed(*testLevel, testTime);
    keepBatched.keep();
    const Clock::time_point t0 = Clock::now();
    batched->tick();
    tickTime += Clock::now() - t0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["batched_ms"] = millisecondsOf(batchedTime.Wall) / n;
  state.counters["nodes_ms"] = millisecondsOf(nodesTime.Wall) / n;
  state.counters["test_level_ms"] = millisecondsOf(testTime.Wall) / n;
  state.counters["ratio_batched"] = millisecondsOf(batchedTime.Wall) / millisecondsOf(testTime.Wall);
  state.counters["ratio_nodes"] = millisecondsOf(nodesTime.Wall) / millisecondsOf(testTime.Wall);
  state.counters["cpu_batched_ms"] = millisecondsOf(batchedTime.Cpu) / n;
  state.counters["cpu_nodes_ms"] = millisecondsOf(nodesTime.Cpu) / n;
  state.counters["cpu_test_level_ms"] = millisecondsOf(testTime.Cpu) / n;
  state.counters["tick_ms"] = millisecondsOf(tickTime) / n;
  state.counters["enemies"] = static_cast<double>(batched->getEnemiesAlive());
  state.counters["bullets"] = static_cast<double>(enemyBullets(*batched));
  batched->unload();
  nodes->unload();
  testLevel->unload();
}
BENCHMARK(BM_WaveAgainstTestLevel)
    ->Args({40, 500})
    ->Args({300, 3000})
    ->Iterations(300)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

void BM_EnemyScaling(benchmark::State& state) { scaling(state, {10, 28, 100, 300}, false); }
BENCHMARK(BM_EnemyScaling)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_BulletScaling(benchmark::State& state) { scaling(state, {100, 300, 1000, 3000}, true); }
BENCHMARK(BM_BulletScaling)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
