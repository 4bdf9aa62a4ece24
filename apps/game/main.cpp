#include "CGameEngine.h"
#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/Logger.h"
#include "InputNames.h"
#include "SEngineConfig.h"
#include "SGameOptions.h"
#include "states/CMenuState.h"

#include <cstdio>
#include <exception>
#include <string>

// Runs the game from the data folder: the main menu first, until "Quit" or the
// window is closed.
int main(int argc, char** argv) {
  SGameOptions options;
  std::string error;
  if (!parseGameOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "ivromel-game: %s\n%s", error.c_str(), GameUsage);
    return 2;
  }
  if (options.Help) {
    std::fputs(GameUsage, stdout);
    return 0;
  }

  // The sink comes first: logging without one is a fault.
  cvn::Logger::addLogger(new cvn::CConsoleLogger());
  fillKeyNames();
  fillInputTypeNames();

  try {
    CGameEngine& engine = CGameEngine::getInstance();
    engine.init(SEngineConfig());
    engine.setFrameRateLimit(options.FrameRate);
    engine.stopAfterFrames(options.Frames);
    return engine.run(new CMenuState) ? 0 : 1;
  } catch (const std::exception& e) {
    // Start-up failures ("Could not create device", ...) end the program.
    cvn::Logger::log(cvn::Error) << "Could not start the game: " << e.what();
    return 1;
  }
}
