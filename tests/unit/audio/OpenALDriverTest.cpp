// The OpenAL driver heard through OpenAL Soft's wave-file writer (or its null
// output), set up in each test's own process: no sound card is needed.
#include "audio/openal/COpenALDriver.h"
#include "AudioChecks.h"
#include "corvane/logging/ELogLevel.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture that records what the driver plays: a test plays in real time with runFor, then calls
// recorded and measures windows of the result. Windows near the end are counted back from the
// recording's length, so they don't depend on how long the runs really took.
class WaveOutputTest : public test::LoggedTest {
protected:
  void SetUp() override {
    LoggedTest::SetUp();
    // The output has to be chosen before createOpenALDriver below, which opens the device.
    _wave = test::useWaveOutput(_scratch.path());
    test::writeTone(tone(), 440.f, 2.f, 0.5f);
    // 110 whole periods: the loop point falls on a zero crossing going up.
    test::writeTone(loop(), 440.f, 0.25f, 0.5f, 2);
    // 165 whole periods, so this loop joins as smoothly as the other.
    test::writeTone(otherLoop(), 660.f, 0.25f, 0.5f, 2);
    _driver.reset(audio::createOpenALDriver());
    ASSERT_NE(_driver, nullptr);
  }

  //! Closes the device, which completes the file, and reads it.
  test::SPcm recorded() {
    // The file is unfinished while the driver lives, so a test has to do all its playing before
    // this call.
    _driver.reset();
    test::SPcm pcm;
    EXPECT_TRUE(test::readWave(_wave, pcm));
    EXPECT_EQ(pcm.Channels, 2);
    EXPECT_EQ(pcm.Rate, 44100);
    return pcm;
  }

  std::string tone() const { return (_scratch.path() / "tone.ogg").string(); }
  std::string loop() const { return (_scratch.path() / "loop.ogg").string(); }
  std::string otherLoop() const { return (_scratch.path() / "loop660.ogg").string(); }

  // Members are destroyed in reverse order, so _driver goes first and closes its output while the
  // folder object still exists.
  test::CScratchFolder _scratch;
  std::filesystem::path _wave;
  std::unique_ptr<audio::COpenALDriver> _driver;
};

TEST_F(WaveOutputTest, APlayedSoundReachesTheOutputAndStopAllSilencesIt) {
  EXPECT_TRUE(_driver->isReady());
  _driver->playEffect(tone());
  test::runFor(*_driver, 0.4);
  _driver->stopAll();
  EXPECT_EQ(_driver->busyVoices(), 0u);
  test::runFor(*_driver, 0.4);
  const test::SPcm pcm = recorded();
  ASSERT_GT(pcm.seconds(), 0.7);

  const std::vector<float> playing = pcm.channel(-1, 0.1, 0.3);
  EXPECT_GT(test::rms(playing), 0.1f);
  EXPECT_NEAR(test::toneFrequency(playing, pcm.Rate), 440., 2.);
  // Flat: the same in both ears.
  EXPECT_NEAR(test::rms(pcm.channel(0, 0.1, 0.3)), test::rms(pcm.channel(1, 0.1, 0.3)), 0.01f);
  // The tone would go on for two seconds: the last 0.25 s are silent.
  EXPECT_EQ(test::peak(pcm.channel(-1, pcm.seconds() - 0.25)), 0.f);
}

// An effect played before the bank's worker is done with it: the play decodes
// it itself when the worker has not begun it, or waits for the decoding under
// way. Which of the two happens is up to the threads; either way the whole
// sound is heard from its start, never a part of it.
TEST_F(WaveOutputTest, AnEffectPlayedBeforeItsDecodingIsDoneSoundsWhole) {
  struct SCase {
    const char* Name;
    std::vector<std::string> AheadOfIt;
  };
  const std::string effect = (_scratch.path() / "effect.ogg").string();
  test::writeTone(effect, 550.f, 1.5f, 0.5f);
  const SCase cases[] = {{"first in the worker's queue", {}}, {"behind a longer sound", {tone(), loop()}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!_driver)
      _driver.reset(audio::createOpenALDriver());
    ASSERT_NE(_driver, nullptr);
    for (const std::string& name : c.AheadOfIt)
      _driver->prefetch(name);
    _driver->prefetch(effect);
    _driver->playEffect(effect);
    EXPECT_EQ(_driver->busyVoices(), 1u);
    test::runFor(*_driver, 0.6);
    _driver->stopAll();
    const test::SPcm pcm = recorded();
    ASSERT_GT(pcm.seconds(), 0.5);

    const std::vector<float> heard = pcm.channel(0, 0.05, 0.5);
    EXPECT_NEAR(test::toneFrequency(heard, pcm.Rate), 550., 2.);
    const std::vector<float> levels = test::windowLevels(heard, 441);
    ASSERT_GT(levels.size(), 40u);
    EXPECT_GT(levels[0], 0.1f);
    for (size_t i = 0; i < levels.size(); ++i)
      ASSERT_NEAR(levels[i], levels[0], 0.1f * levels[0]) << "window " << i;
  }
}

TEST_F(WaveOutputTest, PlacedSoundsComeFromTheirSide) {
  // The listener looks along the world's z axis: x is to its right.
  _driver->setListener({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {0.f, 1.f, 0.f});
  // 20 to the side and 5 ahead is about 76 degrees off the line of sight, enough for the near
  // channel to be more than twice as loud.
  _driver->playEffect(tone(), {20.f, 0.f, 5.f});
  test::runFor(*_driver, 0.4);
  _driver->stopAll();
  _driver->playEffect(tone(), {-20.f, 0.f, 5.f});
  test::runFor(*_driver, 0.4);
  const test::SPcm pcm = recorded();

  EXPECT_GT(test::rms(pcm.channel(1, 0.1, 0.3)), 2.f * test::rms(pcm.channel(0, 0.1, 0.3))) << "right";
  // The window from 0.3 s to 0.1 s before the end lies inside the second run of 0.4 s, when only
  // the left sound plays.
  const double later = pcm.seconds() - 0.3;
  EXPECT_GT(test::rms(pcm.channel(0, later, later + 0.2)), 2.f * test::rms(pcm.channel(1, later, later + 0.2)))
      << "left";
}

// Set points to a volume setter of the interface; Music picks whether the loop or the effect is
// played, so that each setter is tried on a sound it governs.
struct SVolumeCase {
  const char* Name;
  bool Music;
  void (audio::ISoundManager::*Set)(float);
};

class VolumeTest : public WaveOutputTest, public ::testing::WithParamInterface<SVolumeCase> {};

TEST_P(VolumeTest, HalfTheVolumeHalvesTheLevel) {
  if (GetParam().Music)
    _driver->playMusic(loop());
  else
    _driver->playEffect(tone());
  // Past the music's fade-in.
  test::runFor(*_driver, 0.7);
  (_driver.get()->*GetParam().Set)(0.5f);
  test::runFor(*_driver, 0.5);
  const test::SPcm pcm = recorded();

  const double end = pcm.seconds();
  const float full = test::rms(pcm.channel(-1, 0.45, 0.65));
  // Starts about 0.15 s after the change, leaving time for it to reach the output. Comparing the
  // two levels as a ratio keeps the tone's own level and its panning out of the test.
  const float half = test::rms(pcm.channel(-1, end - 0.35, end - 0.1));
  ASSERT_GT(full, 0.1f);
  EXPECT_NEAR(half / full, 0.5f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, VolumeTest,
    ::testing::Values(SVolumeCase{"MasterOnAnEffect", false, &audio::ISoundManager::setMasterVolume},
                      SVolumeCase{"MasterOnTheMusic", true, &audio::ISoundManager::setMasterVolume},
                      SVolumeCase{"Effects", false, &audio::ISoundManager::setEffectsVolume},
                      SVolumeCase{"Music", true, &audio::ISoundManager::setMusicVolume}),
    [](const ::testing::TestParamInfo<SVolumeCase>& info) { return info.param.Name; });

TEST_F(WaveOutputTest, MusicLoopsWithoutAGap) {
  // A quarter-second loop goes round eight times.
  _driver->playMusic(loop());
  test::runFor(*_driver, 2.2);
  const test::SPcm pcm = recorded();

  const std::vector<float> music = pcm.channel(0, 0.6, pcm.seconds() - 0.1);
  EXPECT_NEAR(test::toneFrequency(music, pcm.Rate), 440., 1.);
  // Every 5 ms carries the full tone (a gap or a restart would leave a quieter window) ...
  const std::vector<float> levels = test::windowLevels(music, 220);
  // About 1.5 s in windows of 220 samples gives some 300 levels. A window holds 2.2 periods of the
  // tone, so its level shifts slightly with the phase, within the 10% allowed below.
  ASSERT_GT(levels.size(), 200u);
  for (size_t i = 0; i < levels.size(); ++i)
    ASSERT_NEAR(levels[i], levels[0], 0.1f * levels[0]) << "window " << i;
  // ... and no step between samples is larger than the sine's own steepest one.
  const float steepest = test::peak(music) * 2.f * 3.14159265f * 440.f / 44100.f;
  // With a peak of 0.5 the steepest step is about 0.031 and the limit 0.038; the extra fifth
  // leaves room for the codec and the mixing.
  for (size_t i = 1; i < music.size(); ++i)
    ASSERT_LE(std::fabs(music[i] - music[i - 1]), 1.2f * steepest) << "sample " << i;
}

TEST_F(WaveOutputTest, AChangeOfMusicCrossFadesWithoutSilence) {
  _driver->playMusic(loop());
  test::runFor(*_driver, 1.);
  _driver->playMusic(otherLoop());
  EXPECT_EQ(_driver->currentMusic(), otherLoop());
  test::runFor(*_driver, 2.);
  const test::SPcm pcm = recorded();

  const double end = pcm.seconds();
  EXPECT_NEAR(test::toneFrequency(pcm.channel(0, 0.6, 0.95), pcm.Rate), 440., 1.);
  EXPECT_NEAR(test::toneFrequency(pcm.channel(0, end - 0.3, end - 0.05), pcm.Rate), 660., 1.);
  // Through the change the level never falls below that of the two tones at
  // half their level (the middle of a straight cross-fade).
  const std::vector<float> levels = test::windowLevels(pcm.channel(0, 0.6, end - 0.05), 441);
  // Two tones of different frequency at half level add by power: the square root of 0.25 + 0.25 is
  // 0.71 of the full level, and 0.65 leaves a margin below it.
  const float full = levels.front();
  for (size_t i = 0; i < levels.size(); ++i)
    ASSERT_GT(levels[i], 0.65f * full) << "window " << i;
}

TEST_F(WaveOutputTest, PausedMusicIsSilentAndGoesOnWhereItStopped) {
  _driver->playMusic(loop());
  test::runFor(*_driver, 0.7);
  _driver->pauseMusic(true);
  test::runFor(*_driver, 0.5);
  _driver->pauseMusic(false);
  test::runFor(*_driver, 0.5);
  const test::SPcm pcm = recorded();

  const double end = pcm.seconds();
  // The pause runs from 0.7 s to 1.2 s, and the window keeps clear of both ends. The peak has to
  // be exactly zero, so music merely turned down very low would not pass.
  EXPECT_EQ(test::peak(pcm.channel(-1, 0.85, 1.1)), 0.f) << "paused";
  EXPECT_GT(test::rms(pcm.channel(-1, end - 0.3, end - 0.05)), 0.1f) << "resumed";
}

//! OpenAL Soft's null output: it plays in time, records nothing.
class NullOutputTest : public test::LoggedTest {
protected:
  void SetUp() override {
    LoggedTest::SetUp();
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    test::writeTone(tone(), 440.f, 2.f, 0.5f);
    _driver.reset(audio::createOpenALDriver());
    ASSERT_NE(_driver, nullptr);
  }
  std::string tone() const { return (_scratch.path() / "tone.ogg").string(); }
  std::string file(const char* name) const { return (_scratch.path() / name).string(); }

  test::CScratchFolder _scratch;
  std::unique_ptr<audio::COpenALDriver> _driver;
};

//! The tone of the fixture as bytes, for the damaged copies below.
std::string toneBytes(const std::string& tone) {
  std::ifstream in(tone, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string noBytes(const std::string&) { return ""; }

std::string noise(const std::string&) { return std::string(3000, '\x5a'); }

//! Cut inside the headers.
std::string truncated(const std::string& tone) { return toneBytes(tone).substr(0, 80); }

//! The headers whole, then noise from the first audio page on (the first
//! page with a granule position: header pages have none).
std::string garbled(const std::string& tone) {
  std::string bytes = toneBytes(tone);
  // The search starts one byte on, so it passes over a page at offset 0. Bytes 6 to 13 of a page
  // hold its granule position: if the first non-zero byte from offset 6 on lies before offset 14,
  // the position is not zero and this is the first audio page.
  size_t audio = 0;
  for (;;) {
    audio = bytes.find("OggS", audio + 1);
    if (audio == std::string::npos || bytes.find_first_not_of('\0', audio + 6) < audio + 14)
      break;
  }
  // The noise is computed from the offset, so each run gets the same file. It overwrites the page
  // mark as well. If no page was found, audio is npos and the bytes stay as they are.
  for (size_t i = audio; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>((i * 7919u) >> 3);
  return bytes;
}

// Name is the file in the scratch folder and also, up to the dot, the test's name; Reason has to
// match the end of the logged warning exactly.
struct SBadFile {
  const char* Name;
  //! The file's bytes made from the good tone's path; none for a missing file.
  std::string (*Bytes)(const std::string& tone);
  const char* Reason;
};

// GoogleTest finds this by the argument's type and prints the name; otherwise it would dump the
// struct's bytes.
void PrintTo(const SBadFile& file, std::ostream* out) { *out << file.Name; }

class BadFileTest : public NullOutputTest, public ::testing::WithParamInterface<SBadFile> {};

TEST_P(BadFileTest, IsReportedOnceWithItsPathAndTheSoundGoesOn) {
  const SBadFile& bad = GetParam();
  const std::string path = file(bad.Name);
  if (bad.Bytes)
    std::ofstream(path, std::ios::binary) << bad.Bytes(tone());
  // Good music comes first, so that the failed change below has something to leave playing;
  // clearing the log then leaves only the bad file's warnings.
  _driver->playMusic(tone());
  clearLog();

  _driver->playEffect(path);
  _driver->playEffect(path, {1.f, 2.f, 3.f});
  EXPECT_FALSE(_driver->preload(path));
  _driver->playMusic(path);
  // Three failed tries as an effect give one warning and the try as music another; ElementsAre
  // also fails on extra or reordered messages.
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("Could not load the sound [" + path + "]: " + bad.Reason,
                                               "Could not load the music [" + path + "]: " + bad.Reason));
  EXPECT_EQ(_driver->busyVoices(), 0u);
  EXPECT_EQ(_driver->currentMusic(), tone()) << "the music playing goes on";

  _driver->playEffect(tone());
  _driver->update();
  EXPECT_EQ(_driver->busyVoices(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest,
                         ::testing::Values(SBadFile{"missing.ogg", nullptr, "No such file or directory"},
                                           SBadFile{"empty.ogg", &noBytes, "not an Ogg Vorbis file"},
                                           SBadFile{"noise.ogg", &noise, "not an Ogg Vorbis file"},
                                           SBadFile{"truncated.ogg", &truncated, "not an Ogg Vorbis file"},
                                           SBadFile{"garbled.ogg", &garbled, "no sound in the file"}),
                         [](const ::testing::TestParamInfo<SBadFile>& info) {
                           // Parameter names may hold only letters, digits and underscores, so
                           // missing.ogg becomes missing.
                           std::string name = info.param.Name;
                           return name.substr(0, name.find('.'));
                         });

// Decoded on the bank's worker: reported on the driver's own thread, once, by an
// update or at the first play, whichever comes first.
TEST_F(NullOutputTest, PrefetchedSoundsPlayAndAreReportedOnceOnTheDriversThread) {
  const std::string bad = file("noise.ogg"), later = file("later.ogg");
  std::ofstream(bad, std::ios::binary) << noise(tone());
  std::ofstream(later, std::ios::binary) << noise(tone());
  clearLog();
  for (const std::string& name : {tone(), bad, later, tone(), bad})
    _driver->prefetch(name);
  EXPECT_TRUE(texts(cvn::Warning).empty()) << "nothing reported from the worker";

  _driver->playEffect(tone());
  EXPECT_EQ(_driver->busyVoices(), 1u);
  _driver->playEffect(bad);
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("Could not load the sound [" + bad + "]: not an Ogg Vorbis file"));
  // The last one comes in with an update once the worker is done with it.
  for (int i = 0; i < 5000 && texts(cvn::Warning).size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _driver->update();
  }
  _driver->playEffect(later);
  _driver->playEffect(bad);
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("Could not load the sound [" + bad + "]: not an Ogg Vorbis file",
                                               "Could not load the sound [" + later + "]: not an Ogg Vorbis file"));
  EXPECT_EQ(_driver->busyVoices(), 1u);
}

TEST_F(NullOutputTest, ThirtyTwoEffectsSoundAtOnceAndTheOldestGiveWayBeyondTheVoices) {
  for (int i = 0; i < 32; ++i)
    _driver->playEffect(tone(), {static_cast<float>(i), 0.f, 10.f});
  _driver->update();
  EXPECT_EQ(_driver->busyVoices(), 32u);
  // With the 32 already sounding this asks for 32 more than there are voices. The tone lasts 2 s,
  // so the count stays at VoiceCount because sounds are replaced, without a warning, and not
  // because some have ended.
  for (size_t i = 0; i < audio::COpenALDriver::VoiceCount; ++i)
    _driver->playEffect(tone());
  _driver->update();
  EXPECT_EQ(_driver->busyVoices(), audio::COpenALDriver::VoiceCount);
  EXPECT_TRUE(texts(cvn::Warning).empty());

  _driver->stopAll();
  EXPECT_EQ(_driver->busyVoices(), 0u);
}

TEST_F(NullOutputTest, FinishedEffectsGiveTheirVoicesBack) {
  const std::string blip = file("blip.ogg");
  test::writeTone(blip, 880.f, 0.05f, 0.5f);
  ASSERT_TRUE(_driver->preload(blip));
  for (int i = 0; i < 5; ++i)
    _driver->playEffect(blip);
  EXPECT_EQ(_driver->busyVoices(), 5u);
  test::runFor(*_driver, 0.3);
  EXPECT_EQ(_driver->busyVoices(), 0u);
}

TEST_F(NullOutputTest, VolumesAreClampedToZeroToOne) {
  _driver->setMasterVolume(1.5f);
  _driver->setEffectsVolume(-2.f);
  // Comparisons with NaN are false, so a plain clamp would let it through; here it has to become
  // 0.
  _driver->setMusicVolume(std::nanf(""));
  EXPECT_EQ(_driver->getMasterVolume(), 1.f);
  EXPECT_EQ(_driver->getEffectsVolume(), 0.f);
  EXPECT_EQ(_driver->getMusicVolume(), 0.f);
  _driver->setMasterVolume(0.42f);
  EXPECT_FLOAT_EQ(_driver->getMasterVolume(), 0.42f);
}

TEST_F(NullOutputTest, AskingForTheMusicPlayingChangesNothingAndStopMusicFadesItOut) {
  _driver->playMusic(tone());
  _driver->playMusic(tone());
  EXPECT_EQ(_driver->currentMusic(), tone());
  _driver->stopMusic();
  test::runFor(*_driver, audio::COpenALDriver::CrossFadeSeconds + 0.2);
  EXPECT_EQ(_driver->currentMusic(), "");
  EXPECT_TRUE(texts(cvn::Warning).empty());
}

// The fixture makes no driver: the test has to name an output that does not exist before it
// creates one.
class NoDeviceTest : public test::LoggedTest {};

//! The threads of this process.
size_t threadCount() {
  return static_cast<size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

// The device opened on a thread while start-up goes on: nothing is logged
// until it is taken, on the taker's thread, as createOpenALDriver logs. (The
// library reads its choice of output once a process: one output a test.)
TEST_F(NoDeviceTest, AnOpeningIsTakenOnceWithTheRecordsOfADirectOpening) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  audio::COpenALOpening opening;
  EXPECT_TRUE(records().empty());
  std::unique_ptr<audio::COpenALDriver> driver(opening.take());
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(driver->isReady());
  EXPECT_THAT(texts(), ElementsAre("Sound on the audio device [No Output]"));
  EXPECT_EQ(opening.take(), nullptr) << "taken once";
  EXPECT_EQ(records().size(), 1u);
  driver.reset();

  // Not taken: closed with the opening, silently. An open device keeps its
  // mixer's thread running: the process is back to the threads it had.
  clearLog();
  const size_t threads = threadCount();
  { audio::COpenALOpening unused; }
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(threadCount(), threads);
  audio::COpenALOpening opened;
  std::unique_ptr<audio::COpenALDriver> kept(opened.take());
  EXPECT_GT(threadCount(), threads) << "an open device is seen by its threads";
}

TEST_F(NoDeviceTest, AnOpeningWithoutADeviceGivesNoDriverAndOneWarningWhenTaken) {
  ::setenv("ALSOFT_DRIVERS", "no-such-output", 1);
  audio::COpenALOpening opening;
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(opening.take(), nullptr);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::Warning);
  EXPECT_THAT(records()[0].text(), HasSubstr("Could not open the audio device ["));
  EXPECT_THAT(records()[0].text(), HasSubstr("], going on without sound"));
  EXPECT_EQ(opening.take(), nullptr);
  EXPECT_EQ(records().size(), 1u);
}

TEST_F(NoDeviceTest, NoAudioDeviceGivesNoDriverAndOneWarning) {
  ::setenv("ALSOFT_DRIVERS", "no-such-output", 1);
  std::unique_ptr<audio::COpenALDriver> driver(audio::createOpenALDriver());
  EXPECT_EQ(driver, nullptr);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::Warning);
  EXPECT_THAT(records()[0].text(), HasSubstr("Could not open the audio device ["));
  EXPECT_THAT(records()[0].text(), HasSubstr("], going on without sound"));
}

} // namespace
