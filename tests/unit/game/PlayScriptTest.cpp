// "make play" ends in scripts/play.sh: without a display it must explain what
// to do and stop at once, never hang or crash.
#include "support/ProcessRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

// Runs the launch script in a child process and checks its exit status together with the words it
// prints. Status 1 is expected when the display or the build is missing, 2 when the command line
// is wrong. Each run sits under timeout 20, so a hanging script is stopped and fails the status
// check instead of blocking the suite.
const std::string Script = "bash " IVROMEL_SOURCE_DIR "/scripts/play.sh";

TEST(PlayScript, WithoutADisplayExplainsHowToUseAVirtualOne) {
  // Only the child loses DISPLAY, which gives a desktop and a headless machine the same result.
  const test::SProcessResult run = test::runCommand("env -u DISPLAY timeout 20 " + Script + " " IVROMEL_BINARY_DIR);
  EXPECT_EQ(run.ExitStatus, 1) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("there is no display here (DISPLAY is not set)"));
  EXPECT_THAT(run.Output, HasSubstr("xvfb-run -a make play"));
  EXPECT_THAT(run.Output, HasSubstr("scripts/play.sh --virtual"));
}

TEST(PlayScript, RefusesAMissingBuildAndBadOptions) {
  const test::SProcessResult missing = test::runCommand("timeout 20 " + Script + " /nonexistent/build");
  EXPECT_EQ(missing.ExitStatus, 1);
  EXPECT_THAT(missing.Output, HasSubstr("/nonexistent/build/bin/ivromel-game is missing"));

  const test::SProcessResult option = test::runCommand("timeout 20 " + Script + " --fast");
  EXPECT_EQ(option.ExitStatus, 2);
  EXPECT_THAT(option.Output, HasSubstr("unknown option --fast"));

  const test::SProcessResult seconds = test::runCommand("timeout 20 " + Script + " --virtual --seconds soon");
  EXPECT_EQ(seconds.ExitStatus, 2);
  EXPECT_THAT(seconds.Output, HasSubstr("--seconds needs a whole number"));
}

} // namespace
