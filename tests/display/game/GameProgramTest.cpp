// The game as a player meets it: a window on a virtual display, driven by real
// mouse and keyboard input (XTEST through xdotool).
#include "CraftPixels.h"
#include "support/DeviceFixtures.h"
#include "support/ProcessRun.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The 800 x 600 window opens in the top-left corner. The menu's tab starts at
// (80, 240); Credits is at (15, 126)-(195, 158) on it and Quit at (20, 168)-(200, 200).
const char* const Session = R"(
game=")" IVROMEL_BINARY_DIR R"(/bin/ivromel-game"
# Settings of its own, not the user's.
export XDG_CONFIG_HOME=$(mktemp -d)
export XDG_STATE_HOME="$XDG_CONFIG_HOME"
log=$(mktemp)
# Waits until the game has logged a text, at most 30 seconds.
await() {
  for i in $(seq 1 150); do grep -q "$1" "$log" && return 0; sleep 0.2; done
  echo "GAME NEVER LOGGED: $1"
}
"$game" --verbose >"$log" 2>&1 &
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
rm -rf "$XDG_CONFIG_HOME"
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

// The options screen is 480 x 360 in the middle of the window: Shoot's bindings
// at (316, 233)-(466, 253) and (471, 233)-(621, 253), Save at (160, 340)-(260, 372),
// Back at (370, 340)-(470, 372); the message box's OK about (400, 324).
const char* const RebindSession = R"(
game=")" IVROMEL_BINARY_DIR R"(/bin/ivromel-game"
folder=$(mktemp -d)
export XDG_STATE_HOME="$folder"
cfg="$folder/settings/config.xml"
await() {
  for i in $(seq 1 150); do grep -q "$1" "$log" && return 0; sleep 0.2; done
  echo "GAME NEVER LOGGED: $1"
}
# One run of the game: open the options, $1 = what to do there, then save, back and quit.
play() {
  log="$folder/run$2.log"
  "$game" --verbose --config "$cfg" >"$log" 2>&1 &
  pid=$!
  window=$(timeout 30 xdotool search --sync --name 'Ivromel rocks your soul' | head -n 1)
  await 'State loaded, pushing it onto the stack'
  xdotool mousemove --window "$window" 175 298 click 1
  await 'Trying to push state \[Options menu\]'
  sleep 0.5
  $1
  xdotool mousemove --window "$window" 210 356 click 1
  await 'Config saved'
  xdotool mousemove --window "$window" 420 356 click 1
  await 'Popping state \[Options menu\]'
  sleep 0.3
  xdotool mousemove --window "$window" 190 424 click 1
  wait "$pid"
  echo "run $2 exit status $?"
  cat "$log"
}
# Captures a key for a binding button at x, y; a key another binding uses brings the box, closed here.
capture() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.3
  xdotool key "$3"
  sleep 0.8
}
closeBox() {
  await 'caller text/!. Bind already in use'
  sleep 0.3
  xdotool mousemove --window "$window" 400 324 click 1
  sleep 0.3
}
first() { capture 391 243 space; capture 546 243 Left; closeBox; }
second() { capture 546 243 space; closeBox; }
play first 1
cp "$cfg" "$folder/first.xml"
echo "=== file after run 1"
cat "$cfg"
play second 2
echo "=== file after run 2"
cmp "$folder/first.xml" "$cfg" && echo "SAME FILE"
rm -rf "$folder"
)";

TEST(GameProgram, ABindingRebindInTheOptionsIsThereAfterARestart) {
  const std::string script = ::testing::TempDir() + "rebind_session.sh";
  std::ofstream(script) << RebindSession;
  const test::SProcessResult run =
      test::runCommand("timeout 150 xvfb-run -a -s '-screen 0 1024x768x24' bash " + script);

  EXPECT_THAT(run.Output, Not(HasSubstr("GAME NEVER LOGGED"))) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("run 1 exit status 0"));
  EXPECT_THAT(run.Output, HasSubstr("run 2 exit status 0"));
  const std::string::size_type file = run.Output.find("=== file after run 1");
  ASSERT_NE(file, std::string::npos) << run.Output;
  const std::string written = run.Output.substr(file);
  EXPECT_THAT(written, HasSubstr(R"(<bind action="Shoot" slot="0" input="Key" key="space" />)"));
  EXPECT_THAT(written, HasSubstr(R"(<bind action="Shoot" slot="1" input="Unknown" />)"))
      << "the conflicting capture stored nothing";
  EXPECT_THAT(written, HasSubstr(R"(<bind action="Left" slot="0" input="Key" key="left" />)"));
  // Run 2 found space taken (its box came up) and saved the same file again.
  EXPECT_THAT(run.Output, HasSubstr("SAME FILE"));
  EXPECT_THAT(run.Output, HasSubstr("Notice: \tSettings written to "));
}

TEST(GameProgram, ABrokenSettingsFileIsReportedAndTheGameStarts) {
  const std::string folder = ::testing::TempDir() + "broken_settings";
  const std::string script = folder + ".sh";
  std::ofstream(script) << R"(
mkdir -p ")" << folder << R"("
printf '<ivromel><graphics mode="huge"/><bindings><bind action="Shoot" slot="0" inp' > ")"
                        << folder << R"(/config.xml"
XDG_STATE_HOME=")" << folder
                        << R"(" ")" IVROMEL_BINARY_DIR R"(/bin/ivromel-game" --verbose --config ")" << folder
                        << R"(/config.xml" >")" << folder << R"(/log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --name 'Ivromel rocks your soul' | head -n 1)
for i in $(seq 1 150); do grep -q 'State loaded, pushing it onto the stack' ")"
                        << folder << R"(/log" && break; sleep 0.2; done
xdotool mousemove --window "$window" 190 424 click 1
wait "$pid"
echo "exit status $?"
cat ")" << folder << R"(/log"
)";
  const test::SProcessResult run = test::runCommand("timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' bash " + script);
  EXPECT_THAT(run.Output, HasSubstr("exit status 0")) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("config.xml: the whole file: cannot be read as XML ("));
  EXPECT_THAT(run.Output, HasSubstr("Notice: \tEngine created"));
  EXPECT_THAT(run.Output, HasSubstr("Notice: \tTrying to push state [Main menu]"));
}

// A game played from a folder of its own (the data linked in), its screenshots
// (F12) in the pictures folder there. Play at (170, 256) on the menu; on the pause
// menu's tab at (320, 240): Back to game at (410, 256), Abort game at (420, 340).
const char* const PlaySession = R"sh(
game=")sh" IVROMEL_BINARY_DIR R"sh(/bin/ivromel-game"
cd "$1"
# Settings of its own, not the user's.
export XDG_CONFIG_HOME="$1/settings" XDG_STATE_HOME="$1/state" XDG_PICTURES_DIR="$1"
for entry in ")sh" IVROMEL_DATA_DIR R"sh("/*; do ln -s "$entry" .; done
log=$(mktemp)
# Waits until the game has logged a text at least n times (default once), at most 30 seconds.
await() {
  for i in $(seq 1 150); do [ "$(grep -c "$1" "$log")" -ge "${2:-1}" ] && return 0; sleep 0.2; done
  echo "GAME NEVER LOGGED: $1 (${2:-1} times)"
}
shot() {
  xdotool key F12
  for i in $(seq 1 25); do [ -s "ivromel/screenshot$1.jpg" ] && break; sleep 0.2; done
  sleep 0.3
}
"$game" --verbose >"$log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --name 'Ivromel rocks your soul' | head -n 1)
await 'State loaded, pushing it onto the stack'
sleep 0.3
xdotool mousemove --window "$window" 170 256 click 1
await 'State loaded, pushing it onto the stack' 2
sleep 1
shot 1
xdotool keydown Left; sleep 0.4
shot 2
xdotool keyup Left
xdotool key Escape
await 'push pause menu'
await 'State loaded, pushing it onto the stack' 3
sleep 0.3
shot 3
xdotool mousemove --window "$window" 410 256 click 1
await 'Popping state \[Pause\]'
sleep 0.3
xdotool key Escape
await 'push pause menu' 2
await 'State loaded, pushing it onto the stack' 4
sleep 0.3
xdotool mousemove --window "$window" 420 340 click 1
await 'State loaded, pushing it onto the stack' 5
sleep 0.5
shot 4
xdotool mousemove --window "$window" 190 424 click 1
for i in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; echo "GAME DID NOT END"; fi
wait "$pid"
status=$?
cat "$log"
rm -f "$log"
echo
echo "exit status $status"
)sh";

double meanBrightness(irr::video::IImage* image) {
  double sum = 0;
  const irr::core::dimension2du size = image->getDimension();
  for (irr::u32 y = 0; y < size.Height; ++y)
    for (irr::u32 x = 0; x < size.Width; ++x)
      sum += image->getPixel(x, y).getAverage();
  return sum / size.getArea();
}

unsigned countDark(irr::video::IImage* image) {
  unsigned n = 0;
  const irr::core::dimension2du size = image->getDimension();
  for (irr::u32 y = 0; y < size.Height; ++y)
    for (irr::u32 x = 0; x < size.Width; ++x) {
      const irr::video::SColor c = image->getPixel(x, y);
      n += c.getRed() < 24 && c.getGreen() < 24 && c.getBlue() < 24 ? 1 : 0;
    }
  return n;
}

TEST(GameProgram, PlayMovePauseBackAbortToANewMenuThenQuit) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("ivromel-play-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string script = (folder / "session.sh").string();
  std::ofstream(script) << PlaySession;
  const test::SProcessResult run =
      test::runCommand("timeout 150 xvfb-run -a -s '-screen 0 1024x768x24' bash " + script + " " + folder.string());

  EXPECT_THAT(run.Output, HasSubstr("\nexit status 0\n")) << run.Output;
  EXPECT_THAT(run.Output, ::testing::Not(HasSubstr("GAME NEVER LOGGED"))) << run.Output;
  const char* const inOrder[] = {"Trying to push state [Game level]",
                                 "push pause menu",
                                 "Trying to push state [Pause]",
                                 "Popping state [Pause]",
                                 "push pause menu",
                                 "Exiting game from singleplayer state",
                                 "Trying to push state [Main menu]",
                                 "user asked to quit"};
  std::size_t at = 0;
  for (const char* record : inOrder) {
    at = run.Output.find(record, at);
    ASSERT_NE(at, std::string::npos) << record << " missing, or out of order:\n" << run.Output;
    ++at;
  }

  // The pictures go to the pictures folder, never into the data folder.
  EXPECT_THAT(run.Output, HasSubstr("Screenshot (F12) into [" + (folder / "ivromel").string() + "]"));

  irr::IrrlichtDevice* device = test::createQuietDevice(irr::video::EDT_NULL, {64, 64});
  ASSERT_NE(device, nullptr);
  irr::video::IVideoDriver* driver = device->getVideoDriver();
  irr::video::IImage* shots[4] = {};
  for (int i = 0; i < 4; ++i) {
    const std::string file = (folder / "ivromel" / ("screenshot" + std::to_string(i + 1) + ".jpg")).string();
    shots[i] = driver->createImageFromFile(file.c_str());
    ASSERT_NE(shots[i], nullptr) << file;
  }
  const test::SCraftPixels level = test::craftPixels(shots[0]), moved = test::craftPixels(shots[1]);
  EXPECT_GT(level.Count, 3000u) << "the craft over the sea";
  EXPECT_GT(moved.Count, 2000u) << "the camera follows the craft";
  EXPECT_GT(moved.LeftLower, level.LeftLower + 15.0) << "Left banks the jet into its turn";
  const irr::core::dimension2du size = shots[2]->getDimension();
  EXPECT_LT(countDark(shots[2]), size.getArea() / 10) << "the pause menu over the level, not on black";
  EXPECT_LT(meanBrightness(shots[2]), meanBrightness(shots[0]) * 0.7) << "the level dimmed under the pause menu";
  EXPECT_LT(countDark(shots[3]), size.getArea() / 10) << "a new main menu over its sky";
  for (irr::video::IImage* shot : shots)
    shot->drop();
  device->drop();
  std::filesystem::remove_all(folder);
}

TEST(GameProgram, PlayScriptRunsItOnAVirtualDisplayAndStopsIt) {
  const test::CScratchFolder settings;
  const test::SProcessResult run = test::runCommand(
      "XDG_CONFIG_HOME=" + settings.path().string() + " XDG_STATE_HOME=" + settings.path().string() +
      " timeout 60 bash " IVROMEL_SOURCE_DIR "/scripts/play.sh --virtual --seconds 3 " IVROMEL_BINARY_DIR);
  EXPECT_EQ(run.ExitStatus, 0) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("play: stopped the game after 3 seconds"));
  // The terminal shows warnings only; the log file every record.
  EXPECT_THAT(run.Output, Not(HasSubstr("State loaded, pushing it onto the stack")));
  std::ostringstream log;
  log << std::ifstream(settings.path() / "ivromel" / "ivromel-game.log").rdbuf();
  EXPECT_THAT(log.str(), HasSubstr("State loaded, pushing it onto the stack"));
}

} // namespace
