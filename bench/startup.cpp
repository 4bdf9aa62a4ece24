// Start-up and idle costs of the programs (needs an X display), each run as a
// user runs it, from the data folder, its output thrown away.
//
// BM_StartUp: the built-in suite ("ivromel") and the game up to its first
// drawn menu frame ("ivromel-game --frames 1 --fps 0": start-up, the menu
// loaded, one frame, and the way out), against bare_device, a program that
// opens the same OpenGL device, draws one frame and closes. The game runs three
// ways: with no audio device (OpenAL given no output it can open), with a sound
// device (OpenAL's null output), and with a sound device and Mesa's shader
// cache off (every shader compiled anew). All run in turn, round after round,
// so that load from elsewhere falls on all alike; the figures are the median
// wall times and their ratios to the bare program's (run as it is, its cache on).
// With IVROMEL_BENCH_BASELINE_GAME naming another build of the game (main's,
// say), it runs the three ways too in every round, beside this one, from the
// same data folder: the baseline_* figures, for a before-and-after taken side
// by side. The load average before and after is given with the figures.
//
// BM_GameCpu: the game at its default cap of 60 frames a second and with no
// cap (--fps 0), on its main menu, and in the level (Play clicked on the menu
// through xdotool, as a player clicks): after two seconds for start-up (and two
// more in the level), the process's CPU time (every thread: the rasteriser's
// too) over the next seconds, in cores.
#include "ProcessCpu.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const int ROUNDS = 15;

//! Starts a program with its output going nowhere, the variables of settings
//! (NAME=VALUE) replacing the environment's; -1 when it cannot be started.
pid_t start(const std::vector<std::string>& arguments, const std::vector<std::string>& settings = {}) {
  std::vector<std::string> variables;
  for (char** e = environ; *e; ++e) {
    const std::string variable = *e;
    const bool replaced = std::any_of(settings.begin(), settings.end(), [&variable](const std::string& s) {
      return variable.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0;
    });
    if (!replaced)
      variables.push_back(variable);
  }
  variables.insert(variables.end(), settings.begin(), settings.end());
  std::vector<char*> envp;
  for (std::string& v : variables)
    envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

//! Runs a program to its end; its wall time in milliseconds, or -1 when it could not run.
double wallMs(const std::vector<std::string>& arguments, const std::vector<std::string>& settings = {}) {
  const Clock::time_point begin = Clock::now();
  const pid_t pid = start(arguments, settings);
  if (pid < 0)
    return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

//! The machine's load average over the last minute.
double loadAverage() {
  std::ifstream file("/proc/loadavg");
  double load = -1;
  file >> load;
  return load;
}

const std::string bin = IVROMEL_BINARY_DIR "/bin/";
const std::string bare = IVROMEL_BINARY_DIR "/bench/bare_device";

void BM_StartUp(benchmark::State& state) {
  const std::vector<std::string> game = {bin + "ivromel-game", "--frames", "1", "--fps", "0"};
  // No output OpenAL can open (no such back end), its null output, and that without Mesa's shader cache.
  const std::vector<std::string> noDevice = {"ALSOFT_DRIVERS=none"};
  const std::vector<std::string> nullDevice = {"ALSOFT_DRIVERS=null"};
  const std::vector<std::string> coldCache = {"ALSOFT_DRIVERS=null", "MESA_SHADER_CACHE_DISABLE=true"};
  const char* baselineGame = std::getenv("IVROMEL_BENCH_BASELINE_GAME");
  std::vector<std::string> baseline = game;
  if (baselineGame)
    baseline[0] = baselineGame;
  std::vector<double> bareMs, suiteMs, gameMs, soundMs, coldMs, baseGameMs, baseSoundMs, baseColdMs;
  state.counters["load_before"] = loadAverage();
  for (auto _ : state) {
    for (int r = 0; r < ROUNDS; ++r) {
      bareMs.push_back(wallMs({bare}));
      suiteMs.push_back(wallMs({bin + "ivromel"}));
      gameMs.push_back(wallMs(game, noDevice));
      soundMs.push_back(wallMs(game, nullDevice));
      coldMs.push_back(wallMs(game, coldCache));
      if (baselineGame) {
        baseGameMs.push_back(wallMs(baseline, noDevice));
        baseSoundMs.push_back(wallMs(baseline, nullDevice));
        baseColdMs.push_back(wallMs(baseline, coldCache));
      }
    }
  }
  state.counters["load_after"] = loadAverage();
  for (const std::vector<double>* times : {&bareMs, &suiteMs, &gameMs, &soundMs, &coldMs})
    if (median(*times) < 0) {
      state.SkipWithError("a program could not be started");
      return;
    }
  const double yardstick = median(bareMs);
  state.counters["bare_ms"] = yardstick;
  state.counters["suite_ms"] = median(suiteMs);
  state.counters["game_ms"] = median(gameMs);
  state.counters["sound_ms"] = median(soundMs);
  state.counters["cold_ms"] = median(coldMs);
  state.counters["suite_ratio"] = median(suiteMs) / yardstick;
  state.counters["game_ratio"] = median(gameMs) / yardstick;
  state.counters["sound_ratio"] = median(soundMs) / yardstick;
  state.counters["cold_cache_ratio"] = median(coldMs) / yardstick;
  if (baselineGame && median(baseGameMs) > 0 && median(baseSoundMs) > 0 && median(baseColdMs) > 0) {
    state.counters["baseline_game_ratio"] = median(baseGameMs) / yardstick;
    state.counters["baseline_sound_ratio"] = median(baseSoundMs) / yardstick;
    state.counters["baseline_cold_cache_ratio"] = median(baseColdMs) / yardstick;
  }
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

//! Clicks the main menu's Play button of the game's window (its tab starts at (80, 240), Play is its first button).
bool clickPlay() {
  return std::system("w=$(timeout 10 xdotool search --sync --name 'Ivromel rocks your soul' | head -n 1) && "
                     "[ -n \"$w\" ] && xdotool mousemove --window \"$w\" 170 256 click 1") == 0;
}

//! range(0): the frame cap given to the game (0: none); range(1): seconds measured; range(2): 1 in the level.
void BM_GameCpu(benchmark::State& state) {
  const std::string cap = std::to_string(state.range(0));
  const double seconds = static_cast<double>(state.range(1));
  const bool level = state.range(2) != 0;
  for (auto _ : state) {
    // A settings file of its own: the player's may ask for vsync.
    char folder[] = "/tmp/ivromel-bench-XXXXXX";
    if (!mkdtemp(folder)) {
      state.SkipWithError("no temporary folder");
      return;
    }
    const pid_t pid = start({bin + "ivromel-game", "--fps", cap, "--config", std::string(folder) + "/config.xml"});
    if (pid < 0) {
      state.SkipWithError("the game could not be started");
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    if (level) {
      if (!clickPlay()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        state.SkipWithError("could not click Play (xdotool)");
        return;
      }
      std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    const double before = cpuSeconds(pid);
    const Clock::time_point from = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double used = cpuSeconds(pid) - before;
    const double elapsed = std::chrono::duration<double>(Clock::now() - from).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::remove((std::string(folder) + "/config.xml").c_str());
    rmdir(folder);
    state.counters["cores"] = used / elapsed;
  }
  state.SetLabel(std::string(level ? "level" : "main menu") + ", " +
                 (state.range(0) ? cap + " frames a second at most" : "no cap"));
}
BENCHMARK(BM_GameCpu)
    ->Args({60, 20, 0})
    ->Args({0, 5, 0})
    ->Args({60, 20, 1})
    ->Args({0, 5, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
