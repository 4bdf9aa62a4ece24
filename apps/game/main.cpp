#include "CGameEngine.h"
#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/Logger.h"
#include "game/GameFrontEnd.h"
#include "game/GameOptions.h"
#include "game/GameSound.h"
#include "game/GameStartup.h"
#include "game/SettingsFile.h"
#include "game/SettingsKeeper.h"
#include "InputNames.h"
#include "script/CScriptConsole.h"
#include "script/ScriptBindings.h"
#include "script/StartupScripts.h"
#include "states/CDummyPlayState.h"
#include "states/CMenuState.h"

#include <exception>
#include <iostream>

namespace {

// What the menu's "Play" starts; the level ends on the screens of hooks.
IGameState* firstLevel(const SGameRunHooks& hooks) {
  static_cast<void>(hooks);
  return new CDummyPlayState;
}

} // namespace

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
    bool vsyncOn = false;
    startEngine(engine, settings.Config, &vsyncOn);
    engine.setFrameRateLimit(frameRateLimit(options, vsyncOn, settings.User.FrameRate));
    engine.stopAfterFrames(options.Frames);
    startGameSound(engine);
    registerScriptBindings(engine.getInterpreter());
    runStartupScripts(*engine.getScriptConsole());
    CGameFrontEnd frontEnd(engine, *keeper, options.ScoresFile, firstLevel);
    frontEnd.installMenuHooks();
    const bool ended = engine.run(new CMenuState);
    stopGameSound(engine);
    return ended ? 0 : 1;
  } catch (const std::exception& e) {
    // Start-up failures ("Could not create device", ...) end the program.
    cvn::Logger::log(cvn::Error) << "Could not start the game: " << e.what();
    return 1;
  }
}
