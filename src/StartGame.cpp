#include "StartGame.h"

#include "audio/openal/COpenALDriver.h"
#include "CGameEngine.h"
#include "corvane/text/Locale.h"
#include "InputNames.h"
#include "script/CScriptConsole.h"
#include "script/ScriptBindings.h"
#include "script/StartupScripts.h"

#include <IrrlichtDevice.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace ivromel {

void prepareProcess() {
  cvn::useUtf8Locale();
  // The tables keep the first entry of a name: filling them twice changes nothing.
  fillKeyNames();
  fillInputTypeNames();
}

bool openEngine(CGameEngine& engine, const SEngineConfig& config) {
  try {
    return engine.init(config);
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()) != "Driver not supported")
      throw;
  }
  return engine.init(config);
}

namespace {

//! The engine is never destroyed: the audio device is closed at exit, before
//! the OpenAL library's own clean-up would find it open.
void closeSoundAtExit() { CGameEngine::getInstance().useSoundManager(nullptr); }

} // namespace

bool startSound(CGameEngine& engine, const std::vector<std::string>& prefetch, audio::COpenALOpening* opening) {
  audio::COpenALDriver* driver = opening ? opening->take() : audio::createOpenALDriver();
  if (!driver)
    return false;
  for (const std::string& name : prefetch)
    driver->prefetch(name);
  engine.useSoundManager(driver);
  static const bool closedAtExit = std::atexit(closeSoundAtExit) == 0;
  (void)closedAtExit;
  return true;
}

void startScripting(CGameEngine& engine, bool runScripts, const std::function<void(cvn::CLuaVM&)>& gameBindings) {
  registerScriptBindings(engine.getInterpreter());
  if (gameBindings)
    gameBindings(engine.getInterpreter());
  if (runScripts && engine.getScriptConsole())
    runStartupScripts(*engine.getScriptConsole());
}

CGameEngine& startGame(const SGameStart& start) {
  prepareProcess();
  if (!start.DataFolder.empty()) {
    std::error_code error;
    std::filesystem::current_path(start.DataFolder, error);
    if (error)
      throw std::runtime_error("could not enter the data folder " + start.DataFolder.string() + ": " + error.message());
  }
  CGameEngine& engine = CGameEngine::getInstance();
  if (start.Device)
    engine.setCreationParameters(*start.Device);
  if (!start.Caption.empty())
    engine.setWindowCaption(start.Caption);
  engine.setConsoleEnabled(start.Console);
  engine.setDebugKeysEnabled(start.DebugKeys);
  // The audio device opens while the engine makes its window and context.
  std::optional<audio::COpenALOpening> sound;
  if (start.Sound)
    sound.emplace();
  openEngine(engine, start.Config ? *start.Config : SEngineConfig());
  if (sound)
    startSound(engine, start.Prefetch, &*sound);
  startScripting(engine, start.StartupScripts, start.Bindings);
  return engine;
}

} // namespace ivromel
