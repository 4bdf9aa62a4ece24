#ifndef IVROMEL_CORVANE_LOGGING_CCONSOLELOGGER_H
#define IVROMEL_CORVANE_LOGGING_CCONSOLELOGGER_H

#include "corvane/logging/ILogger.h"

namespace cvn {

//! Writes records to standard output, each on a new line behind its level prefix.
class CConsoleLogger : public ILogger {
public:
  void write(const std::string& text) override;
  void beginRecord(const ELogLevel& level) override;

  //! The eight-character prefix of a level, or "Invalid log level".
  static const char* prefix(const ELogLevel& level);
};

} // namespace cvn

#endif
