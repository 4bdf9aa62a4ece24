// Turret yard: the engine's main menu, whose "Play" starts a level of this game.
//   turret-yard [data folder]   (default: the engine's data folder it was built with)
#include "CGameEngine.h"
#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "CTurretYard.h"
#include "StartGame.h"
#include "states/CMenuState.h"

#include <exception>

int main(int argc, char** argv) {
  // The log's sink first: the start-up logs.
  cvn::Logger::addLogger(new cvn::CConsoleLogger());
  try {
    ivromel::SGameStart start;
    start.Caption = L"Turret yard";
    start.DataFolder = argc > 1 ? argv[1] : TURRET_YARD_DATA_DIR;
    CGameEngine& engine = ivromel::startGame(start);
    // Every main menu, the one "Abort game" brings back too, starts the yard.
    SMenuHooks hooks;
    hooks.Play = [] { return new CTurretYard(TURRET_YARD_LEVEL); };
    CMenuState::setHooks(hooks);
    return engine.run(new CMenuState) ? 0 : 1;
  } catch (const std::exception& e) {
    cvn::Logger::log(cvn::Error) << "Could not start the game: " << e.what();
    return 1;
  }
}
