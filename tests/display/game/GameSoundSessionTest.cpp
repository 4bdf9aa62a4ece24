// The game's sound as a player meets it: the game on a virtual display,
// driven by real mouse input (xdotool), with OpenAL Soft's wave-file writer or
// null output set in its environment, so no sound card is needed.
#include "support/ProcessRun.h"
#include "support/ProgramSession.h"
#include "support/SoundChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The menu's tab starts at (80, 240) in the 800 x 600 window: Scores (the
// high-score table, which a key leaves) is centred at (180, 340), Quit at (190, 424).
class GameSoundSession : public ::testing::Test {
protected:
  //! Runs the session with these environment entries; the game's exit status.
  int play(const std::vector<std::string>& environment) {
    _game.start(test::GameExecutable, {"--verbose"}, environment);
    EXPECT_TRUE(_game.awaitWindow());
    EXPECT_TRUE(_game.awaitLog("State loaded, pushing it onto the stack"));
    test::pause(1.5);
    _game.click(180, 340);
    EXPECT_TRUE(_game.awaitLog("Trying to push state [High scores]"));
    test::pause(0.3);
    _game.key("space");
    EXPECT_TRUE(_game.awaitLog("Popping state [High scores]"));
    test::pause(0.3);
    _game.click(190, 424);
    const int status = _game.end();
    EXPECT_TRUE(_game.endedByItself());
    return status;
  }

  test::CProgramFolder _folder;
  test::CVirtualDisplay _display;
  test::CProgramSession _game{_folder, _display};
};

TEST_F(GameSoundSession, TheMenuMusicIsHeardAndTheGameEndsCleanly) {
  const fs::path wave = test::writeWaveOutputConfig(_folder.root());
  ASSERT_EQ(play({"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + (_folder.root() / "alsoft.conf").string()}), 0)
      << _game.output();
  const std::string output = _game.output();
  EXPECT_THAT(output, HasSubstr("Notice: \tSound on the audio device [Wave File Writer]"));
  EXPECT_THAT(output, ::testing::Not(HasSubstr("Warning:\tCould not"))) << output;

  test::SPcm pcm;
  ASSERT_TRUE(test::readWave(wave, pcm));
  // The session lasts about two seconds from the menu's start, the first 0.4 s of the music fading in.
  ASSERT_GT(pcm.seconds(), 2.);
  const std::vector<float> music = pcm.channel(-1, 1., pcm.seconds() - 0.3);
  EXPECT_GT(test::rms(music), 0.02f);
  EXPECT_LT(test::peak(pcm.Samples), 1.f) << "nothing clips";
}

TEST_F(GameSoundSession, MissingAndDamagedSoundsAreReportedOnceAndTheGameGoesOn) {
  _folder.copyData("sounds");
  fs::remove(_folder.data() / "sounds/menu_music.ogg");
  std::ofstream(_folder.data() / "sounds/click.ogg", std::ios::binary | std::ios::trunc) << std::string(2000, 'x');
  ASSERT_EQ(play({"ALSOFT_DRIVERS=null"}), 0) << _game.output();
  const std::string output = _game.output();

  const std::vector<std::string> records = test::consoleRecords(output);
  const auto count = [&](const std::string& record) { return std::count(records.begin(), records.end(), record); };
  EXPECT_EQ(count("Warning:\tCould not load the sound [sounds/click.ogg]: not an Ogg Vorbis file"), 1) << output;
  EXPECT_EQ(count("Warning:\tCould not load the music [sounds/menu_music.ogg]: No such file or directory"), 1)
      << output;
  EXPECT_EQ(count("Notice: \tuser asked to quit"), 1);
}

} // namespace
