// ivromel-monkey: plays the game with seeded random input, as a user would
// with a keyboard and a mouse, and reports what goes wrong.
//   ivromel-monkey [--frames N] [--seconds S] [--seed S] [--findings DIR]
//                  [--attacks LIST] [--known-cases]
//       runs the game from the data folder (the working directory) until N
//       frames are played (default 100000) or S seconds have passed,
//       restarting it whenever it ends
//   ivromel-monkey --child --seed S --frames N [--seconds S] --journal FILE
//                  [--attacks LIST] [--known-cases]
//       one run of the game, as the supervisor starts it (and to replay one,
//       from a fresh copy of the data folder)
// LIST: input, data, resize, console, levels or all, separated by commas;
// by default $MONKEY_ATTACKS, or input alone. --known-cases adds what is
// known to stop the game today (damaged HUD sprites and sounds, Lua and
// level files that never end). --damage-only TEXT damages only the files
// whose path holds TEXT ("models/", "config").
#include "Attacks.h"
#include "ChildRun.h"
#include "Supervisor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

bool number(const char* text, unsigned long long& value) {
  if (!text || !*text)
    return false;
  char* end = nullptr;
  value = std::strtoull(text, &end, 10);
  return *end == 0;
}

int usage() {
  std::fprintf(stderr, "usage: ivromel-monkey [--frames N] [--seconds S] [--seed S] [--findings DIR]\n"
                       "                      [--attacks input,data,resize,console,levels|all] [--known-cases]\n"
                       "                      [--damage-only TEXT]\n"
                       "       ivromel-monkey --child --seed S --frames N --journal FILE [--attacks LIST]\n"
                       "                      [--known-cases]\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  bool child = false;
  monkey::SSupervisorOptions supervisor;
  supervisor.Seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  monkey::SChildOptions run;
  if (const char* attacks = std::getenv("MONKEY_ATTACKS"); attacks && *attacks) {
    if (!monkey::parseAttacks(attacks, supervisor.Attacks))
      return usage();
    run.Attacks = supervisor.Attacks;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    unsigned long long n = 0;
    if (option == "--child") {
      child = true;
      continue;
    }
    if (option == "--known-cases") {
      supervisor.KnownCases = run.KnownCases = true;
      continue;
    }
    if (option == "--journal" && value) {
      run.Journal = value;
    } else if (option == "--attacks" && value && monkey::parseAttacks(value, supervisor.Attacks)) {
      run.Attacks = supervisor.Attacks;
    } else if (option == "--damage-only" && value) {
      supervisor.DamageOnly = run.DamageOnly = value;
    } else if (option == "--findings" && value) {
      supervisor.Findings = value;
    } else if (option == "--seed" && number(value, n)) {
      supervisor.Seed = run.Seed = n;
    } else if (option == "--frames" && number(value, n) && n > 0 && n < 4000000000ull) {
      supervisor.Frames = run.Frames = static_cast<std::uint32_t>(n);
    } else if (option == "--seconds" && number(value, n)) {
      supervisor.Seconds = run.Seconds = static_cast<unsigned>(n);
    } else {
      return usage();
    }
    ++i;
  }
  if (child)
    return run.Journal.empty() || run.Frames == 0 ? usage() : monkey::runChild(run);

  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0)
    return 2;
  self[length] = 0;
  return monkey::supervise(supervisor, self);
}
