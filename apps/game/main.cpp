#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "game/DataLocation.h"
#include "game/GameLog.h"
#include "game/GameOptions.h"
#include "game/GameScreenshots.h"
#include "game/GameSession.h"
#include "game/SettingsLocation.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

//! The paths of the command line taken from the working folder, which the game leaves for its data folder.
void anchorPaths(SGameOptions& options, const fs::path& working) {
  for (fs::path* path : {&options.SettingsFile, &options.ScoresFile, &options.LevelFolder})
    if (!path->empty())
      *path = (working / *path).lexically_normal();
}

} // namespace

// Runs the game: the main menu first, until "Quit" or the window is closed. The
// settings come from the user's settings file; the data from the game's data
// folder, which the game works in.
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

  // The sinks come first: logging without one is a fault.
  const SGameLog log = startGameLog(defaultLogFolder(), options.Verbose);
  if (log.File.empty())
    cvn::Logger::log(cvn::Warning) << "No log file: " << log.Problem;
  else
    cvn::Logger::log(cvn::Notice) << "Log file [" << log.File.string() << "]";

  std::error_code noWorkingFolder;
  const fs::path working = fs::current_path(noWorkingFolder);
  fs::path data;
  if (!findDataFolder(options.DataFolder, std::getenv("IVROMEL_DATA_DIR"), programFile(), working, data, error)) {
    cvn::Logger::log(cvn::Error) << "Could not start the game: " << error;
    return 1;
  }
  anchorPaths(options, working);
  // The engine reads its files from the working folder.
  fs::current_path(data, noWorkingFolder);
  if (noWorkingFolder) {
    cvn::Logger::log(cvn::Error) << "Could not start the game: could not enter the data folder " << data.string()
                                 << ": " << noWorkingFolder.message();
    return 1;
  }
  cvn::Logger::log(cvn::Notice) << "Data folder [" << data.string() << "]";

  try {
    CGameSession session(options);
    CGameEngine& engine = CGameEngine::getInstance();
    CGameScreenshots screenshots(engine, defaultScreenshotFolder(), defaultScoresFile().parent_path());
    screenshots.install();
    return engine.run(session.firstState()) ? 0 : 1;
  } catch (const std::exception& e) {
    // Start-up failures ("Could not create device", ...) end the program.
    cvn::Logger::log(cvn::Error) << "Could not start the game: " << e.what();
    return 1;
  }
}
