// The game's mix heard through the sound driver and OpenAL Soft's wave-file writer, from where
// the level's camera listens: the same sounds played once with no mix (as every sound played
// before the game had one) and once with the game's, their levels printed side by side. The
// shots and explosions must stand out above the level's music, and the music must go down
// under a loud effect and come back after it.
#include "audio/openal/COpenALDriver.h"
#include "audio/SoundNames.h"
#include "COggWriter.h"
#include "game/GameSound.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/SoundChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

float decibels(float level) { return 20.f * std::log10(std::max(level, 1e-7f)); }

// The level's camera over the craft at the origin: 20 up, 50 behind, looking 60 ahead.
const irr::core::vector3df Listener(0, 20, -50), Ahead(0, 0, 60);
// Where the sounds come from: the craft's gun, and an enemy going up far across the arena.
const irr::core::vector3df Gun(0, 0, 3), FarAway(25, 0, 150);

//! Each sound's level (RMS over its loudest part, in dBFS) as heard with one mix, and the
//! music's.
struct SHeard {
  float Click = 0, Shot = 0, Explosion = 0, BigExplosion = 0, Music = 0;
  //! The music while a loud effect sounds (of which only its ducking is heard) and after it.
  float MusicDucked = 0, MusicAfter = 0;
};

class GameMixTest : public test::LoggedTest {
protected:
  void SetUp() override {
    LoggedTest::SetUp();
    _wave = test::writeWaveOutputConfig(_scratch.path());
    ::setenv("ALSOFT_CONF", (_scratch.path() / "alsoft.conf").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    // A silent effect that the mix treats as an explosion: what is heard of it is the ducking.
    assetgen::SSound silence;
    silence.Channels = 1;
    silence.Rate = 44100;
    silence.Samples.assign(44100, 0.f);
    const std::vector<uint8_t> bytes = assetgen::COggWriter::encode(silence, 0.4f);
    _silent = (_scratch.path() / "silent.ogg").string();
    std::ofstream(_silent, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    _start = Clock::now();
    _driver.reset(audio::createOpenALDriver());
    ASSERT_NE(_driver, nullptr);
    _driver->setListener(Listener, (Ahead - Listener).normalize(), {0, 1, 0});
    for (const char* name : {audio::sounds::Click, audio::sounds::Shot, audio::sounds::Explosion,
                             audio::sounds::BigExplosion, _silent.c_str()})
      ASSERT_TRUE(_driver->preload(name)) << name;
  }

  double now() const { return std::chrono::duration<double>(Clock::now() - _start).count(); }

  void runFor(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      _driver->update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  //! Plays the effects one after the other, then the music alone, then the music under the
  //! silent explosion; notes when each started.
  struct STimes {
    double Click, Shot, Explosion, BigExplosion, Music, Duck, After;
  };
  STimes play(const audio::SMix& mix) {
    _driver->setMix(audio::SMix());
    audio::SMix withSilence = mix;
    withSilence.Effects[_silent] = mix.of(audio::sounds::Explosion);
    _driver->setMix(withSilence);
    STimes t{};
    t.Click = now();
    _driver->playEffect(audio::sounds::Click);
    runFor(0.25);
    t.Shot = now();
    _driver->playEffect(audio::sounds::Shot, Gun);
    runFor(0.35);
    t.Explosion = now();
    _driver->playEffect(audio::sounds::Explosion, FarAway);
    runFor(0.7);
    _driver->stopAll();
    t.BigExplosion = now();
    _driver->playEffect(audio::sounds::BigExplosion, FarAway);
    runFor(0.7);
    _driver->stopAll();
    _driver->playMusic(audio::sounds::LevelMusic);
    runFor(0.8); // past its fade-in
    t.Music = now();
    runFor(1.5);
    t.Duck = now();
    _driver->playEffect(_silent);
    runFor(0.9);
    t.After = now(); // the silent effect has ended: the music comes back
    runFor(2.0);
    _driver->stopAll();
    runFor(0.2);
    return t;
  }

  static float level(const test::SPcm& pcm, double from, double to) {
    return decibels(test::rms(pcm.channel(-1, from, to)));
  }

  //! The loudest stretch of that length between from and to: the output runs a few
  //! milliseconds off the clock the calls are timed by.
  static float loudest(const test::SPcm& pcm, double from, double to, double length) {
    float best = -140.f;
    for (double at = from; at + length <= to; at += 0.01)
      best = std::max(best, level(pcm, at, at + length));
    return best;
  }

  static SHeard heard(const test::SPcm& pcm, const STimes& t) {
    SHeard h;
    // Each effect over its loudest part: a click's and a shot's 100 ms, an explosion's half-second.
    h.Click = loudest(pcm, t.Click - 0.1, t.Click + 0.2, 0.1);
    h.Shot = loudest(pcm, t.Shot - 0.1, t.Shot + 0.3, 0.1);
    h.Explosion = loudest(pcm, t.Explosion - 0.1, t.Explosion + 0.65, 0.5);
    h.BigExplosion = loudest(pcm, t.BigExplosion - 0.1, t.BigExplosion + 0.65, 0.5);
    h.Music = level(pcm, t.Music, t.Music + 1.4);
    h.MusicDucked = level(pcm, t.Duck + 0.25, t.Duck + 0.85);
    h.MusicAfter = level(pcm, t.After + 1.2, t.After + 1.9);
    return h;
  }

  const test::CScratchFolder _scratch{test::CScratchFolder::NotWorkingDirectory, "ivromel-mix"};
  std::filesystem::path _wave;
  std::string _silent;
  std::unique_ptr<audio::COpenALDriver> _driver;
  Clock::time_point _start;
};

TEST_F(GameMixTest, ShotsAndExplosionsStandOutAboveTheMusicWhichDucksUnderTheLoudOnes) {
  // The output's first moment is not measured: the first sound of a device comes out louder.
  _driver->playEffect(audio::sounds::Click);
  runFor(0.4);
  const STimes before = play(audio::SMix());
  const STimes after = play(gameMix());
  const double played = now();
  _driver.reset(); // completes the file
  test::SPcm pcm;
  ASSERT_TRUE(test::readWave(_wave, pcm));
  const SHeard a = heard(pcm, before), b = heard(pcm, after);
  std::printf("played for %.2f s, recorded %.2f s\n", played, pcm.seconds());
  std::printf("levels in dBFS (RMS), from the level's camera      no mix    game mix\n");
  std::printf("  menu click (flat)                               %7.1f    %7.1f\n", a.Click, b.Click);
  std::printf("  the craft's shot (54 units away)                %7.1f    %7.1f\n", a.Shot, b.Shot);
  std::printf("  explosion across the arena (206 units away)     %7.1f    %7.1f\n", a.Explosion, b.Explosion);
  std::printf("  the boss's explosion, as far                    %7.1f    %7.1f\n", a.BigExplosion, b.BigExplosion);
  std::printf("  level music                                     %7.1f    %7.1f\n", a.Music, b.Music);
  std::printf("  level music under a loud effect                 %7.1f    %7.1f\n", a.MusicDucked, b.MusicDucked);
  std::printf("  level music two seconds after it                %7.1f    %7.1f\n", a.MusicAfter, b.MusicAfter);
  std::printf("above the music: shot %+.1f -> %+.1f dB, explosion %+.1f -> %+.1f dB, under the click %+.1f -> "
              "%+.1f dB\n",
              a.Shot - a.Music, b.Shot - b.Music, a.Explosion - a.Music, b.Explosion - b.Music, a.Shot - a.Click,
              b.Shot - b.Click);

  // The sounds were heard at all (the measure measures).
  for (float l : {a.Click, a.Shot, a.Explosion, a.Music, b.Click, b.Shot, b.Explosion, b.Music})
    EXPECT_GT(l, -60.f);
  // Without a mix the shot sits well under the music and the far explosion under it too.
  EXPECT_LT(a.Shot - a.Music, -3.f);
  // With the game's: the shot and the explosions above the music, the shot no longer far under
  // the menu's click.
  EXPECT_GT(b.Shot - b.Music, 3.f);
  EXPECT_GT(b.Explosion - b.Music, 3.f);
  EXPECT_GT(b.BigExplosion - b.Music, 6.f);
  EXPECT_GT(b.Shot - b.Click, -3.f);
  // Ducked under the loud effect and back after it; not ducked without a mix.
  EXPECT_NEAR(a.MusicDucked, a.Music, 2.f);
  EXPECT_LT(b.MusicDucked, b.Music - 4.f);
  EXPECT_NEAR(b.MusicAfter, b.Music, 2.f);
}

} // namespace
