/*
 * Keeps log records in a file and renames older logs out of the way. The constructor opens the
 * file truncated or keeps the reason why it could not, and writing then does nothing. Rotation has
 * to come before the logger is constructed for the same file, or the open would empty the newest
 * log before it was moved.
 */
#include "corvane/logging/CFileLogger.h"

#include "corvane/logging/CConsoleLogger.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace cvn {

CFileLogger::CFileLogger(const std::filesystem::path& file) {
  _file = std::fopen(file.c_str(), "we");
  if (!_file)
    _problem = std::strerror(errno);
}

CFileLogger::~CFileLogger() {
  if (_file)
    std::fclose(_file);
}

void CFileLogger::beginRecord(const ELogLevel& level) {
  write(std::string("\r\n") + CConsoleLogger::prefix(level) + "\t");
}

void CFileLogger::write(const std::string& text) {
  if (!_file)
    return;
  std::fwrite(text.data(), 1, text.size(), _file);
  std::fflush(_file);
}

std::filesystem::path CFileLogger::rotatedName(const std::filesystem::path& folder, const std::string& stem,
                                               unsigned age) {
  return folder / (age == 0 ? stem + ".log" : stem + "." + std::to_string(age) + ".log");
}

bool CFileLogger::rotate(const std::filesystem::path& folder, const std::string& stem, unsigned keep,
                         std::string& problem) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (keep == 0)
    return true;
  // A file that does not exist is no error here.
  fs::remove(rotatedName(folder, stem, keep - 1), error);
  if (error) {
    problem = "could not remove " + rotatedName(folder, stem, keep - 1).string() + ": " + error.message();
    return false;
  }
  // From the oldest down, so that no rename replaces a log still to be moved: with keep 3,
  // stem.2.log is already gone, stem.1.log becomes stem.2.log, then stem.log becomes stem.1.log.
  for (unsigned age = keep - 1; age > 0; --age) {
    const fs::path older = rotatedName(folder, stem, age - 1);
    if (!fs::exists(fs::symlink_status(older, error)))
      continue;
    fs::rename(older, rotatedName(folder, stem, age), error);
    if (error) {
      problem = "could not move " + older.string() + ": " + error.message();
      return false;
    }
  }
  return true;
}

} // namespace cvn
