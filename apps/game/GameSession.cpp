#include "game/GameSession.h"

#include "audio/openal/COpenALDriver.h"
#include "CGameEngine.h"
#include "game/GameEvents.h"
#include "game/GameFrontEnd.h"
#include "game/GameRun.h"
#include "game/GameSound.h"
#include "game/GameStartup.h"
#include "game/input/CMenuNavigator.h"
#include "game/RasterThreads.h"
#include "game/screens/CGameOptionsState.h"
#include "game/screens/PauseKey.h"
#include "game/SettingsFile.h"
#include "game/SettingsKeeper.h"
#include "StartGame.h"
#include "states/CMenuState.h"

#include <IrrlichtDevice.h>

#include <ctime>

CGameSession::CGameSession(const SGameOptions& options) : _playAtOnce(options.Play) {
  // The engine's default bindings are built from the key names.
  ivromel::prepareProcess();
  registerGameDriverNames();
  const SSettingsReading reading = loadSettings(options.SettingsFile, std::time(nullptr));
  const SGameSettings& settings = reading.Settings;

  CGameEngine& engine = CGameEngine::getInstance();
  _settings = useSettings(engine, settings, options.SettingsFile);
  // Before the OpenGL context is made, which is when the rasteriser reads it.
  chooseRasterThreads(engine.getCreationParameters().WindowSize,
                      frameRateLimit(options, settings.User.Vsync, settings.User.FrameRate), settings.User.Vsync);
  // The audio device opens while the engine makes its window and context.
  audio::COpenALOpening sound;
  bool vsyncOn = false;
  startEngine(engine, settings.Config, &vsyncOn);
  engine.setFrameRateLimit(frameRateLimit(options, vsyncOn, settings.User.FrameRate));
  engine.stopAfterFrames(options.Frames);
  startGameSound(engine, &sound);
  CGameOptionsState::applyVolumes(engine, settings);
  setGamePauseKey(settings.Pause);
  setGamePausePadButton(settings.PadPause);
  ivromel::startScripting(engine);
  if (!options.LevelFolder.empty())
    setLevelFolder(options.LevelFolder.string());
  // "Play" starts the game's first level, which ends on the front end's screens.
  _frontEnd.reset(new CGameFrontEnd(
      engine, *_settings, options.ScoresFile, [](const SGameRunHooks& hooks) { return createFirstLevel(hooks); },
      [] { return lastLevelError(); }));
  _frontEnd->addMenuNotices(reading.Warnings);
  _frontEnd->installMenuHooks();
  // The menus' keys and the gamepad come first, then the game's keys, then the engine's.
  _events.reset(new CGameEvents(engine, *_settings, *_frontEnd));
  _navigator.reset(new CMenuNavigator(engine, *_events));
  if (engine.getDevice()) {
    engine.getDevice()->setEventReceiver(_navigator.get());
    _events->applyFullscreen();
  }
}

CGameSession::~CGameSession() {
  CGameEngine& engine = CGameEngine::getInstance();
  if (engine.getDevice())
    engine.getDevice()->setEventReceiver(&engine);
  stopGameSound(engine);
}

IGameState* CGameSession::firstState() const {
  IGameState* level = _playAtOnce ? _frontEnd->startGame() : nullptr;
  return level ? level : new CMenuState;
}
