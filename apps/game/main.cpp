#include "CGameEngine.h"
#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "game/GameOptions.h"
#include "game/GameSession.h"

#include <exception>
#include <iostream>

// Runs the game from the data folder: the main menu first, until "Quit" or the
// window is closed. The settings come from the user's settings file.
int main(int argc, char** argv) {
  SGameOptions options;
  std::string error;
  if (!parseGameOptions(argc, argv, options, error)) {
    std::cerr << "ivromel-game: " << error << "\n" << GameUsage;
    return 2;
  }
  if (options.Help) {
    std::cout << GameUsage;
    return 0;
  }

  // The sink comes first: logging without one is a fault.
  cvn::Logger::addLogger(new cvn::CConsoleLogger());
  try {
    CGameSession session(options);
    return CGameEngine::getInstance().run(session.firstState()) ? 0 : 1;
  } catch (const std::exception& e) {
    // Start-up failures ("Could not create device", ...) end the program.
    cvn::Logger::log(cvn::Error) << "Could not start the game: " << e.what();
    return 1;
  }
}
