// The game's sound as a player meets it: the game on a virtual display,
// driven by real mouse input (xdotool), with OpenAL Soft's wave-file writer or
// null output set in its environment, so no sound card is needed.
#include "support/ProcessRun.h"
#include "support/SoundChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The menu's tab starts at (80, 240) in the 800 x 600 window: Scores (the
// high-score table, which a key leaves) is centred at (180, 340), Quit at (190, 424).
const char* const Session = R"(
log=$(mktemp)
export XDG_STATE_HOME=$(mktemp -d)
await() {
  for i in $(seq 1 150); do grep -q "$1" "$log" && return 0; sleep 0.2; done
  echo "GAME NEVER LOGGED: $1"
}
"$GAME" --verbose >"$log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --name 'Ivromel rocks your soul' | head -n 1)
await 'State loaded, pushing it onto the stack'
sleep 1.5
xdotool mousemove --window "$window" 180 340 click 1
await 'Trying to push state \[High scores\]'
sleep 0.3
xdotool key space
await 'Popping state \[High scores\]'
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

class GameSoundSession : public ::testing::Test {
protected:
  void SetUp() override {
    _folder = fs::path(::testing::TempDir()) / ("ivromel-sound-" + std::to_string(::getpid()));
    fs::remove_all(_folder);
    fs::create_directories(_folder);
  }
  void TearDown() override { fs::remove_all(_folder); }

  //! Runs the session from a data folder with these environment settings, on a display of its own.
  test::SProcessResult play(const fs::path& dataFolder, const std::string& environment) {
    const fs::path script = _folder / "session.sh";
    std::ofstream(script) << Session;
    return test::runCommand("cd '" + dataFolder.string() + "' && IVROMEL_DATA_DIR='" + dataFolder.string() +
                            "' GAME='" IVROMEL_BINARY_DIR "/bin/ivromel-game' " + environment +
                            " timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' bash '" + script.string() + "'");
  }

  fs::path _folder;
};

TEST_F(GameSoundSession, TheMenuMusicIsHeardAndTheGameEndsCleanly) {
  const fs::path wave = test::writeWaveOutputConfig(_folder);
  const test::SProcessResult run =
      play(IVROMEL_DATA_DIR, "ALSOFT_DRIVERS=wave ALSOFT_CONF='" + (_folder / "alsoft.conf").string() + "'");
  ASSERT_THAT(run.Output, HasSubstr("\nexit status 0\n")) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("Notice: \tSound on the audio device [Wave File Writer]"));
  EXPECT_THAT(run.Output, ::testing::Not(HasSubstr("Warning:\tCould not"))) << run.Output;

  test::SPcm pcm;
  ASSERT_TRUE(test::readWave(wave, pcm));
  // The session lasts about two seconds from the menu's start, the first 0.4 s of the music fading in.
  ASSERT_GT(pcm.seconds(), 2.);
  const std::vector<float> music = pcm.channel(-1, 1., pcm.seconds() - 0.3);
  EXPECT_GT(test::rms(music), 0.02f);
  EXPECT_LT(test::peak(pcm.Samples), 1.f) << "nothing clips";
}

TEST_F(GameSoundSession, MissingAndDamagedSoundsAreReportedOnceAndTheGameGoesOn) {
  const fs::path data = _folder / "data";
  fs::copy(IVROMEL_DATA_DIR, data, fs::copy_options::recursive);
  fs::remove(data / "sounds/menu_music.ogg");
  std::ofstream(data / "sounds/click.ogg", std::ios::binary | std::ios::trunc) << std::string(2000, 'x');
  const test::SProcessResult run = play(data, "ALSOFT_DRIVERS=null");
  ASSERT_THAT(run.Output, HasSubstr("\nexit status 0\n")) << run.Output;

  const std::vector<std::string> records = test::consoleRecords(run.Output);
  const auto count = [&](const std::string& record) { return std::count(records.begin(), records.end(), record); };
  EXPECT_EQ(count("Warning:\tCould not load the sound [sounds/click.ogg]: not an Ogg Vorbis file"), 1) << run.Output;
  EXPECT_EQ(count("Warning:\tCould not load the music [sounds/menu_music.ogg]: No such file or directory"), 1)
      << run.Output;
  EXPECT_EQ(count("Notice: \tuser asked to quit"), 1);
}

} // namespace
