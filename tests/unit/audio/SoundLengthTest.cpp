// A sound whose headers state a length it does not hold: the game's own
// explosion with its last page's granule position (the stream's length in
// frames) changed. Nothing is allocated from that length: the sound is
// refused with a Warning naming it, and the others play on.
#include "audio/openal/COggFile.h"
#include "audio/openal/COpenALDriver.h"
#include "COggWriter.h"
#include "corvane/logging/ELogLevel.h"
#include "support/DamagedFiles.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const char* const Explosion = IVROMEL_DATA_DIR "/sounds/explosion.ogg";

class SoundLengthTest : public test::LoggedTest {
protected:
  // Writes a copy of the explosion stating the given granule and returns its path. The granule is
  // part of the file name, so the cases of one test do not overwrite each other's files.
  std::string damaged(std::uint64_t granule) const {
    std::string path = (_scratch.path() / ("granule" + std::to_string(granule) + ".ogg")).string();
    const std::vector<std::uint8_t> bytes = test::withLastGranule(test::readBytes(Explosion), granule);
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(test::writeBytes(path, bytes));
    return path;
  }

  test::CScratchFolder _scratch;
};

TEST_F(SoundLengthTest, ALengthBeyondTenMinutesIsRefusedBeforeDecoding) {
  audio::COggFile good;
  std::string reason;
  ASSERT_TRUE(good.open(Explosion, reason)) << reason;
  // Length and rate come from the undamaged file, so the cases below follow the sound if it is
  // generated anew. At 44100 Hz the limit would be 600 * 44100 = 26460000 frames.
  const long long frames = good.frames();
  const long rate = good.rate();
  ASSERT_GT(frames, 0);
  const std::string limit = "more than the " + std::to_string(audio::MaxSoundSeconds * rate) + " frames (600 s at " +
                            std::to_string(rate) + " Hz) a sound may last";

  struct SCase {
    std::uint64_t Granule;
    bool Decodes;
  };
  // The stated length counts from the first audio page's start; frames + 1000 stays within the limit.
  const SCase cases[] = {{static_cast<std::uint64_t>(frames) + 1000, true},
                         {static_cast<std::uint64_t>(audio::MaxSoundSeconds * rate) * 2, false},
                         {1ull << 36, false},
                         {1ull << 62, false}};
  // The refused lengths go from twice the limit to extremes: 1 << 36 has only zeros in its low 32
  // bits, and 1 << 62 frames of two bytes each would no longer fit a signed 64-bit count.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Granule);
    audio::COggFile file;
    // Opening succeeds even with a false length; it is readAll that refuses it.
    ASSERT_TRUE(file.open(damaged(c.Granule), reason)) << reason;
    std::vector<int16_t> samples;
    EXPECT_EQ(file.readAll(samples, reason), c.Decodes) << reason;
    if (c.Decodes) {
      // Stating 1000 frames too many must not cost the real sound: at most 4096 samples may be
      // missing against the good file.
      EXPECT_GE(samples.size(), static_cast<std::size_t>(frames * file.channels()) - 4096u);
    } else {
      EXPECT_THAT(reason, StartsWith("damaged header: it states "));
      EXPECT_THAT(reason, HasSubstr(limit));
      EXPECT_TRUE(samples.empty());
    }
  }
}

// Covers a rate below the accepted range and two inside it; the upper bound is checked only
// through the text of the reason.
TEST_F(SoundLengthTest, OnlyRatesThatArePlayedOpen) {
  struct SCase {
    long Rate;
    bool Opens;
  };
  for (const SCase& c : {SCase{500, false}, SCase{8000, true}, SCase{96000, true}}) {
    SCOPED_TRACE(c.Rate);
    assetgen::SSound sound;
    sound.Channels = 1;
    sound.Rate = c.Rate;
    // A tenth of a second at a constant level, 50 samples at 500 Hz and 9600 at 96000 Hz: only the
    // rate matters here.
    sound.Samples.assign(static_cast<std::size_t>(c.Rate / 10), 0.25f);
    const std::string path = (_scratch.path() / "rate.ogg").string();
    ASSERT_TRUE(test::writeBytes(path, assetgen::COggWriter::encode(sound, 0.6f)));
    audio::COggFile file;
    std::string reason;
    EXPECT_EQ(file.open(path, reason), c.Opens) << reason;
    if (!c.Opens) {
      // The text can name 500 Hz outright because that is the only refused case.
      EXPECT_EQ(reason, "a sample rate of 500 Hz, outside the 1000 to 192000 Hz that are played");
    }
  }
}

TEST_F(SoundLengthTest, TheDriverNamesTheSoundAndPlaysTheOthers) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  std::unique_ptr<audio::COpenALDriver> driver(audio::createOpenALDriver());
  ASSERT_NE(driver, nullptr);
  const std::string path = damaged(1ull << 62);
  // Creating the driver logs as well, so its records are dropped before the calls under test.
  clearLog();

  EXPECT_FALSE(driver->preload(path));
  driver->playEffect(path);
  const std::vector<std::string> warnings = texts(cvn::Warning);
  // One matcher means exactly one warning, although the sound was asked for twice: the play after
  // the failed preload adds none.
  ASSERT_THAT(warnings, ElementsAre(StartsWith("Could not load the sound [" + path + "]: damaged header: it states ")));
  EXPECT_EQ(driver->busyVoices(), 0u);

  // The same driver then loads the undamaged original and gives it a voice, so the refusal left
  // nothing blocked.
  EXPECT_TRUE(driver->preload(Explosion));
  driver->playEffect(Explosion);
  driver->update();
  EXPECT_EQ(driver->busyVoices(), 1u);
}

} // namespace
