/*
 * Prints UnitTest++ results to standard output, one line per failed check and a summary at the
 * end, while passing tests stay silent.
 */
#include "CStdoutReporter.h"

#include <UnitTest++/TestDetails.h>
#include <UnitTest++/TestList.h>
#include <UnitTest++/TestRunner.h>

#include <cstdio>
#include <cstring>

namespace {

// The runner words an exception that is not a standard one (or a caught signal)
// as below; the classic form calls it a crash.
const char* const RunnerCrashText = "Unhandled exception: test crashed";
const char* const ClassicCrashText = "Unhandled exception: Crash!";

} // namespace

void CStdoutReporter::ReportTestStart(const UnitTest::TestDetails&) {}

void CStdoutReporter::ReportFailure(const UnitTest::TestDetails& test, const char* failure) {
  // Compares the whole text, so any other exception message is printed unchanged.
  if (std::strcmp(failure, RunnerCrashText) == 0)
    failure = ClassicCrashText;
  std::printf("%s:%d: error: Failure in %s: %s\n", test.filename, test.lineNumber, test.testName, failure);
  // Flushed per failure, so the line is out even if a later test ends the process.
  std::fflush(stdout);
}

void CStdoutReporter::ReportTestFinish(const UnitTest::TestDetails&, float) {}

// Tests and failures are counted apart: one test with two failed checks among three gives "1 out
// of 3 tests failed (2 failures)".
void CStdoutReporter::ReportSummary(int totalTestCount, int failedTestCount, int failureCount, float secondsElapsed) {
  if (failureCount > 0)
    std::printf("FAILURE: %d out of %d tests failed (%d failures).\n", failedTestCount, totalTestCount, failureCount);
  else
    std::printf("Success: %d tests passed.\n", totalTestCount);
  std::printf("Test time: %.2f seconds.\n", secondsElapsed);
  std::fflush(stdout);
}

int runAllTests() {
  CStdoutReporter reporter;
  UnitTest::TestRunner runner(reporter);
  // Null selects every suite, True() every test, and 0 sets no time limit.
  return runner.RunTestsIf(UnitTest::Test::GetTestList(), nullptr, UnitTest::True(), 0);
}
