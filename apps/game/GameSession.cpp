/*
 * Starts the game's parts in a fixed order and stops the sound at the end. Settings reach the
 * engine before it starts, since the device is opened from them; sound, script bindings and menu
 * hooks follow because they work on the started engine.
 */
#include "game/GameSession.h"

#include "CGameEngine.h"
#include "corvane/text/Locale.h"
#include "game/GameFrontEnd.h"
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

namespace {

// What the menu's "Play" starts; the level ends on the screens of hooks.
IGameState* firstLevel(const SGameRunHooks& hooks) {
  static_cast<void>(hooks);
  return new CDummyPlayState;
}

} // namespace

CGameSession::CGameSession(const SGameOptions& options) {
  cvn::useUtf8Locale();
  // The engine's default bindings are built from the key names.
  fillKeyNames();
  fillInputTypeNames();
  registerGameDriverNames();
  const SGameSettings settings = readSettings(options.SettingsFile);

  CGameEngine& engine = CGameEngine::getInstance();
  _settings = useSettings(engine, settings, options.SettingsFile);
  bool vsyncOn = false;
  startEngine(engine, settings.Config, &vsyncOn);
  // The vsync result comes from startEngine, so the limit can be set only after it.
  engine.setFrameRateLimit(frameRateLimit(options, vsyncOn, settings.User.FrameRate));
  engine.stopAfterFrames(options.Frames);
  startGameSound(engine);
  registerScriptBindings(engine.getInterpreter());
  runStartupScripts(*engine.getScriptConsole());
  // The front end keeps a reference to the settings keeper; _settings is declared first, so it is
  // released after the front end is gone.
  _frontEnd.reset(new CGameFrontEnd(engine, *_settings, options.ScoresFile, firstLevel));
  _frontEnd->installMenuHooks();
}

CGameSession::~CGameSession() { stopGameSound(CGameEngine::getInstance()); }

IGameState* CGameSession::firstState() const { return new CMenuState; }
