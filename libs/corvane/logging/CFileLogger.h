#ifndef IVROMEL_CORVANE_LOGGING_CFILELOGGER_H
#define IVROMEL_CORVANE_LOGGING_CFILELOGGER_H

#include "corvane/logging/ILogger.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace cvn {

//! Writes records to a file in the console's format ("\r\n", the level prefix,
//! a tab, the text), flushed as they are written so that a crash loses none.
class CFileLogger : public ILogger {
public:
  //! Opens (and empties) the file; isOpen tells whether that worked, problem why not.
  explicit CFileLogger(const std::filesystem::path& file);
  ~CFileLogger() override;
  CFileLogger(const CFileLogger&) = delete;
  CFileLogger& operator=(const CFileLogger&) = delete;

  bool isOpen() const { return _file != nullptr; }
  const std::string& problem() const { return _problem; }

  void write(const std::string& text) override;
  void beginRecord(const ELogLevel& level) override;

  //! Makes room for a new log of a program: stem.log becomes stem.1.log, and so
  //! on up to stem.<keep - 1>.log; the oldest beyond that goes. False, with the
  //! reason, when a file could not be moved or removed.
  static bool rotate(const std::filesystem::path& folder, const std::string& stem, unsigned keep, std::string& problem);
  //! The file of a program's log that rotate keeps at age (0: the newest): stem.log, stem.1.log, ...
  static std::filesystem::path rotatedName(const std::filesystem::path& folder, const std::string& stem, unsigned age);

private:
  std::FILE* _file = nullptr;
  std::string _problem;
};

} // namespace cvn

#endif
