#include "game/GameStartup.h"

#include "CGameEngine.h"
#include "corvane/logging/Logger.h"
#include "game/Vsync.h"
#include "InputNames.h"

#include <stdexcept>
#include <string>

void registerGameDriverNames() {
  registerDriverName(L"OpenGL", irr::video::EDT_OPENGL);
  registerDriverName(L"Burning's Video", irr::video::EDT_BURNINGSVIDEO);
  registerDriverName(L"Software", irr::video::EDT_SOFTWARE);
}

void useSettings(CGameEngine& engine, const SGameSettings& settings, const std::filesystem::path& file) {
  irr::SIrrlichtCreationParameters parameters = engine.getCreationParameters();
  settings.User.applyTo(parameters);
  // Vsync is asked for once the device is open (see requestVsync).
  parameters.Vsync = false;
  engine.setCreationParameters(parameters);
  engine.setUserSettings(settings.User);
  engine.setConfigSavedHandler([file](const SEngineConfig& config, const SUserSettings& user) {
    std::string error;
    if (writeSettings(file, SGameSettings{config, user}, error)) {
      cvn::Logger::log(cvn::Notice) << "Settings written to " << file.string();
      return;
    }
    cvn::Logger::log(cvn::Error) << "Could not write the settings to " << file.string() << ": " << error;
    CGameEngine::getInstance().showMessageBox(L"Settings not saved", "They stay for this game only: " + error);
  });
}

namespace {

bool initWithFallback(CGameEngine& engine, const SEngineConfig& config) {
  try {
    return engine.init(config);
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()) != "Driver not supported")
      throw;
  }
  return engine.init(config);
}

} // namespace

bool startEngine(CGameEngine& engine, const SEngineConfig& config, bool* vsyncOn) {
  const bool started = initWithFallback(engine, config);
  std::string problem;
  bool vsync = false;
  if (started && engine.getUserSettings().Vsync) {
    vsync = requestVsync(engine.getVideoDriver(), problem);
    if (!vsync)
      cvn::Logger::log(cvn::Warning) << "Vsync is not available: " << problem << "; going on without it";
  }
  if (vsyncOn)
    *vsyncOn = vsync;
  return started;
}
