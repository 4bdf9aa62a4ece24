#ifndef IVROMEL_TESTS_SUPPORT_LOGCAPTURE_H
#define IVROMEL_TESTS_SUPPORT_LOGCAPTURE_H

#include "corvane/logging/ILogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

//! One record as the sinks saw it: its level and the text of each insertion.
struct SLogRecord {
  cvn::ELogLevel Level;
  std::vector<std::string> Texts;

  //! All insertions joined, as a console line would read after the prefix.
  std::string text() const;
};

//! A sink that keeps every record in memory.
class CCapturingLogger : public cvn::ILogger {
public:
  void write(const std::string& text) override;
  void beginRecord(const cvn::ELogLevel& level) override;

  std::vector<SLogRecord> Records;
  //! Writes that arrived before any record began.
  std::vector<std::string> Orphans;
};

//! The process's capturing sink, registered with the front end on first use.
//! Sinks cannot be removed, so it stays for the life of the test process.
CCapturingLogger& capturedLog();

//! Fixture base: registers the capturing sink, resets the threshold to
//! Notice and forgets earlier records before each test.
class LoggedTest : public ::testing::Test {
protected:
  void SetUp() override;

  const std::vector<SLogRecord>& records() const { return capturedLog().Records; }
  //! The joined texts of every record, in order.
  std::vector<std::string> texts() const;
  //! The joined texts of the records at one level.
  std::vector<std::string> texts(cvn::ELogLevel level) const;
  //! Whether some record at that level reads exactly text.
  bool logged(cvn::ELogLevel level, const std::string& text) const;
  //! Index of the first record reading exactly text at or after from, or -1.
  int indexOf(const std::string& text, int from = 0) const;
  void clearLog() { capturedLog().Records.clear(); }
};

} // namespace test

#endif
