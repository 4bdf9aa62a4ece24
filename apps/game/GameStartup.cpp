/*
 * Brings the settings into the engine, then opens it. useSettings() must run before startEngine(),
 * since the creation parameters count when the device is made and startEngine() reads the user
 * settings back to decide on vsync. Vsync is kept out of the creation parameters and requested
 * from the open driver, so a refusal costs only a warning.
 */
#include "game/GameStartup.h"

#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "game/SettingsKeeper.h"
#include "game/Vsync.h"
#include "InputNames.h"
#include "StartGame.h"

#include <SIrrCreationParameters.h>

#include <string>

void registerGameDriverNames() {
  registerDriverName(L"OpenGL", irr::video::EDT_OPENGL);
  registerDriverName(L"Burning's Video", irr::video::EDT_BURNINGSVIDEO);
  registerDriverName(L"Software", irr::video::EDT_SOFTWARE);
}

std::shared_ptr<CSettingsKeeper> useSettings(CGameEngine& engine, const SGameSettings& settings,
                                             const std::filesystem::path& file) {
  irr::SIrrlichtCreationParameters parameters = engine.getCreationParameters();
  settings.User.applyTo(parameters);
  // Vsync is asked for once the device is open (see requestVsync).
  parameters.Vsync = false;
  engine.setCreationParameters(parameters);
  engine.setUserSettings(settings.User);
  std::shared_ptr<CSettingsKeeper> keeper = std::make_shared<CSettingsKeeper>(file, settings);
  // The handler holds its own reference to the keeper, which therefore lives as long as the
  // handler does, even if the caller drops the returned one.
  engine.setConfigSavedHandler([keeper](const SEngineConfig& config, const SUserSettings& user) {
    // The game's own choices stay as they are.
    SGameSettings saved = keeper->settings();
    saved.Config = config;
    saved.User = user;
    keeper->save(saved);
  });
  return keeper;
}

bool startEngine(CGameEngine& engine, const SEngineConfig& config, bool* vsyncOn) {
  const bool started = ivromel::openEngine(engine, config);
  std::string problem;
  bool vsync = false;
  if (started && engine.getUserSettings().Vsync) {
    vsync = requestVsync(engine.getVideoDriver(), problem);
    if (!vsync)
      cvn::Logger::log(cvn::Warning) << "Vsync is not available: " << problem << "; going on without it";
  }
  // Also written as false when the engine did not start or vsync was refused.
  if (vsyncOn)
    *vsyncOn = vsync;
  return started;
}
