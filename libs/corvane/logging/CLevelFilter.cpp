/*
 * A record's level is judged once, when it begins; the verdict in _passing then holds for each
 * text written until the next record begins.
 */
#include "corvane/logging/CLevelFilter.h"

#include <cassert>

namespace cvn {

CLevelFilter::CLevelFilter(ILogger* sink, ELogLevel minimum) : _sink(sink), _minimum(minimum) {
  assert(sink != nullptr);
}

void CLevelFilter::beginRecord(const ELogLevel& level) {
  _passing = static_cast<int>(level) >= static_cast<int>(_minimum);
  if (_passing)
    _sink->beginRecord(level);
}

void CLevelFilter::write(const std::string& text) {
  if (_passing)
    _sink->write(text);
}

} // namespace cvn
