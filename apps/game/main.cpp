#include "CGameEngine.h"
#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/Logger.h"
#include "GameStart.h"

#include <exception>

// Runs the game from the data folder: the main menu first, until "Quit" or the
// window is closed.
int main() {
  // The sink comes first: logging without one is a fault.
  cvn::Logger::addLogger(new cvn::CConsoleLogger());
  try {
    IGameState* first = startGame();
    return CGameEngine::getInstance().run(first) ? 0 : 1;
  } catch (const std::exception& e) {
    // Start-up failures ("Could not create device", ...) end the program.
    cvn::Logger::log(cvn::Error) << "Could not start the game: " << e.what();
    return 1;
  }
}
