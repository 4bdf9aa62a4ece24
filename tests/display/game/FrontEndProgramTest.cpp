// The game program's craft choice and high scores as a player meets them:
// real mouse and keyboard input on a virtual display, two runs of the game.
#include "support/DeviceFixtures.h"
#include "support/ProcessRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

//! Pixels of a neutral grey from low to high below the top third of a level's
//! picture (the sea and the sky are blue there): the crafts' paint.
unsigned greyPixels(irr::video::IImage* image, irr::u32 low, irr::u32 high) {
  unsigned n = 0;
  const irr::core::dimension2du size = image->getDimension();
  for (irr::u32 y = size.Height / 3; y < size.Height; ++y)
    for (irr::u32 x = 0; x < size.Width; ++x) {
      const irr::video::SColor c = image->getPixel(x, y);
      const irr::u32 least = std::min({c.getRed(), c.getGreen(), c.getBlue()});
      const irr::u32 most = std::max({c.getRed(), c.getGreen(), c.getBlue()});
      n += least >= low && most <= high && most - least < 30 ? 1 : 0;
    }
  return n;
}

using ::testing::HasSubstr;
using ::testing::Not;

// The 800 x 600 window opens in the top-left corner; the menu's tab starts at
// (80, 240): Play at (170, 256), Scores at (180, 340), Quit at (190, 424),
// YF-19 at (290, 474) and YF-21 at (500, 474); the pause menu's Abort game at
// (420, 340). The game runs in a folder of its own (the data linked in), its
// screenshots in the pictures folder there.
const char* const Session = R"sh(
game=")sh" IVROMEL_BINARY_DIR R"sh(/bin/ivromel-game"
cd "$1"
export XDG_CONFIG_HOME="$1/settings"
export XDG_DATA_HOME="$1/share" XDG_STATE_HOME="$1/state" XDG_PICTURES_DIR="$1"
mkdir -p "$XDG_DATA_HOME/ivromel"
cat >"$XDG_DATA_HOME/ivromel/scores.xml" <<'XML'
<scores>
  <score name="Ada" points="900" kills="9" level="2" date="2024-05-01"/>
  <score name="Bob" points="99999999999999999999" kills="1" level="1" date="2024-05-01"/>
</scores>
XML
for entry in ")sh" IVROMEL_DATA_DIR R"sh("/*; do ln -s "$entry" .; done
await() {
  for i in $(seq 1 150); do [ "$(grep -c "$1" "$log")" -ge "${2:-1}" ] && return 0; sleep 0.2; done
  echo "GAME NEVER LOGGED: $1"
}
start() {
  log="$1/run$2.log"
  "$game" --verbose >"$log" 2>&1 &
  pid=$!
  window=$(timeout 30 xdotool search --sync --name 'Ivromel rocks your soul' | head -n 1)
  await 'State loaded, pushing it onto the stack'
  sleep 0.3
}
shot() {
  xdotool key F12
  for i in $(seq 1 25); do [ -s "ivromel/screenshot$1.jpg" ] && break; sleep 0.2; done
  sleep 0.3
}
# Run 1: the scores; a game with the YF-19, aborted; the YF-21 on the new menu; Quit.
start "$1" 1
xdotool mousemove --window "$window" 180 340 click 1
await 'Trying to push state \[High scores\]'
sleep 0.5
xdotool key space
await 'Popping state \[High scores\]'
sleep 0.3
xdotool mousemove --window "$window" 170 256 click 1
await 'State loaded, pushing it onto the stack' 2
sleep 1
shot 1
xdotool key Escape
await 'State loaded, pushing it onto the stack' 3
sleep 0.3
xdotool mousemove --window "$window" 420 340 click 1
await 'State loaded, pushing it onto the stack' 4
sleep 0.5
xdotool mousemove --window "$window" 500 474 click 1
await 'Craft chosen for the next game: YF-21'
sleep 0.3
xdotool mousemove --window "$window" 190 424 click 1
wait "$pid"
echo "run 1 exit status $?"
mv ivromel/screenshot1.jpg yf19.jpg
echo "=== settings after run 1"
cat "$XDG_CONFIG_HOME/ivromel/config.xml"
echo "=== log of run 1"
cat "$1/run1.log"
# Run 2: Play flies the YF-21.
start "$1" 2
xdotool mousemove --window "$window" 170 256 click 1
await 'State loaded, pushing it onto the stack' 2
sleep 1
shot 1
mv ivromel/screenshot1.jpg yf21.jpg
kill "$pid"
wait "$pid"
echo "=== log of run 2"
cat "$1/run2.log"
)sh";

TEST(FrontEndProgram, TheCraftChosenInOneRunFliesInTheNextAndADamagedScoreIsReported) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("ivromel-frontend-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string script = (folder / "session.sh").string();
  std::ofstream(script) << Session;
  const test::SProcessResult run =
      test::runCommand("timeout 150 xvfb-run -a -s '-screen 0 1024x768x24' bash " + script + " " + folder.string());

  EXPECT_THAT(run.Output, Not(HasSubstr("GAME NEVER LOGGED"))) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("run 1 exit status 0"));
  EXPECT_THAT(run.Output, HasSubstr("scores.xml: score 2: points \"99999999999999999999\" is not a whole number"))
      << "the damaged entry is reported at start-up";
  const std::string::size_type settings = run.Output.find("=== settings after run 1");
  const std::string::size_type second = run.Output.find("=== log of run 2");
  ASSERT_NE(settings, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_THAT(run.Output.substr(settings, second - settings), HasSubstr(R"(<game craft="YF-21" />)"));
  const std::string run2 = run.Output.substr(second);
  EXPECT_THAT(run2, HasSubstr("Notice: \tCraft rebuilt from [models/animated/yf21.b3d]"));
  EXPECT_LT(run2.find("Craft rebuilt from"), run2.find("Trying to push state [Game level]"));

  // The white YF-19 in the first game, the darker YF-21 in the second.
  irr::IrrlichtDevice* device = test::createQuietDevice(irr::video::EDT_NULL, {64, 64});
  ASSERT_NE(device, nullptr);
  irr::video::IImage* yf19 = device->getVideoDriver()->createImageFromFile((folder / "yf19.jpg").c_str());
  irr::video::IImage* yf21 = device->getVideoDriver()->createImageFromFile((folder / "yf21.jpg").c_str());
  ASSERT_NE(yf19, nullptr);
  ASSERT_NE(yf21, nullptr);
  const unsigned light19 = greyPixels(yf19, 150, 255), light21 = greyPixels(yf21, 150, 255);
  const unsigned mid19 = greyPixels(yf19, 60, 150), mid21 = greyPixels(yf21, 60, 150);
  EXPECT_GT(light19, 3000u);
  EXPECT_GT(mid21, 3000u);
  EXPECT_LT(light21 * 4, light19) << "light " << light19 << " / " << light21 << ", mid " << mid19 << " / " << mid21;
  EXPECT_GT(mid21, mid19 * 2) << "mid " << mid19 << " / " << mid21;
  yf19->drop();
  yf21->drop();
  device->drop();
  if (!std::getenv("KEEP_FRONTEND_RUN"))
    std::filesystem::remove_all(folder);
}

} // namespace
