/*
 * Collects what the logger writes into records that tests can search. Each beginRecord opens a
 * record and the writes after it append their pieces to it; the queries compare the joined pieces.
 * One sink serves the whole process, so SetUp clears its records before a test starts.
 */
#include "support/LogCapture.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

namespace test {

std::string SLogRecord::text() const {
  std::string joined;
  for (const std::string& t : Texts)
    joined += t;
  return joined;
}

// Once clearLog has emptied Records, a write without a new beginRecord lands in Orphans, which
// clearLog leaves alone.
void CCapturingLogger::write(const std::string& text) {
  if (Records.empty())
    Orphans.push_back(text);
  else
    Records.back().Texts.push_back(text);
}

void CCapturingLogger::beginRecord(const cvn::ELogLevel& level) { Records.push_back(SLogRecord{level, {}}); }

// The static initialiser runs once, so repeated calls register no second sink; the object is never
// deleted because the logger keeps using it.
CCapturingLogger& capturedLog() {
  static CCapturingLogger* sink = [] {
    CCapturingLogger* created = new CCapturingLogger();
    cvn::Logger::addLogger(created);
    return created;
  }();
  return *sink;
}

void LoggedTest::SetUp() {
  capturedLog();
  cvn::Logger::threshold() = cvn::Notice;
  clearLog();
}

std::vector<std::string> LoggedTest::texts() const {
  std::vector<std::string> all;
  for (const SLogRecord& r : records())
    all.push_back(r.text());
  return all;
}

std::vector<std::string> LoggedTest::texts(cvn::ELogLevel level) const {
  std::vector<std::string> selected;
  for (const SLogRecord& r : records())
    if (r.Level == level)
      selected.push_back(r.text());
  return selected;
}

bool LoggedTest::logged(cvn::ELogLevel level, const std::string& text) const {
  for (const SLogRecord& r : records())
    if (r.Level == level && r.text() == text)
      return true;
  return false;
}

int LoggedTest::indexOf(const std::string& text, int from) const {
  const std::vector<SLogRecord>& all = records();
  for (int i = from; i < static_cast<int>(all.size()); ++i)
    if (all[i].text() == text)
      return i;
  return -1;
}

} // namespace test
