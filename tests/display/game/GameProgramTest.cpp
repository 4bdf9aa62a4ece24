// The game as a player meets it: a window on a virtual display, driven by real
// mouse and keyboard input (XTEST through xdotool).
#include "support/ProcessRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using ::testing::HasSubstr;

// The 800 x 600 window opens in the top-left corner. The menu's tab starts at
// (80, 240); Credits is at (15, 126)-(195, 158) on it and Quit at (20, 168)-(200, 200).
const char* const Session = R"(
game=")" IVROMEL_BINARY_DIR R"(/bin/ivromel-game"
log=$(mktemp)
# Waits until the game has logged a text, at most 30 seconds.
await() {
  for i in $(seq 1 150); do grep -q "$1" "$log" && return 0; sleep 0.2; done
  echo "GAME NEVER LOGGED: $1"
}
"$game" >"$log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --name 'Ivromel rocks your soul' | head -n 1)
await 'State loaded, pushing it onto the stack'
xdotool mousemove --window "$window" 185 382 click 1
await 'Trying to push state \[Credits\]'
sleep 0.3
xdotool key a
await 'Popping state \[Credits\]'
sleep 0.3
xdotool mousemove --window "$window" 190 424 click 1
for i in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; echo "GAME DID NOT END"; fi
wait "$pid"
status=$?
cat "$log"
rm -f "$log"
echo
echo "exit status $status"
)";

TEST(GameProgram, CreditsAndBackThenQuitEndsTheGameNormally) {
  const std::string script = ::testing::TempDir() + "game_session.sh";
  std::ofstream(script) << Session;
  // A display of its own: the pointer and the keyboard focus are shared by
  // every window of a display, and other tests open theirs at the same place.
  const test::SProcessResult run =
      test::runCommand("timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' bash " + script);

  EXPECT_THAT(run.Output, HasSubstr("\nexit status 0\n")) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("Notice: \tEngine created"));
  EXPECT_THAT(run.Output, HasSubstr("Notice: \tTrying to push state [Main menu]"));
  EXPECT_THAT(run.Output, HasSubstr("Notice: \tTrying to push state [Credits]"));
  EXPECT_THAT(run.Output, HasSubstr("Notice: \tPopping state [Credits]"));
  EXPECT_THAT(run.Output, HasSubstr("Notice: \tuser asked to quit"));
  EXPECT_THAT(run.Output, HasSubstr("Warning:\tUser asked to leave game"));
  EXPECT_LT(run.Output.find("Popping state [Credits]"), run.Output.find("user asked to quit"));
}

TEST(GameProgram, PlayScriptRunsItOnAVirtualDisplayAndStopsIt) {
  const test::SProcessResult run = test::runCommand("timeout 60 bash " IVROMEL_SOURCE_DIR
                                                    "/scripts/play.sh --virtual --seconds 3 " IVROMEL_BINARY_DIR);
  EXPECT_EQ(run.ExitStatus, 0) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("State loaded, pushing it onto the stack"));
  EXPECT_THAT(run.Output, HasSubstr("play: stopped the game after 3 seconds"));
}

} // namespace
