#include "corvane/logging/Logger.h"

#include <cassert>

namespace cvn {

ELogLevel Logger::_threshold = Notice;
bool Logger::_enabled = false;

Logger& Logger::instance() {
  static Logger front;
  return front;
}

Logger::TLoggerList& Logger::loggers() {
  static TLoggerList _loggers;
  return _loggers;
}

ELogLevel& Logger::threshold() { return _threshold; }

Logger& Logger::log(const ELogLevel& level) {
  if (level == Continue)
    return instance();
  if (static_cast<int>(level) < static_cast<int>(_threshold)) {
    _enabled = false;
    return instance();
  }
  _enabled = true;
  for (const boost::shared_ptr<ILogger>& sink : loggers())
    sink->beginRecord(level);
  return instance();
}

Logger& operator<<(Logger& logger, const irr::core::vector3df& v) {
  logger << "Irrlicht Vector: " << v.X << "/" << v.Y << "/" << v.Z;
  return logger;
}

void Logger::writeToSinks(const std::string& text) {
  for (const boost::shared_ptr<ILogger>& sink : loggers())
    sink->write(text);
}

// The two assertions below report their condition texts and line numbers,
// which tools and tests match: keep both.
void Logger::addLogger(ILogger* logger) {
#line 52
  assert(logger != 0);
  loggers().push_back(boost::shared_ptr<ILogger>(logger));
}

bool Logger::beginInsertion() {
  TLoggerList& _loggers = loggers();
#line 160
  assert(_loggers.size() > 0);
  return _enabled;
}

} // namespace cvn
