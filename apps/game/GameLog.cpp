/*
 * Sets up logging in two steps: the terminal sink first, then the file sink, so a problem with the
 * log folder or file still leaves the terminal sink registered and is returned in SGameLog.
 */
#include "game/GameLog.h"

#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/CFileLogger.h"
#include "corvane/logging/CLevelFilter.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <memory>
#include <system_error>

SGameLog startGameLog(const std::filesystem::path& folder, bool verbose) {
  if (verbose)
    cvn::Logger::threshold() = cvn::Debug;
  cvn::Logger::addLogger(new cvn::CLevelFilter(new cvn::CConsoleLogger(), verbose ? cvn::Debug : cvn::Warning));

  SGameLog log;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    log.Problem = "could not make the folder " + folder.string() + ": " + error.message();
    return log;
  }
  // Must come before the file is opened, since it frees the name of index 0.
  if (!cvn::CFileLogger::rotate(folder, "ivromel-game", KeptGameLogs, log.Problem))
    return log;
  const std::filesystem::path file = cvn::CFileLogger::rotatedName(folder, "ivromel-game", 0);
  // The unique_ptr deletes a sink that could not open; release() hands over only one that did.
  std::unique_ptr<cvn::CFileLogger> sink(new cvn::CFileLogger(file));
  if (!sink->isOpen()) {
    log.Problem = "could not write " + file.string() + ": " + sink->problem();
    return log;
  }
  cvn::Logger::addLogger(sink.release());
  log.File = file;
  return log;
}
