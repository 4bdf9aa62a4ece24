#ifndef IVROMEL_CORVANE_LOGGING_LOGGER_H
#define IVROMEL_CORVANE_LOGGING_LOGGER_H

#include "corvane/logging/ELogLevelFwd.h"
#include "corvane/logging/ILogger.h"

#include <ios>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace cvn {

//! The process-wide logging front end: Logger::log(level) << a << b;
//! Records below the threshold are dropped without converting their values.
class Logger {
public:
  virtual ~Logger() = default;

  //! Takes ownership of the sink. The sink must not be null.
  static void addLogger(ILogger* logger);

  //! Begins a record at that level; Continue keeps appending to the current one.
  static Logger& log(const ELogLevel& level);

  //! The lowest level that is written; Notice at start.
  static ELogLevel& threshold();

  template <class T> Logger& operator<<(const T& value) {
    if (!beginInsertion())
      return *this;
    writeToSinks(convert(value));
    return continueRecord();
  }
  //! Text goes to the sinks as it is, without a stream or a copy.
  Logger& operator<<(const std::string& value);
  //! Text goes to the sinks as it is, without a stream; a null pointer is a failed conversion.
  Logger& operator<<(const char* value);

private:
  typedef std::vector<std::shared_ptr<ILogger>> TLoggerList;

  template <class T> static std::string convert(const T& value) {
    try {
      std::ostringstream stream;
      stream.exceptions(std::ios_base::badbit | std::ios_base::eofbit | std::ios_base::failbit);
      stream << value;
      return stream.str();
    } catch (const std::ios_base::failure&) {
      return "Logger: Exception thrown while converting !";
    } catch (...) {
      return "Logger: unknown Exception !";
    }
  }

  //! Checks that a sink exists, then tells whether the current record is written.
  static bool beginInsertion();
  //! log(Continue), for the template above.
  static Logger& continueRecord();
  static void writeToSinks(const std::string& text);

  static Logger& instance();
  static TLoggerList& loggers();

  static ELogLevel _threshold;
  static bool _enabled;
};

} // namespace cvn

#endif
