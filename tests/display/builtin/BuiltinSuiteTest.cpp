// The built-in suite run as a user runs it, with a display: the engine test
// passes and the one deliberate failure is the only one.
#include "support/ProcessRun.h"
#include "support/ProgramFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

int findRecord(const std::vector<std::string>& records, const std::string& start, int from = 0) {
  for (size_t i = from; i < records.size(); ++i)
    if (records[i].rfind(start, 0) == 0)
      return static_cast<int>(i);
  return -1;
}

TEST(BuiltinSuiteOnDisplay, EngineTestPassesAndOnlyTheDeliberateFailureCounts) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display";
  const test::SProcessResult run = test::CProgramFolder().run(IVROMEL_BINARY_DIR "/bin/ivromel");

  EXPECT_EQ(run.ExitStatus, 1) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("src/tests/main.cpp:8: error: Failure in FailSpectacularly: false\n"));
  EXPECT_THAT(run.Output, Not(HasSubstr("Failure in TestOptionsLoading")));
  EXPECT_THAT(run.Output, HasSubstr("FAILURE: 1 out of 2 tests failed (1 failures).\nTest time: "));

  // The engine test runs first: start-up, the menu's creation and its three
  // missing elements, then nothing for the queued push.
  const std::vector<std::string> records = test::consoleRecords(run.Output);
  const int driver = findRecord(records, "Notice: \tusing video driver [OGL]");
  const int created = findRecord(records, "Notice: \tEngine created", std::max(driver, 0));
  const int menu = findRecord(records, "Notice: \tCreating GameState:\nName: \"Main menu\"\n", std::max(created, 0));
  ASSERT_GE(driver, 0) << run.Output;
  ASSERT_GT(created, driver) << run.Output;
  ASSERT_GT(menu, created) << run.Output;
  EXPECT_EQ(records[menu], "Notice: \tCreating GameState:\nName: \"Main menu\"\nDraw GUI elements: 1\nShowCursor: 1\"\n"
                           "Draw 3D : 1\nCloned smgr: 0");
  ASSERT_GE(records.size(), static_cast<size_t>(menu) + 4) << run.Output;
  EXPECT_EQ(records[menu + 1], "Warning:\tElement Main tab not loaded yet");
  EXPECT_EQ(records[menu + 2], "Warning:\tElement Skybox not loaded yet");
  EXPECT_THAT(records[menu + 3], StartsWith("Warning:\tElement Scene mgr not loaded yet"));
  EXPECT_THAT(records[menu + 3], HasSubstr("src/tests/main.cpp:8: error: Failure in FailSpectacularly"))
      << "the push must log nothing before the next test";
}

} // namespace
