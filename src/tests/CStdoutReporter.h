#ifndef IVROMEL_TESTS_CSTDOUTREPORTER_H
#define IVROMEL_TESTS_CSTDOUTREPORTER_H

#include <UnitTest++/TestReporter.h>

//! Reports failures and the summary on standard output, in the runner's
//! classic "file:line: error: Failure in test: message" form, so that they
//! interleave in order with the engine's log records.
class CStdoutReporter : public UnitTest::TestReporter {
public:
  void ReportTestStart(const UnitTest::TestDetails& test) override;
  void ReportFailure(const UnitTest::TestDetails& test, const char* failure) override;
  void ReportTestFinish(const UnitTest::TestDetails& test, float secondsElapsed) override;
  void ReportSummary(int totalTestCount, int failedTestCount, int failureCount, float secondsElapsed) override;
};

//! Runs every registered test with the reporter above; returns the failure count.
int runAllTests();

#endif
