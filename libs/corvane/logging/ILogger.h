#ifndef IVROMEL_CORVANE_LOGGING_ILOGGER_H
#define IVROMEL_CORVANE_LOGGING_ILOGGER_H

#include "corvane/logging/ELogLevelFwd.h"

#include <streambuf>
#include <string>

namespace cvn {

//! A log sink. The front end starts each record with beginRecord and then
//! hands over the text of every inserted value with write.
class ILogger : public std::basic_streambuf<char> {
public:
  virtual void write(const std::string& text) = 0;
  virtual void beginRecord(const ELogLevel& level) = 0;
};

} // namespace cvn

#endif
