#include "ChildRun.h"

#include "CGameEngine.h"
#include "CMonkey.h"
#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/Logger.h"
#include "game/GameSession.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <IrrlichtDevice.h>
#include <unistd.h>

namespace monkey {

namespace {

//! Milliseconds of game time per frame: 60 frames a second.
const irr::u32 FrameTime = 16;
const std::uint32_t ReportEvery = 500;

unsigned long residentKilobytes() {
  unsigned long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lu %lu", &pages, &resident) != 2)
      resident = 0;
    std::fclose(statm);
  }
  return resident * static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) / 1024;
}

} // namespace

int runChild(const SChildOptions& options) {
  std::FILE* status = fdopen(3, "w");
  if (!status)
    status = stderr;
  std::setvbuf(status, nullptr, _IOLBF, 0);
  std::FILE* journal = std::fopen(options.Journal.c_str(), "w");
  if (!journal) {
    std::fprintf(status, "exception cannot write the journal %s\n", options.Journal.c_str());
    return 3;
  }
  std::fprintf(journal, "seed %llu frames %u\n", static_cast<unsigned long long>(options.Seed), options.Frames);

  cvn::Logger::addLogger(new cvn::CConsoleLogger());
  std::uint32_t frame = 0;
  unsigned long events = 0;
  try {
    // The game's own settings file, in the folder the run works in: the
    // options screen's Save must not touch the user's.
    SGameOptions game;
    game.SettingsFile = "monkey-config.xml";
    game.ScoresFile = "monkey-scores.xml";
    CGameSession session(game);
    IGameState* first = session.firstState();
    CGameEngine& engine = CGameEngine::getInstance();
    irr::IrrlichtDevice* device = engine.getDevice();
    irr::ITimer* timer = device->getTimer();
    timer->stop();
    irr::u32 now = timer->getTime();
    CMonkey player(device, options.Seed, journal);

    engine.pushState(first);
    engine.processPending();
    std::fprintf(status, "start %lu\n", residentKilobytes());
    const char* why = "frames";
    const auto began = std::chrono::steady_clock::now();
    for (;;) {
      if (frame >= options.Frames)
        break;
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
      std::fflush(journal);
      engine.processPending();
      engine.update();
      engine.draw();
      ++frame;
      now += FrameTime;
      timer->setTime(now);
      if (frame % ReportEvery == 0)
        std::fprintf(status, "frame %u %lu %lu\n", frame, events, residentKilobytes());
    }
    std::fprintf(journal, "%u end: %s\n", frame, why);
    std::fclose(journal);
    std::fprintf(status, "end %u %lu %lu %s\n", frame, events, residentKilobytes(), why);
    return 0;
  } catch (const std::exception& e) {
    // The game's own loop would end here too, with "Runtime error" and a failure.
    std::fprintf(journal, "%u exception: %s\n", frame, e.what());
    std::fclose(journal);
    std::fprintf(status, "exception %u %lu %s\n", frame, events, e.what());
    return 3;
  }
}

} // namespace monkey
