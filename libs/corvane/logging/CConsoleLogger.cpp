/*
 * Starting a record writes the line break, the padded level prefix and a tab; the texts that
 * follow go straight behind it, flushed at every write.
 */
#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/ELogLevel.h"

#include <cstdio>

namespace cvn {

const char* CConsoleLogger::prefix(const ELogLevel& level) {
  switch (level) {
  case Debug:
    return "DEBUG:  ";
  case Notice:
    return "Notice: ";
  case Warning:
    return "Warning:";
  case Error:
    return "ERROR:  ";
  // None, Continue and any int outside the enum end here.
  default:
    return "Invalid log level";
  }
}

void CConsoleLogger::beginRecord(const ELogLevel& level) { write(std::string("\r\n") + prefix(level) + "\t"); }

void CConsoleLogger::write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

} // namespace cvn
