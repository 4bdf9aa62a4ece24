// Fleet collision: collideWith between two fleets of 200 batteries each with no
// colliding pair, so that every pair is tested, against a plain loop over flat
// arrays of the same positions and radii. Both run in alternation within each
// iteration, so that machine load falls on both alike; the ratio is the goal's
// measure (at most 1.2).
#include "CEnemyFleet.h"
#include "CGameEngine.h"
#include "corvane/logging/ILogger.h"
#include "corvane/logging/Logger.h"
#include "entities/CStaticBattery.h"
#include "InputNames.h"
#include "SEngineConfig.h"
#include "states/CDummyPlayState.h"

#include <benchmark/benchmark.h>
#include <SIrrCreationParameters.h>
#include <vector3d.h>

#include <chrono>
#include <vector>

namespace {

class CSilentLogger : public cvn::ILogger {
public:
  void write(const std::string&) override {}
  void beginRecord(const cvn::ELogLevel&) override {}
};

using Clock = std::chrono::steady_clock;

const int FleetSize = 200;

//! The engine on the null driver with the test level loaded outside the stack.
CDummyPlayState& level() {
  static CDummyPlayState* loaded = [] {
    cvn::Logger::addLogger(new CSilentLogger());
    fillKeyNames();
    fillInputTypeNames();
    CGameEngine& engine = CGameEngine::getInstance();
    irr::SIrrlichtCreationParameters parameters = engine.getCreationParameters();
    parameters.DriverType = irr::video::EDT_NULL;
    engine.setCreationParameters(parameters);
    engine.init(SEngineConfig());
    CDummyPlayState* state = new CDummyPlayState();
    state->load(engine.getSceneManager()->createNewSceneManager(false));
    return state;
  }();
  return *loaded;
}

//! A fleet of turrets on a 20 x 10 grid, 2 units apart, radius 0.5, from z0 on.
void fill(IFleet& fleet, irr::f32 z0) {
  for (int i = 0; i < FleetSize; ++i) {
    CStaticBattery* turret = fleet.addStaticBattery();
    turret->setPosition(irr::core::vector3df(2.f * (i % 20) - 19.f, 0.f, z0 + 2.f * (i / 20)));
    turret->init(0.5f, 1, 0, 0);
  }
}

struct SFlat {
  std::vector<irr::core::vector3df> Positions;
  std::vector<irr::f32> Radii;

  explicit SFlat(const IFleet& fleet) {
    for (IStaticBattery* battery : fleet.getBatteries()) {
      Positions.push_back(battery->getPosition());
      Radii.push_back(battery->getRadius());
    }
  }
};

//! The first colliding pair's indices, or false: the loop every fleet test is measured against.
bool flatCollide(const SFlat& own, const SFlat& other) {
  for (std::size_t a = 0; a < own.Positions.size(); ++a)
    for (std::size_t b = 0; b < other.Positions.size(); ++b) {
      const irr::f32 reach = own.Radii[a] + other.Radii[b];
      const irr::f32 dx = own.Positions[a].X - other.Positions[b].X;
      const irr::f32 dy = own.Positions[a].Y - other.Positions[b].Y;
      const irr::f32 dz = own.Positions[a].Z - other.Positions[b].Z;
      if (reach * reach > dx * dx + dy * dy + dz * dz)
        return true;
    }
  return false;
}

void BM_FleetCollision(benchmark::State& state) {
  CEnemyFleet own(&level()), other(&level());
  fill(own, 0.f);
  fill(other, 100.f);
  const SFlat ownFlat(own), otherFlat(other);
  if (own.collideWith(other) || flatCollide(ownFlat, otherFlat)) {
    state.SkipWithError("the fleets collide: not every pair would be tested");
    return;
  }

  Clock::duration fleetTime{}, flatTime{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    bool hit = own.collideWith(other);
    benchmark::DoNotOptimize(hit);
    const Clock::time_point t1 = Clock::now();
    hit = flatCollide(ownFlat, otherFlat);
    benchmark::DoNotOptimize(hit);
    const Clock::time_point t2 = Clock::now();
    fleetTime += t1 - t0;
    flatTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["fleet_us"] = std::chrono::duration<double, std::micro>(fleetTime).count() / n;
  state.counters["flat_us"] = std::chrono::duration<double, std::micro>(flatTime).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(fleetTime) / std::chrono::duration<double>(flatTime);
  own.getBatteries().clear();
  other.getBatteries().clear();
}
BENCHMARK(BM_FleetCollision)->Iterations(3000)->Repetitions(5)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
