#include "game/GameSession.h"

#include "CGameEngine.h"
#include "corvane/text/Locale.h"
#include "game/GameSound.h"
#include "game/GameStartup.h"
#include "game/SettingsFile.h"
#include "InputNames.h"
#include "script/CScriptConsole.h"
#include "script/ScriptBindings.h"
#include "script/StartupScripts.h"
#include "states/CMenuState.h"

IGameState* startGame(const SGameOptions& options) {
  cvn::useUtf8Locale();
  // The engine's default bindings are built from the key names.
  fillKeyNames();
  fillInputTypeNames();
  registerGameDriverNames();
  const SGameSettings settings = readSettings(options.SettingsFile);

  CGameEngine& engine = CGameEngine::getInstance();
  useSettings(engine, settings, options.SettingsFile);
  startEngine(engine, settings.Config);
  startGameSound(engine);
  registerScriptBindings(engine.getInterpreter());
  runStartupScripts(*engine.getScriptConsole());
  return new CMenuState;
}

void endGame() { stopGameSound(CGameEngine::getInstance()); }
