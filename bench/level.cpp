// The game's level against the engine's test level (CDummyPlayState), on one OpenGL device at
// 800 x 600, frame by frame in alternation so that machine load falls on both alike; the machine's
// load average is printed before and after.
//
// Boss: the busiest moment of the last shipped level (the last level file by name): its boss on the
// field with its guns, 40 of the level's other enemies (every kind it sends, cycled through its
// waves; any that burst, fly off or fall are sent again), at least 500 enemy bullets in flight and
// 10 explosions of a destroyed enemy's size burning (both kept at that count). Each frame is the
// main loop's work for the top state: its update, then its draw (the test level's scene into its
// render target and that over the screen, the game level's scene straight to the screen; then the
// HUD); glFinish closes it. 15 rounds of 30 frames, medians over the rounds: the ratio of the
// frames (goal 1.5), and the gameplay update, the flow's ticks (and the combat's under them) of
// as many ticks as each frame ran, timed alone, against the game level's frame (goal 0.05).
//
// Waves: 300 of the last level's enemies (its kinds cycled) and 3000 enemy bullets in one wave,
// framed beside the test level (goal 3), with the enemies drawn in their kind's batches and once
// as a node each.
//
// Scaling: the same frame on levels that differ only in their number of enemies (10 to 300 turrets
// that never fire) or of enemy bullets in flight (100 to 3000, one turret), framed in turn.
#include "CGameEngine.h"
#include "corvane/logging/ILogger.h"
#include "corvane/logging/Logger.h"
#include "entities/CWalkyrieYF19.h"
#include "game/GameRun.h"
#include "game/level/CGameRun.h"
#include "game/level/CLevelState.h"
#include "InputNames.h"
#include "levels/CCombatView.h"
#include "levels/CProjectileBatch.h"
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
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class CSilentLogger : public cvn::ILogger {
public:
  void write(const std::string&) override {}
  void beginRecord(const cvn::ELogLevel&) override {}
};

using Clock = std::chrono::steady_clock;

double millisecondsOf(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

const std::size_t BulletsInFlight = 500;
const std::size_t Explosions = 10;
const std::size_t EnemiesBesideBoss = 40;
const irr::u32 FrameMs = 16;
const int Rounds = 15;
const int FramesPerRound = 30;

std::string loadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double firstLoad() {
  std::ifstream file("/proc/loadavg");
  double one = 0.0;
  file >> one;
  return one;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

//! The last level the game ships: the last level file of its folder by name, as the game orders them.
std::string lastLevelFile() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(getLevelFolder()))
    if (entry.path().extension() == ".lua")
      files.push_back(entry.path().generic_string());
  if (files.empty())
    throw std::runtime_error("no level files in " + getLevelFolder());
  std::sort(files.begin(), files.end());
  return files.back();
}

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

SLevel lastLevel(CGameEngine& engine) {
  SLevel level;
  std::string error;
  if (!loadLevel(engine.getInterpreter(), lastLevelFile(), level, error))
    throw std::runtime_error(error);
  return level;
}

bool isBoss(const SEnemySpec& placement) { return (enemyKind(placement.Kind)->Traits & EKT_BOSS) != 0; }

//! The last level's enemies other than its boss, wave after wave, cycled to count; hard to kill, so
//! that the count holds while the craft's shots land. A copy after the first round of a ground
//! enemy stands on a grid of the arena, a flier comes later along its formation's path.
std::vector<SEnemySpec> levelEnemies(const SLevel& level, std::size_t count) {
  std::vector<SEnemySpec> pool;
  for (const SWaveSpec& wave : level.Waves)
    for (const SEnemySpec& placement : wave.Enemies)
      if (!isBoss(placement))
        pool.push_back(placement);
  if (pool.empty())
    throw std::runtime_error("the last level has no enemies beside its boss");
  std::vector<SEnemySpec> enemies;
  for (std::size_t i = 0; i < count; ++i) {
    SEnemySpec placement = pool[i % pool.size()];
    placement.Life = 1000000;
    const std::size_t copy = i / pool.size();
    if (copy > 0) {
      if (enemyKind(placement.Kind)->Traits & EKT_FLIES) {
        placement.SlotDelayMs += static_cast<irr::u32>(copy) * 700;
      } else {
        placement.X = -18.f + 36.f * static_cast<irr::f32>(i % 10) / 9.f;
        placement.Z = -60.f + static_cast<irr::f32>((i / 10) % 24) * 10.f;
      }
    }
    enemies.push_back(placement);
  }
  return enemies;
}

//! One wave at once: the last level's boss when withBoss, and count of its other enemies.
std::shared_ptr<CGameRun> lastLevelWave(CGameEngine& engine, std::size_t count, bool withBoss,
                                        std::vector<SEnemySpec>& others) {
  SLevel level = lastLevel(engine);
  SWaveSpec wave;
  if (withBoss) {
    for (const SWaveSpec& w : level.Waves)
      for (const SEnemySpec& placement : w.Enemies)
        if (isBoss(placement) && wave.Enemies.empty())
          wave.Enemies.push_back(placement);
    if (wave.Enemies.empty())
      throw std::runtime_error("the last level has no boss");
    wave.Enemies.front().Life = 1000000;
  }
  others = levelEnemies(level, count);
  wave.Enemies.insert(wave.Enemies.end(), others.begin(), others.end());
  level.Waves = {wave};
  return std::make_shared<CGameRun>(std::vector<SLevel>{level}, SGameRunHooks());
}

template <class TState> TState* loaded(CGameEngine& engine, TState* state) {
  if (!state->load(engine.getSceneManager()->createNewSceneManager(false)))
    throw std::runtime_error("a level did not load");
  return state;
}

//! Triangles the last frame drew.
irr::u32 lastPrimitives = 0;

//! Where the next frame's picture goes, if anywhere.
std::string pictureTo;

//! The frame drawn so far, read from the back buffer (the front one reads black on llvmpipe), into pictureTo.
void keepPicture(irr::video::IVideoDriver* driver) {
  const irr::core::dimension2du size = driver->getScreenSize();
  std::vector<irr::u8> rows(static_cast<std::size_t>(size.Width) * size.Height * 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, static_cast<GLsizei>(size.Width), static_cast<GLsizei>(size.Height), GL_BGRA, GL_UNSIGNED_BYTE,
               rows.data());
  irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, size);
  irr::u8* pixels = static_cast<irr::u8*>(image->lock());
  const std::size_t pitch = static_cast<std::size_t>(size.Width) * 4;
  for (irr::u32 y = 0; y < size.Height; ++y)
    std::copy_n(&rows[(size.Height - 1 - y) * pitch], pitch, pixels + y * image->getPitch());
  image->unlock();
  if (!driver->writeImageToFile(image, pictureTo.c_str()))
    std::cerr << "could not write " << pictureTo << std::endl;
  image->drop();
  pictureTo.clear();
}

//! One frame of the level; what its update took.
Clock::duration frame(CGameEngine& engine, IPlayableState& level) {
  irr::video::IVideoDriver* driver = engine.getVideoDriver();
  // Both levels fly the engine's one craft: it goes where the frame is.
  level.getSceneManager()->getRootSceneNode()->addChild(engine.getWalkyrie()->getNode());
  engine.getDevice()->run();
  const Clock::time_point u0 = Clock::now();
  level.update(FrameMs);
  const Clock::duration update = Clock::now() - u0;
  driver->beginScene(false, false);
  driver->setRenderTarget(irr::video::ERT_FRAME_BUFFER, true, true, irr::video::SColor(0, 0, 0, 0));
  level.draw();
  if (!pictureTo.empty())
    keepPicture(driver);
  driver->endScene();
  lastPrimitives = driver->getPrimitiveCountDrawn();
  glFinish();
  return update;
}

//! With IVROMEL_BENCH_PICTURES naming a folder, the next frame of the level goes there as name.png.
void pictureNext(CGameEngine& engine, IPlayableState& level, const std::string& name) {
  const char* folder = std::getenv("IVROMEL_BENCH_PICTURES");
  if (!folder || !*folder)
    return;
  pictureTo = std::string(folder) + "/" + name + ".png";
  frame(engine, level);
}

std::size_t enemyBullets(const CLevelState& level) {
  std::size_t bullets = 0;
  for (const SProjectile& shot : level.getCombat().projectiles())
    bullets += shot.Kind == EPR_ENEMY_BULLET ? 1 : 0;
  return bullets;
}

//! Enemies on the field that are neither a boss nor a part of one.
std::size_t plainEnemies(const CCombat& combat) {
  std::size_t n = 0;
  for (const SEnemy& enemy : combat.enemies())
    n += (enemyKind(enemy.Kind)->Traits & (EKT_BOSS | EKT_PART)) == 0 ? 1 : 0;
  return n;
}

bool bossOnField(const CCombat& combat) {
  for (const SEnemy& enemy : combat.enemies())
    if (enemyKind(enemy.Kind)->Traits & EKT_BOSS)
      return true;
  return false;
}

//! Keeps the busy level busy: bullets and explosions back to their counts, enemies that burst,
//! flew off or fell sent again, the craft alive.
class CBusyKeeper {
public:
  explicit CBusyKeeper(CLevelState& level, std::size_t bullets = BulletsInFlight, std::size_t explosions = Explosions,
                       std::vector<SEnemySpec> enemies = {})
      : _level(level), _bullets(bullets), _explosionCount(explosions), _enemies(std::move(enemies)) {}

  void keep() {
    CCombat& combat = _level.getCombat();
    for (std::size_t n = plainEnemies(combat); !_enemies.empty() && n < _enemies.size(); ++n) {
      SEnemySpec again = _enemies[_nextEnemy++ % _enemies.size()];
      again.SlotDelayMs = 0;
      combat.spawn(again);
    }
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
  std::vector<SEnemySpec> _enemies;
  std::size_t _next = 0, _nextEnemy = 0;
  std::vector<SPK::SPK_ID> _explosions;
};

void BM_BossAgainstTestLevel(benchmark::State& state) {
  CGameEngine& engine = startedEngine();
  std::cout << "load average before: " << loadAverage() << std::endl;
  const double loadBefore = firstLoad();
  std::unique_ptr<CDummyPlayState> testLevel(loaded(engine, new CDummyPlayState()));
  std::vector<SEnemySpec> others;
  std::unique_ptr<CLevelState> busy(
      loaded(engine, new CLevelState(lastLevelWave(engine, EnemiesBesideBoss, true, others), 0)));
  CBusyKeeper keeper(*busy, BulletsInFlight, Explosions, others);
  for (int i = 0; i < 120; ++i) {
    keeper.keep();
    frame(engine, *busy);
    frame(engine, *testLevel);
  }

  std::vector<double> busyMs, testMs, updateMs, ticksMs, ratios;
  double enemies = 0.0, bullets = 0.0, bossFrames = 0.0, frames = 0.0, busyPrimitives = 0.0, testPrimitives = 0.0;
  for (auto _ : state)
    for (int r = 0; r < Rounds; ++r) {
      Clock::duration busyTime{}, testTime{}, updateTime{}, tickTime{};
      for (int f = 0; f < FramesPerRound; ++f) {
        keeper.keep();
        const irr::u32 ticksBefore = busy->getTicks();
        const Clock::time_point t0 = Clock::now();
        updateTime += frame(engine, *busy);
        const Clock::time_point t1 = Clock::now();
        busyPrimitives += lastPrimitives;
        frame(engine, *testLevel);
        const Clock::time_point t2 = Clock::now();
        testPrimitives += lastPrimitives;
        busyTime += t1 - t0;
        testTime += t2 - t1;
        enemies += static_cast<double>(plainEnemies(busy->getCombat()));
        bullets += static_cast<double>(enemyBullets(*busy));
        bossFrames += bossOnField(busy->getCombat()) ? 1.0 : 0.0;
        frames += 1.0;

        // The gameplay update alone: as many of the flow's ticks as the frame ran.
        keeper.keep();
        const irr::u32 ticks = busy->getTicks() - ticksBefore;
        CLevelFlow& flow = *busy->getFlow();
        const Clock::time_point u0 = Clock::now();
        for (irr::u32 t = 0; t < ticks; ++t)
          flow.tick(SPilotInput());
        tickTime += Clock::now() - u0;
      }
      busyMs.push_back(millisecondsOf(busyTime) / FramesPerRound);
      testMs.push_back(millisecondsOf(testTime) / FramesPerRound);
      updateMs.push_back(millisecondsOf(updateTime) / FramesPerRound);
      ticksMs.push_back(millisecondsOf(tickTime) / FramesPerRound);
      ratios.push_back(millisecondsOf(busyTime) / millisecondsOf(testTime));
    }
  std::cout << "load average after: " << loadAverage() << std::endl;
  state.counters["load_before"] = loadBefore;
  state.counters["load_after"] = firstLoad();
  state.counters["boss_ms"] = median(busyMs);
  state.counters["test_level_ms"] = median(testMs);
  state.counters["boss_ratio"] = median(ratios);
  state.counters["boss_goal"] = 1.5;
  state.counters["ticks_ms"] = median(ticksMs);
  state.counters["ticks_share"] = median(ticksMs) / median(busyMs);
  state.counters["ticks_goal"] = 0.05;
  state.counters["update_ms"] = median(updateMs);
  state.counters["update_share"] = median(updateMs) / median(busyMs);
  state.counters["enemies"] = enemies / frames;
  state.counters["bullets"] = bullets / frames;
  state.counters["boss_shown"] = bossFrames / frames;
  state.counters["boss_triangles"] = busyPrimitives / frames;
  state.counters["test_level_triangles"] = testPrimitives / frames;
  pictureNext(engine, *busy, "boss");
  busy->unload();
  testLevel->unload();
}
BENCHMARK(BM_BossAgainstTestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

//! One wave of n turrets of the last level's kind over a grid of the arena, out of range of the craft (they
//! never fire), so that only their count changes from one level to the next.
std::shared_ptr<CGameRun> turretField(CGameEngine& engine, std::size_t n) {
  SLevel level = lastLevel(engine);
  SEnemySpec turret;
  turret.Kind = enemyKindKeyed("turrets");
  for (const SWaveSpec& w : level.Waves)
    for (const SEnemySpec& placement : w.Enemies)
      if (placement.Kind == turret.Kind)
        turret = placement;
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

//! A wave of state.range(0) of the last level's enemies (its kinds cycled, no boss) and state.range(1) enemy
//! bullets in flight, framed in alternation (so that machine load falls on all alike) with its enemies in their
//! kind's batches, with its enemies as a node each, and the engine's test level, in rounds: medians over the
//! rounds of each one's frame (wall time and the main thread's processor time), of the ratios to the test
//! level, and of the wave's flow ticks alone.
void BM_WaveAgainstTestLevel(benchmark::State& state) {
  CGameEngine& engine = startedEngine();
  std::cout << "load average before: " << loadAverage() << std::endl;
  const double loadBefore = firstLoad();
  std::unique_ptr<CDummyPlayState> testLevel(loaded(engine, new CDummyPlayState()));
  const std::size_t enemies = static_cast<std::size_t>(state.range(0));
  const std::size_t bullets = static_cast<std::size_t>(state.range(1));
  std::vector<SEnemySpec> others;
  std::unique_ptr<CLevelState> batched(
      loaded(engine, new CLevelState(lastLevelWave(engine, enemies, false, others), 0)));
  std::unique_ptr<CLevelState> nodes(loaded(engine, new CLevelState(lastLevelWave(engine, enemies, false, others), 0)));
  nodes->getView()->setBatchedEnemies(false);
  CBusyKeeper keepBatched(*batched, bullets, 0, others), keepNodes(*nodes, bullets, 0, others);
  for (int i = 0; i < 120; ++i) {
    keepBatched.keep();
    frame(engine, *batched);
    keepNodes.keep();
    frame(engine, *nodes);
    frame(engine, *testLevel);
  }
  struct STimes {
    Clock::duration Wall{}, Cpu{};
  };
  const auto timed = [&engine](IPlayableState& level, STimes& times) {
    const Clock::time_point wall = Clock::now();
    const Clock::duration cpu = threadCpu();
    frame(engine, level);
    times.Cpu += threadCpu() - cpu;
    times.Wall += Clock::now() - wall;
  };
  std::vector<double> batchedMs, nodesMs, testMs, ratioBatched, ratioNodes, cpuBatched, cpuNodes, cpuTest, ticksMs;
  double shownEnemies = 0.0, shownBullets = 0.0, frames = 0.0, triangles = 0.0;
  // What the batched level drew at each level of detail.
  double nearEnemies = 0.0, farEnemies = 0.0, faintEnemies = 0.0, meshBullets = 0.0, discBullets = 0.0;
  const auto countDetails = [&](const CCombatView& view) {
    for (irr::u32 k = 0; k < enemyKindCount(); ++k) {
      nearEnemies += view.nearBatchOf(k)->getDrawn();
      farEnemies += view.farBatchOf(k)->getDrawn();
      faintEnemies += view.faintBatchOf(k)->getDrawn();
    }
    const CProjectileBatch* shots = view.batchOf(EPR_ENEMY_BULLET);
    meshBullets += shots->getDrawn() - shots->getDrawnFar();
    discBullets += shots->getDrawnFar();
  };
  for (auto _ : state)
    for (int r = 0; r < Rounds; ++r) {
      STimes batchedTime, nodesTime, testTime;
      Clock::duration tickTime{};
      for (int f = 0; f < FramesPerRound; ++f) {
        keepBatched.keep();
        const irr::u32 ticksBefore = batched->getTicks();
        timed(*batched, batchedTime);
        triangles += lastPrimitives;
        countDetails(*batched->getView());
        shownEnemies += static_cast<double>(batched->getEnemiesAlive());
        shownBullets += static_cast<double>(enemyBullets(*batched));
        frames += 1.0;
        keepNodes.keep();
        timed(*nodes, nodesTime);
        timed(*testLevel, testTime);
        keepBatched.keep();
        const irr::u32 ticks = batched->getTicks() - ticksBefore;
        CLevelFlow& flow = *batched->getFlow();
        const Clock::time_point t0 = Clock::now();
        for (irr::u32 t = 0; t < ticks; ++t)
          flow.tick(SPilotInput());
        tickTime += Clock::now() - t0;
      }
      batchedMs.push_back(millisecondsOf(batchedTime.Wall) / FramesPerRound);
      nodesMs.push_back(millisecondsOf(nodesTime.Wall) / FramesPerRound);
      testMs.push_back(millisecondsOf(testTime.Wall) / FramesPerRound);
      ratioBatched.push_back(millisecondsOf(batchedTime.Wall) / millisecondsOf(testTime.Wall));
      ratioNodes.push_back(millisecondsOf(nodesTime.Wall) / millisecondsOf(testTime.Wall));
      cpuBatched.push_back(millisecondsOf(batchedTime.Cpu) / FramesPerRound);
      cpuNodes.push_back(millisecondsOf(nodesTime.Cpu) / FramesPerRound);
      cpuTest.push_back(millisecondsOf(testTime.Cpu) / FramesPerRound);
      ticksMs.push_back(millisecondsOf(tickTime) / FramesPerRound);
    }
  std::cout << "load average after: " << loadAverage() << std::endl;
  state.counters["load_before"] = loadBefore;
  state.counters["load_after"] = firstLoad();
  state.counters["batched_ms"] = median(batchedMs);
  state.counters["nodes_ms"] = median(nodesMs);
  state.counters["test_level_ms"] = median(testMs);
  state.counters["wave_ratio"] = median(ratioBatched);
  state.counters["wave_goal"] = 3.0;
  state.counters["nodes_ratio"] = median(ratioNodes);
  state.counters["cpu_batched_ms"] = median(cpuBatched);
  state.counters["cpu_nodes_ms"] = median(cpuNodes);
  state.counters["cpu_test_level_ms"] = median(cpuTest);
  state.counters["ticks_ms"] = median(ticksMs);
  state.counters["ticks_share"] = median(ticksMs) / median(batchedMs);
  state.counters["enemies"] = shownEnemies / frames;
  state.counters["bullets"] = shownBullets / frames;
  state.counters["wave_triangles"] = triangles / frames;
  state.counters["drawn_near"] = nearEnemies / frames;
  state.counters["drawn_far"] = farEnemies / frames;
  state.counters["drawn_faint"] = faintEnemies / frames;
  state.counters["bullet_meshes"] = meshBullets / frames;
  state.counters["bullet_discs"] = discBullets / frames;
  keepBatched.keep();
  pictureNext(engine, *batched, "wave");
  batched->unload();
  nodes->unload();
  testLevel->unload();
}
BENCHMARK(BM_WaveAgainstTestLevel)->Args({300, 3000})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EnemyScaling(benchmark::State& state) { scaling(state, {10, 28, 100, 300}, false); }
BENCHMARK(BM_EnemyScaling)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_BulletScaling(benchmark::State& state) { scaling(state, {100, 300, 1000, 3000}, true); }
BENCHMARK(BM_BulletScaling)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
