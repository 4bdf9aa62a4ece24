// The built-in suite's reporter, in process: its failure lines, its summary
// and the failure count it hands back as the exit status.
#include "CStdoutReporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Has to equal the path that __FILE__ gives in the probe's build, since the failure lines start
// with it.
const char* const ProbeFile = "tests/unit/builtin/ReporterProbeTests.cpp";

TEST(StdoutReporter, ReportsEachFailureInTheClassicFormAndCountsFailures) {
  testing::internal::CaptureStdout();
  const int failures = runAllTests();
  // Ends the capture before the checks, so that their own messages reach the terminal.
  const std::string output = testing::internal::GetCapturedStdout();

  EXPECT_EQ(3, failures) << output;
  const std::string file(ProbeFile);
  EXPECT_THAT(output, HasSubstr(file + ":9: error: Failure in ThrowsStandardException: "
                                       "Unhandled exception: Could not create device\n"));
  // An int is no std::exception, so there is no text to show and the line says Crash! instead.
  EXPECT_THAT(output, HasSubstr(file + ":11: error: Failure in ThrowsSomethingElse: Unhandled exception: Crash!\n"));
  // The bools are printed as numbers: true as 1 and false as 0.
  EXPECT_THAT(output, HasSubstr(file + ":13: error: Failure in FailsAnEqualityCheck: Expected 1 but was 0\n"));
  EXPECT_THAT(output, Not(HasSubstr("Passes")));
  EXPECT_THAT(output, HasSubstr("FAILURE: 3 out of 4 tests failed (3 failures).\nTest time: "));
}

TEST(StdoutReporter, SummaryWithoutFailures) {
  CStdoutReporter reporter;
  testing::internal::CaptureStdout();
  // Two tests, none failed, no failures, 0.5 s; the time is printed with two decimals.
  reporter.ReportSummary(2, 0, 0, 0.5f);
  EXPECT_EQ("Success: 2 tests passed.\nTest time: 0.50 seconds.\n", testing::internal::GetCapturedStdout());
}

} // namespace
