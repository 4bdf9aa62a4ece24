// The game's CPU at its frame cap, as a player runs it: the main menu, the
// busiest wave (the last level's wave with the most enemies, alone, from the
// first second; its shots do no damage so that the craft lives through the
// window) and the pause screen over it. Each case runs with the game's own choice of rasteriser
// threads and with every thread (LP_NUM_THREADS set to the core count, as
// llvmpipe does by itself), one after the other, round after round, so that
// load from elsewhere falls on both alike.
//
// Over a window of WINDOW seconds (after start-up) the process's CPU time (every
// thread) and its buffer swaps (counted by the preloaded swap_count library)
// give cores and frames a second; the figures are medians over the rounds.
// Arguments: [ROUNDS [WINDOW]], default 3 rounds of 30 s. With
// IVROMEL_BENCH_FIGURES naming a file, the medians are appended to it as
// "name value" lines for the summary of `make bench`.
#include "ProcessCpu.h"

#include "corvane/lua/CLuaVM.h"
#include "levels/LevelLoader.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string game = IVROMEL_BINARY_DIR "/bin/ivromel-game";
const std::string shim = IVROMEL_BINARY_DIR "/bench/libswap_count.so";

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

//! The last level with only its busiest wave (the one with the most enemies,
//! as the level loader reads it), from the start, every shot harmless: the
//! level's damage factor and every damage written out set to 0, so that the
//! craft lives through the window.
bool writeBusiestLevel(const fs::path& folder) {
  std::vector<fs::path> levels;
  for (const fs::directory_entry& entry : fs::directory_iterator(IVROMEL_SOURCE_DIR "/data/levels"))
    if (entry.path().extension() == ".lua")
      levels.push_back(entry.path());
  if (levels.empty())
    return false;
  std::sort(levels.begin(), levels.end());
  const fs::path last = levels.back();
  cvn::CLuaVM vm;
  SLevel level;
  std::string error;
  if (!loadLevel(vm, last.string(), level, error) || level.Waves.empty()) {
    std::cerr << error << "\n";
    return false;
  }
  size_t busiest = 0;
  for (size_t w = 0; w < level.Waves.size(); ++w)
    if (level.Waves[w].Enemies.size() > level.Waves[busiest].Enemies.size())
      busiest = w;

  // The waves are the lines of "  waves = {" up to its "  },", each one
  // starting at a line "    { start = ...", a comment line just above it
  // going with it.
  std::ifstream in(last);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  const auto opening = std::find(lines.begin(), lines.end(), "  waves = {");
  const auto closing = std::find(opening, lines.end(), "  },");
  if (opening == lines.end() || closing == lines.end())
    return false;
  std::vector<size_t> starts;
  for (auto it = opening + 1; it != closing; ++it)
    if (it->rfind("    { start =", 0) == 0) {
      size_t at = static_cast<size_t>(it - lines.begin());
      if (at > 0 && lines[at - 1].rfind("    --", 0) == 0)
        --at;
      starts.push_back(at);
    }
  if (starts.size() != level.Waves.size())
    return false;
  starts.push_back(static_cast<size_t>(closing - lines.begin()));
  std::cout << "busiest wave: " << last.filename().string() << ", wave " << busiest + 1 << " of " << level.Waves.size()
            << ", " << level.Waves[busiest].Enemies.size() << " enemies\n";

  const std::regex start("start = [0-9]+"), damage("damage = [0-9.]+");
  std::ofstream out(folder / "01_busiest.lua");
  auto write = [&out, &damage](const std::string& line) {
    out << std::regex_replace(line, damage, "damage = 0") << "\n";
  };
  std::for_each(lines.begin(), opening + 1, write);
  for (size_t at = starts[busiest]; at < starts[busiest + 1]; ++at)
    write(std::regex_replace(lines[at], start, "start = 0"));
  std::for_each(closing, lines.end(), write);
  return static_cast<bool>(out);
}

struct SWindow {
  double Cores = -1, Fps = -1;
};

enum class EScreen { Menu, Busiest, Paused };
const char* const ScreenNames[] = {"main menu", "busiest wave", "paused over it"};

SWindow measure(EScreen screen, bool everyThread, const fs::path& scratch, double window) {
  const fs::path counterFile = scratch / "swaps";
  {
    std::ofstream zero(counterFile, std::ios::binary);
    const unsigned long long nothing = 0;
    zero.write(reinterpret_cast<const char*>(&nothing), sizeof nothing);
  }
  const int fd = open(counterFile.c_str(), O_RDONLY);
  auto* swaps = static_cast<volatile unsigned long long*>(
      mmap(nullptr, sizeof(unsigned long long), PROT_READ, MAP_SHARED, fd, 0));
  close(fd);
  if (swaps == MAP_FAILED)
    return {};

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("LP_NUM_THREADS=", 0) != 0)
      env.push_back(*e);
  env.push_back("LD_PRELOAD=" + shim);
  env.push_back("IVROMEL_SWAP_COUNTER=" + counterFile.string());
  env.push_back("ALSOFT_DRIVERS=null");
  if (everyThread)
    env.push_back("LP_NUM_THREADS=" + std::to_string(std::thread::hardware_concurrency()));
  std::vector<std::string> args = {game,
                                   "--fps",
                                   "60",
                                   "--config",
                                   (scratch / "config.xml").string(),
                                   "--scores",
                                   (scratch / "scores.xml").string()};
  if (screen != EScreen::Menu)
    args.insert(args.end(), {"--levels", (scratch / "levels").string(), "--play"});
  std::vector<char*> argv, envp;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  SWindow result;
  if (started) {
    std::this_thread::sleep_for(std::chrono::seconds(4));
    if (screen == EScreen::Paused) {
      std::system("w=$(timeout 10 xdotool search --sync --name 'Ivromel rocks your soul' | head -n 1) && "
                  "[ -n \"$w\" ] && xdotool windowfocus --sync \"$w\" key --window \"$w\" Escape");
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const unsigned long long swaps0 = *swaps;
    const double cpu0 = cpuSeconds(pid);
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(window));
    const unsigned long long swaps1 = *swaps;
    const double cpu1 = cpuSeconds(pid);
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    const bool alive = waitpid(pid, nullptr, WNOHANG) == 0;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (alive && swaps1 > swaps0) {
      result.Cores = (cpu1 - cpu0) / elapsed;
      result.Fps = static_cast<double>(swaps1 - swaps0) / elapsed;
    }
  }
  munmap(const_cast<unsigned long long*>(swaps), sizeof(unsigned long long));
  return result;
}

std::string uptime() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

//! The benchmark's body; main turns what it throws into a failure.
int run(int argc, char** argv) {
  if (chdir(IVROMEL_BINARY_DIR "/data") != 0)
    return 1;
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const double window = argc > 2 ? std::atof(argv[2]) : 30.0;
  char folder[] = "/tmp/ivromel-cpu-XXXXXX";
  if (!mkdtemp(folder))
    return 1;
  const fs::path scratch = folder;
  fs::create_directory(scratch / "levels");
  if (!writeBusiestLevel(scratch / "levels")) {
    std::cerr << "could not make the busiest level\n";
    return 1;
  }
  const std::string loadBefore = uptime();
  std::cout << "load average before: " << loadBefore << "\n";
  std::map<std::pair<int, bool>, std::vector<double>> cores, fps;
  for (int r = 0; r < rounds; ++r)
    for (EScreen screen : {EScreen::Menu, EScreen::Busiest, EScreen::Paused})
      for (bool every : {false, true}) {
        const SWindow w = measure(screen, every, scratch, window);
        if (w.Fps < 0) {
          std::cerr << ScreenNames[static_cast<int>(screen)] << ": the game did not run\n";
          continue;
        }
        cores[{static_cast<int>(screen), every}].push_back(w.Cores);
        fps[{static_cast<int>(screen), every}].push_back(w.Fps);
      }
  std::cout << "load average after: " << uptime() << "\n";
  std::printf("%-16s %22s %22s %8s\n", "at 60 fps cap", "game's threads", "every thread", "ratio");
  for (int s = 0; s < 3; ++s) {
    const auto& mine = cores[{s, false}];
    const auto& all = cores[{s, true}];
    if (mine.empty() || all.empty())
      continue;
    std::printf("%-16s %8.2f cores %5.1f fps %8.2f cores %5.1f fps %8.2f\n", ScreenNames[s], median(mine),
                median(fps[{s, false}]), median(all), median(fps[{s, true}]), median(mine) / median(all));
  }
  if (const char* figures = std::getenv("IVROMEL_BENCH_FIGURES")) {
    std::ofstream out(figures, std::ios::app);
    const char* const keys[] = {"cpu_menu", "cpu_busiest", "cpu_paused"};
    for (int s = 0; s < 3; ++s)
      for (bool every : {false, true}) {
        const auto& values = cores[{s, every}];
        if (values.empty())
          continue;
        const std::string key = std::string(keys[s]) + (every ? "_every_thread" : "");
        out << key << "_cores " << median(values) << "\n" << key << "_fps " << median(fps[{s, every}]) << "\n";
      }
    out << "cpu_load_before " << loadBefore << "\ncpu_load_after " << uptime() << "\n";
  }
  fs::remove_all(scratch);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "bench_game_cpu: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "bench_game_cpu: an unknown exception\n";
  }
  return 1;
}
