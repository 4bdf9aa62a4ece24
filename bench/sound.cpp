// What sound costs a menu frame: the OpenAL driver (on OpenAL Soft's null
// output, which mixes in real time like a sound card) with the menu music
// streaming and 32 one-shots sounding at once, against the silent driver.
//
// The engine holds a switch that passes its calls to one driver or the other,
// and the menu frames alternate between the two, so that machine load falls on
// both alike. Besides the whole frames, the sound calls of the driver's frames
// are timed on their own (the main thread's cost), and the mixer thread's CPU
// time is read from /proc: it runs on a core of its own, not in the frame.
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
#include <IrrlichtDevice.h>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector3d.h>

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

std::set<std::string> threadIds() {
  std::set<std::string> ids;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ids.insert(task.path().filename().string());
  return ids;
}

//! CPU seconds used so far by these threads of the process.
double threadsCpuSeconds(const std::set<std::string>& ids) {
  long ticks = 0;
  for (const std::string& id : ids) {
    std::ifstream stat("/proc/self/task/" + id + "/stat");
    std::string line;
    std::getline(stat, line);
    if (line.empty())
      continue;
    // After the name in parentheses: state is field 3, user and system time fields 14 and 15.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 15 && fields >> field; ++i)
      if (i == 14 || i == 15)
        ticks += std::stol(field);
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct SSetup {
  CGameEngine* Engine;
  CSoundSwitch* Switch;
  audio::ISoundManager* Silent;
  audio::COpenALDriver* Driver;
  //! The threads the audio device started (its mixer).
  std::set<std::string> AudioThreads;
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
    const std::set<std::string> before = threadIds();
    made.Driver = audio::createOpenALDriver();
    if (!made.Driver)
      std::abort();
    for (const std::string& id : threadIds())
      if (!before.count(id))
        made.AudioThreads.insert(id);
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
  const double mixerStart = threadsCpuSeconds(s.AudioThreads);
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
  const double mixer = threadsCpuSeconds(s.AudioThreads) - mixerStart;
  const double n = static_cast<double>(state.iterations());
  state.counters["silent_frame_ms"] = secondsOf(silentTime) * 1000.0 / n;
  state.counters["sound_frame_ms"] = secondsOf(soundTime) * 1000.0 / n;
  state.counters["sound_calls_us"] = secondsOf(soundCalls) * 1e6 / n;
  state.counters["calls_share_pct"] = 100.0 * secondsOf(soundCalls) / secondsOf(silentTime);
  state.counters["frame_diff_pct"] = 100.0 * (secondsOf(soundTime) - secondsOf(silentTime)) / secondsOf(silentTime);
  state.counters["voices"] = static_cast<double>(voices) / n;
  state.counters["mixer_core_pct"] = 100.0 * mixer / wall;
}
BENCHMARK(BM_SoundShareOfAMenuFrame)->Iterations(1500)->Repetitions(3)->Unit(benchmark::kMillisecond);

//! The driver's own calls per frame (two updates), split by what sounds:
//! range(0) one-shots, range(1) whether the music streams.
void BM_DriverFrameCalls(benchmark::State& state) {
  audio::COpenALDriver& driver = *setup().Driver;
  driver.stopAll();
  const size_t voices = static_cast<size_t>(state.range(0));
  if (state.range(1))
    driver.playMusic(audio::sounds::MenuMusic);
  for (auto _ : state) {
    for (size_t i = driver.busyVoices(); i < voices; ++i)
      driver.playEffect(audio::sounds::Explosion, irr::core::vector3df(static_cast<float>(i), 0.f, 30.f));
    driver.update();
    driver.update();
    // A frame of the menu lasts a few milliseconds: let the mixer play them.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    state.ResumeTiming();
  }
  driver.stopAll();
}
BENCHMARK(BM_DriverFrameCalls)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({32, 0})
    ->Args({32, 1})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The audio device closes before the process ends.
  delete setup().Driver;
  return 0;
}
