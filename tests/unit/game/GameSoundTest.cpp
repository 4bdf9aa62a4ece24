// The game program's sound: the OpenAL driver when an output opens, the
// engine's silent driver with one Warning when none does.
#include "game/GameSound.h"
#include "audio/CNullDriver.h"
#include "audio/openal/COpenALDriver.h"
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "support/EngineFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using ::testing::HasSubstr;

class GameSoundTest : public test::NullEngineTest {
protected:
  // Each test starts with the null driver in place and an empty log, so what is found later comes
  // from startGameSound().
  void SetUp() override {
    NullEngineTest::SetUp();
    _engine->useSoundManager(audio::createNullDriver());
    clearLog();
  }
};

TEST_F(GameSoundTest, WithoutAnAudioDeviceTheSilentDriverStaysAfterOneWarning) {
  ::setenv("ALSOFT_DRIVERS", "no-such-output", 1);
  // The failed start must leave this very driver in use, not another silent one, which is why the
  // pointers are compared.
  audio::ISoundManager* silent = _engine->getSoundManager();
  EXPECT_FALSE(startGameSound(*_engine));
  EXPECT_EQ(_engine->getSoundManager(), silent);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::Warning);
  EXPECT_THAT(records()[0].text(), HasSubstr("going on without sound"));
}

TEST_F(GameSoundTest, WithAnOutputTheOpenALDriverTakesOverWithEveryEffectLoaded) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  // OpenAL Soft's null output opens without hardware and names itself No Output, so the test needs
  // no sound card.
  ASSERT_TRUE(startGameSound(*_engine));
  audio::COpenALDriver* driver = dynamic_cast<audio::COpenALDriver*>(_engine->getSoundManager());
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(texts(cvn::Warning).empty()) << "every generated effect loads";
  EXPECT_TRUE(logged(cvn::Notice, "Sound on the audio device [No Output]"));

  stopGameSound(*_engine);
  // After the stop there is no manager at all, not the silent driver again.
  EXPECT_EQ(_engine->getSoundManager(), nullptr);
}

// As the game starts: the device opened while the engine started is the one
// used, with the records of a direct start (one output a process: the library
// reads its choice once).
TEST_F(GameSoundTest, TheDeviceOpenedDuringStartUpIsTaken) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  audio::COpenALOpening opening;
  ASSERT_TRUE(startGameSound(*_engine, &opening));
  EXPECT_NE(dynamic_cast<audio::COpenALDriver*>(_engine->getSoundManager()), nullptr);
  EXPECT_EQ(opening.take(), nullptr) << "the driver was taken";
  EXPECT_TRUE(logged(cvn::Notice, "Sound on the audio device [No Output]"));
  stopGameSound(*_engine);
}

TEST_F(GameSoundTest, AnOpeningWithoutADeviceLeavesTheSilentDriverAfterOneWarning) {
  ::setenv("ALSOFT_DRIVERS", "no-such-output", 1);
  audio::ISoundManager* silent = _engine->getSoundManager();
  audio::COpenALOpening opening;
  EXPECT_FALSE(startGameSound(*_engine, &opening));
  EXPECT_EQ(_engine->getSoundManager(), silent);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::Warning);
  EXPECT_THAT(records()[0].text(), HasSubstr("going on without sound"));
}

} // namespace
