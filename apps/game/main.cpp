#include "CGameEngine.h"
#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/Logger.h"
#include "game/GameFrontEnd.h"
#include "game/GameOptions.h"
#include "game/GameRun.h"
#include "game/GameSound.h"
#include "game/GameStartup.h"
#include "game/SettingsFile.h"
#include "game/SettingsKeeper.h"
#include "InputNames.h"
#include "script/CScriptConsole.h"
#include "script/ScriptBindings.h"
#include "script/StartupScripts.h"
#include "states/CMenuState.h"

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
  fillKeyNames();
  fillInputTypeNames();
  registerGameDriverNames();
  const SGameSettings settings = readSettings(options.SettingsFile);

  try {
    CGameEngine& engine = CGameEngine::getInstance();
    const std::shared_ptr<CSettingsKeeper> keeper = useSettings(engine, settings, options.SettingsFile);
    startEngine(engine, settings.Config);
    startGameSound(engine);
    registerScriptBindings(engine.getInterpreter());
    runStartupScripts(*engine.getScriptConsole());
    if (!options.LevelFolder.empty())
      setLevelFolder(options.LevelFolder.string());
    // "Play" starts the game's first level, which ends on the front end's screens.
    CGameFrontEnd frontEnd(engine, *keeper, options.ScoresFile,
                           [](const SGameRunHooks& hooks) { return createFirstLevel(hooks); });
    frontEnd.installMenuHooks();
    IGameState* first = options.Play ? frontEnd.startGame() : nullptr;
    const bool ended = engine.run(first ? first : new CMenuState);
    stopGameSound(engine);
    return ended ? 0 : 1;
  } catch (const std::exception& e) {
    // Start-up failures ("Could not create device", ...) end the program.
    cvn::Logger::log(cvn::Error) << "Could not start the game: " << e.what();
    return 1;
  }
}
