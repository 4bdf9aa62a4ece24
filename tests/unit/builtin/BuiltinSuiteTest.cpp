// The built-in suite run without a display: the engine cannot open its window,
// the engine test fails with the start-up error and the run still goes on.
#include "support/ProcessRun.h"
#include "support/ProgramFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(BuiltinSuiteWithoutDisplay, EngineTestFailsWithTheStartUpErrorAndTheRunGoesOn) {
  const test::SProcessResult run =
      test::CProgramFolder().run("env -u DISPLAY -u WAYLAND_DISPLAY " IVROMEL_BINARY_DIR "/bin/ivromel");

  EXPECT_EQ(run.ExitStatus, 2) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("Notice: \tusing video driver [OGL]"));
  EXPECT_THAT(run.Output, HasSubstr("src/tests/state_loading_unloading.cpp:13: error: Failure in TestOptionsLoading: "
                                    "Unhandled exception: Could not create device\n"));
  EXPECT_THAT(run.Output, HasSubstr("src/tests/main.cpp:8: error: Failure in FailSpectacularly: false\n"));
  EXPECT_THAT(run.Output, HasSubstr("FAILURE: 2 out of 2 tests failed (2 failures).\n"));
  // The test ends at the failed start-up: no menu is made.
  EXPECT_THAT(run.Output, Not(HasSubstr("Engine created")));
  EXPECT_THAT(run.Output, Not(HasSubstr("Creating GameState:")));
}

} // namespace
