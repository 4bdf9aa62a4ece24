// What sound costs a menu frame: the OpenAL driver (on OpenAL Soft's null
// output, which mixes in real time like a sound card) with the menu music
// streaming and 32 one-shots sounding at once, against the silent driver.
//
// The engine holds a switch that passes its calls to one driver or the other,
// and the menu frames alternate between the two, so that machine load falls on
// both alike. Besides the whole frames, the sound calls of the driver's frames
// are timed on their own (the main thread's cost), and the mixer thread's CPU
// time is read from /proc (a core of its own, not the frame's).
#include "audio/CNullDriver.h"
#include "audio/openal/COpenALDriver.h"
#include "audio/SoundNames.h"
#include "CGameEngine.h"
#include "corvane/logging/ILogger.h"
#include "corvane/logging/Logger.h"
#include "InputNames.h"
#include "SEngineConfig.h"
#include "states/CMenuState.h"

#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

class CSilentLogger : public cvn::ILogger {
public:
  void write(const std::string&) override {}
  void beginRecord(const cvn::ELogLevel&) override {}
};

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

//! Passes the engine's sound calls to the driver in use, timing them.
class CSoundSwitch : public audio::ISoundManager {
public:
  bool isReady() override { return Current->isReady(); }
  void update() override {
    const Clock::time_point t0 = Clock::now();
    Current->update();
    Spent += Clock::now() - t0;
  }
  void stopAll() override { Current->stopAll(); }
  void playEffect(const std::string& name) override { Current->playEffect(name); }
  void playMusic(const std::string& name) override { Current->playMusic(name); }

  audio::ISoundManager* Current = nullptr;
  Clock::duration Spent{};
};

//! CPU seconds used so far by the thread of that name, or -1.
double threadCpuSeconds(const std::string& name) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string threadName;
    std::getline(comm, threadName);
    if (threadName != name)
      continue;
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
      if (i == 14 || i == 15)
        ticks += std::stol(field);
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return -1.;
}

struct SSetup {
  CGameEngine* Engine;
  CSoundSwitch* Switch;
  audio::ISoundManager* Silent;
  audio::COpenALDriver* Driver;
};

SSetup& setup() {
  static SSetup s = [] {
    cvn::Logger::addLogger(new CSilentLogger());
    fillKeyNames();
    fillInputTypeNames();
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    SSetup made{};
    made.Engine = &CGameEngine::getInstance();
    made.Engine->init(SEngineConfig());
    made.Silent = audio::createNullDriver();
    made.Driver = audio::createOpenALDriver();
    if (!made.Driver)
      std::abort();
    for (const char* name : audio::sounds::Effects)
      made.Driver->preload(name);
    made.Switch = new CSoundSwitch();
    made.Switch->Current = made.Driver;
    made.Engine->useSoundManager(made.Switch);
    made.Engine->pushState(new CMenuState());
    made.Engine->processPending();
    return made;
  }();
  return s;
}

void menuFrame(CGameEngine& engine) {
  engine.getDevice()->run();
  engine.processPending();
  engine.update();
  engine.draw();
  glFinish();
}

//! Keeps 32 explosions sounding around the listener.
void keepThirtyTwoSounding(audio::COpenALDriver& driver) {
  for (size_t i = driver.busyVoices(); i < 32; ++i)
    driver.playEffect(audio::sounds::Explosion, irr::core::vector3df(static_cast<float>(i) - 16.f, 0.f, 30.f));
}

void BM_SoundShareOfAMenuFrame(benchmark::State& state) {
  SSetup& s = setup();
  keepThirtyTwoSounding(*s.Driver);
  for (int i = 0; i < 30; ++i) {
    s.Switch->Current = s.Silent;
    menuFrame(*s.Engine);
    s.Switch->Current = s.Driver;
    menuFrame(*s.Engine);
  }
  Clock::duration silentTime{}, soundTime{}, soundCalls{};
  size_t voices = 0;
  const double mixerStart = threadCpuSeconds("alsoft-mixer");
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    s.Switch->Current = s.Silent;
    const Clock::time_point t0 = Clock::now();
    menuFrame(*s.Engine);
    const Clock::time_point t1 = Clock::now();
    s.Switch->Current = s.Driver;
    s.Switch->Spent = {};
    const Clock::time_point t2 = Clock::now();
    keepThirtyTwoSounding(*s.Driver);
    const Clock::time_point t3 = Clock::now();
    menuFrame(*s.Engine);
    const Clock::time_point t4 = Clock::now();
    silentTime += t1 - t0;
    soundTime += t4 - t2;
    soundCalls += (t3 - t2) + s.Switch->Spent;
    voices += s.Driver->busyVoices();
  }
  const double wall = secondsOf(Clock::now() - start);
  const double mixer = threadCpuSeconds("alsoft-mixer") - mixerStart;
  const double n = static_cast<double>(state.iterations());
  state.counters["silent_frame_ms"] = secondsOf(silentTime) * 1000.0 / n;
  state.counters["sound_frame_ms"] = secondsOf(soundTime) * 1000.0 / n;
  state.counters["sound_calls_us"] = secondsOf(soundCalls) * 1e6 / n;
  state.counters["calls_share_pct"] = 100.0 * secondsOf(soundCalls) / secondsOf(silentTime);
  state.counters["frame_diff_pct"] = 100.0 * (secondsOf(soundTime) - secondsOf(silentTime)) / secondsOf(silentTime);
  state.counters["voices"] = static_cast<double>(voices) / n;
  state.counters["mixer_core_pct"] = mixerStart >= 0. ? 100.0 * mixer / wall : -1.;
}
BENCHMARK(BM_SoundShareOfAMenuFrame)->Iterations(1500)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
