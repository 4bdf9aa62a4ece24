#ifndef IVROMEL_STARTGAME_H
#define IVROMEL_STARTGAME_H

#include "SEngineConfig.h"

#include <SIrrCreationParameters.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CGameEngine;
namespace audio {
class COpenALOpening;
}
namespace cvn {
class CLuaVM;
}

//! A game's start-up in one call (startGame), and the steps it is made of for
//! a program that needs its own work between them.
namespace ivromel {

//! What a game asks of its start-up. The defaults suit a game in development;
//! a shipped game turns Console and DebugKeys off.
struct SGameStart {
  //! The window's caption; empty keeps the engine's own.
  std::wstring Caption;
  //! The folder the game works in: the engine reads its models, images,
  //! shaders and start-up script from the working folder. Empty: the folder
  //! the program was started in.
  std::filesystem::path DataFolder;
  //! The bindings and option flags. Empty: the default bindings, built once
  //! the name tables are filled (which an SEngineConfig made before
  //! prepareProcess cannot be).
  std::optional<SEngineConfig> Config;
  //! How the device opens (driver, window size, ...). Empty: the engine's
  //! creation parameters as they are (OpenGL, 800 x 600 unless a program set others).
  std::optional<irr::SIrrlichtCreationParameters> Device;
  //! Sound through OpenAL. Without an audio device, one Warning and the
  //! engine's silent driver; false: silent from the start.
  bool Sound = true;
  //! Sound files (paths in the data folder) decoded at start-up rather than at their first play.
  std::vector<std::string> Prefetch;
  //! F1 shows the Lua console. False: the console stays hidden and F1 goes to the states.
  bool Console = true;
  //! The debug keys work: F2 (debug panel), F3 (bullet time), F6 to F9, and
  //! in a playable state B, M and R. False: they go to the states as any other key.
  bool DebugKeys = true;
  //! The game's own Lua bindings: registers them (CLuaVM::registerScope)
  //! after the engine's and before the start-up scripts run, so that the
  //! scripts can use them. None by default.
  std::function<void(cvn::CLuaVM&)> Bindings;
  //! The start-up scripts (findStartupScripts) run once the bindings are registered.
  bool StartupScripts = true;
};

//! The process-wide set-up that comes before any engine record: a UTF-8
//! locale for typed and pasted text (cvn::useUtf8Locale) and the key and
//! input-kind name tables that SEngineConfig's default bindings are built
//! from. startGame does it first; a program that builds its configuration
//! before startGame (from a settings file, say) calls it itself. Calling it
//! again changes nothing.
void prepareProcess();

//! engine.init(config); when the driver asked for is not supported, the engine
//! has switched to its software renderer and a second init opens that.
//! Throws std::runtime_error as init does for every other failure.
bool openEngine(CGameEngine& engine, const SEngineConfig& config);

//! Puts the OpenAL driver in the place of the engine's silent one, with the
//! files of prefetch decoded; the audio device is closed when the program
//! exits. The device is taken from opening when there is one (opened while the
//! engine started), else opened now. False (after one Warning) without an
//! audio device: the engine keeps its silent driver.
bool startSound(CGameEngine& engine, const std::vector<std::string>& prefetch = {},
                audio::COpenALOpening* opening = nullptr);

//! Registers the engine's Lua bindings (engine, player) with its interpreter,
//! then the game's (when given), and, when runScripts is set, runs the
//! start-up scripts.
void startScripting(CGameEngine& engine, bool runScripts = true,
                    const std::function<void(cvn::CLuaVM&)>& gameBindings = nullptr);

//! Everything a game does before its first frame, once a log sink is
//! registered (cvn::Logger::addLogger): prepareProcess, the data folder,
//! openEngine, the caption, the console and debug keys as asked, the sound,
//! the engine's and the game's Lua bindings and the start-up scripts. Returns the engine, ready for
//! CGameEngine::run. Throws std::runtime_error when the data folder cannot be
//! entered or no device opens.
CGameEngine& startGame(const SGameStart& start = SGameStart());

} // namespace ivromel

#endif
