#ifndef IVROMEL_CORVANE_LOGGING_CLEVELFILTER_H
#define IVROMEL_CORVANE_LOGGING_CLEVELFILTER_H

#include "corvane/logging/ILogger.h"

#include <memory>

namespace cvn {

//! Hands a sink only the records of a level at or above its minimum: one
//! program can keep a quiet terminal and a complete log file. The front end's
//! threshold still drops records before any sink sees them.
class CLevelFilter : public ILogger {
public:
  //! Takes ownership of the sink, which must not be null.
  CLevelFilter(ILogger* sink, ELogLevel minimum);

  void write(const std::string& text) override;
  void beginRecord(const ELogLevel& level) override;

  ELogLevel minimum() const { return _minimum; }
  void setMinimum(ELogLevel minimum) { _minimum = minimum; }

private:
  std::unique_ptr<ILogger> _sink;
  ELogLevel _minimum;
  //! Whether the record being built passed; nothing passes before the first record.
  bool _passing = false;
};

} // namespace cvn

#endif
