/*
 * Prepares a working folder, plays one game in it from a seed and reports on two channels: the
 * journal, which records what was done to the game, and the status stream, which carries progress
 * and the outcome. runChild() first lets the attack flags damage files and write a level, then
 * creates the session and drives the frame loop itself with the game's timer stopped. The order
 * matters: the files and the XDG variables must be in place before the session is created.
 */
#include "ChildRun.h"

#include "CGameEngine.h"
#include "CMonkey.h"
#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/Logger.h"
#include "DataDamage.h"
#include "game/GameSession.h"
#include "LevelWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <IrrlichtDevice.h>
#include <unistd.h>

namespace monkey {

namespace {

//! Milliseconds of game time per frame: 60 frames a second.
const irr::u32 FrameTime = 16;
const std::uint32_t ReportEvery = 500;

// The second number of statm is the resident size in pages, so 25600 pages of 4096 bytes give
// 102400 KB. A file that cannot be opened or parsed gives 0 rather than an error.
unsigned long residentKilobytes() {
  unsigned long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lu %lu", &pages, &resident) != 2)
      resident = 0;
    std::fclose(statm);
  }
  return resident * static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) / 1024;
}

namespace fs = std::filesystem;

const char* const SettingsFileName = "monkey-config.xml";
const char* const ScoresFileName = "monkey-scores.xml";
const char* const UserScript = "monkey-home/config/ivromel/scripts/init_engine.lua";
const char* const LevelFileName = "levels/00_monkey.lua";

// A bare file name has an empty parent path; whatever create_directories says about that lands in
// error and is ignored, and the file goes into the current folder.
void writeText(const fs::path& file, const std::string& text) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  std::ofstream(file, std::ios::binary) << text;
}

//! Damages a few files of the folder the run works in, the user's own among them.
void damageData(CRandom& random, bool knownCases, const std::string& only, std::FILE* journal) {
  const fs::path here = fs::current_path();
  // Absolute paths, so they hold even if the current folder changes. The 1 replaces values
  // inherited from the user's environment.
  setenv("XDG_CONFIG_HOME", (here / "monkey-home/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (here / "monkey-home/data").c_str(), 1);
  // A settings file as the options screen writes one, with a few entries: the
  // game's writer needs the name tables that only the game's start fills.
  writeText(SettingsFileName,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ivromel>\n  <bindings>\n"
            "    <bind action=\"Shoot\" slot=\"0\" input=\"Key\" key=\"space\" />\n"
            "    <bind action=\"Left\" slot=\"0\" input=\"Key\" key=\"left\" />\n"
            "    <bind action=\"Right\" slot=\"1\" input=\"Key\" code=\"186\" />\n  </bindings>\n"
            "  <graphics driver=\"OpenGL\" mode=\"800 x 600 x 24\" />\n  <game craft=\"YF-21\" />\n</ivromel>\n");
  writeText(ScoresFileName,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scores>\n"
            "  <score name=\"Ace\" points=\"12000\" kills=\"40\" level=\"3\" date=\"2026-05-01\"/>\n"
            "  <score name=\"caf\xc3\xa9\" points=\"900\" kills=\"3\" level=\"1\" date=\"2026-04-30\"/>\n"
            "</scores>\n");
  writeText(UserScript, "-- the user's own start-up script\nfunction hello() return 'hello' end\nprint(hello())\n");
  // The three files above are there even in a run that damages nothing.
  if (!random.chance(85))
    return;
  // Listed after the user files are written, so those are candidates too; a level that this run
  // writes comes too late to be damaged.
  std::vector<std::string> files = damageCandidates(here, knownCases);
  if (!only.empty())
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&only](const std::string& file) { return file.find(only) == std::string::npos; }),
                files.end());
  const char* const userFiles[] = {SettingsFileName, ScoresFileName, UserScript};
  // One to three tries, not one to three damaged files: a draw that damageFile() turns down still
  // counts, and the same file may come up twice.
  for (std::uint32_t count = 1 + random.below(3); count > 0 && !files.empty(); --count) {
    // With a filter the choice falls on files alone, so a user file is then damaged only if its
    // path matches.
    const std::string file =
        random.chance(30) && only.empty() ? std::string(random.pick(userFiles)) : files[random.below(files.size())];
    const std::string done = damageFile(file, random.pick(Damages), random);
    if (done.empty())
      continue;
    std::fprintf(journal, "damage %s: %s\n", file.c_str(), done.c_str());
    std::fprintf(journal, "input %s\n", file.c_str());
    // Flushed at once so that the lines outlive a game that crashes later.
    std::fflush(journal);
  }
}

void writeLevel(CRandom& random, bool knownCases, std::FILE* journal) {
  const SLevelText level = randomLevel(random, knownCases);
  writeText(LevelFileName, level.Text);
  std::fprintf(journal, "level %s%s%s\n", level.Valid ? "valid" : "broken", level.Valid ? "" : ": ",
               level.Broken.c_str());
  std::fprintf(journal, "input %s\n", LevelFileName);
}

} // namespace

int runChild(const SChildOptions& options) {
  // fdopen fails when descriptor 3 is not open, as in a start by hand; the reports then go to
  // stderr.
  std::FILE* status = fdopen(3, "w");
  if (!status)
    status = stderr;
  // Line buffering hands each report over as soon as its line ends, even if the process dies right
  // after.
  std::setvbuf(status, nullptr, _IOLBF, 0);
  std::FILE* journal = std::fopen(options.Journal.c_str(), "w");
  if (!journal) {
    std::fprintf(status, "exception cannot write the journal %s\n", options.Journal.c_str());
    return 3;
  }
  std::fprintf(journal, "seed %llu frames %u\n", static_cast<unsigned long long>(options.Seed), options.Frames);
  if (options.Attacks != AttackInput || options.KnownCases)
    std::fprintf(journal, "attacks %s%s\n", attackNames(options.Attacks).c_str(),
                 options.KnownCases ? " with known cases" : "");
  cvn::Logger::addLogger(new cvn::CConsoleLogger());
  {
    // A generator apart from the player's: the number of draws spent on damage and levels cannot
    // shift the input that the same seed plays.
    CRandom random(streamSeed(options.Seed, 2));
    if (options.Attacks & AttackData)
      damageData(random, options.KnownCases, options.DamageOnly, journal);
    if (options.Attacks & AttackLevels)
      writeLevel(random, options.KnownCases, journal);
    std::fflush(journal);
  }

  std::uint32_t frame = 0;
  unsigned long events = 0;
  // Splits failures in two: only an exception thrown before this is set can count as a refusal to
  // start.
  bool started = false;
  try {
    // The game's own settings file, in the folder the run works in: the
    // options screen's Save must not touch the user's.
    SGameOptions game;
    game.SettingsFile = SettingsFileName;
    game.ScoresFile = ScoresFileName;
    CGameSession session(game);
    IGameState* first = session.firstState();
    CGameEngine& engine = CGameEngine::getInstance();
    irr::IrrlichtDevice* device = engine.getDevice();
    irr::ITimer* timer = device->getTimer();
    // The clock is stopped and then set by hand at the end of each frame, so 500 frames add 8000
    // ms however long they took to draw.
    timer->stop();
    irr::u32 now = timer->getTime();
    CMonkey player(device, options.Seed, journal, options.Attacks, options.KnownCases);

    engine.pushState(first);
    engine.processPending();
    started = true;
    std::fprintf(status, "start %lu\n", residentKilobytes());
    const char* why = "frames";
    const auto began = std::chrono::steady_clock::now();
    for (;;) {
      if (frame >= options.Frames)
        break;
      // Real time, unlike the game's, so a limit may end the same seed at a different frame. It is
      // looked at between frames and cannot interrupt one that hangs.
      if (options.Seconds && std::chrono::steady_clock::now() - began >= std::chrono::seconds(options.Seconds)) {
        why = "time";
        break;
      }
      if (!device->run()) {
        why = "closed";
        break;
      }
      if (!engine.isRunning()) {
        why = "quit";
        break;
      }
      events += player.play(frame);
      // The frame's input must reach the file before update() runs: if that crashes, the journal
      // still holds the events that led there.
      std::fflush(journal);
      engine.processPending();
      engine.update();
      engine.draw();
      ++frame;
      now += FrameTime;
      timer->setTime(now);
      // frame is already advanced here, so the first report comes after 500 drawn frames.
      if (frame % ReportEvery == 0)
        std::fprintf(status, "frame %u %lu %lu\n", frame, events, residentKilobytes());
    }
    std::fprintf(journal, "%u end: %s\n", frame, why);
    std::fclose(journal);
    std::fprintf(status, "end %u %lu %lu %s\n", frame, events, residentKilobytes(), why);
    // Frames, time, closed and quit all count as a normal end.
    return 0;
  } catch (const std::exception& e) {
    // Without AttackData a failed start is an ordinary exception with status 3.
    if (!started && (options.Attacks & AttackData)) {
      // The game refuses to start, as its main() would, on a file it cannot do without.
      std::fprintf(journal, "0 refused to start: %s\n", e.what());
      std::fclose(journal);
      std::fprintf(status, "refused %s\n", e.what());
      return 4;
    }
    // The game's own loop would end here too, with "Runtime error" and a failure.
    std::fprintf(journal, "%u exception: %s\n", frame, e.what());
    std::fclose(journal);
    std::fprintf(status, "exception %u %lu %s\n", frame, events, e.what());
    return 3;
  }
}

} // namespace monkey
