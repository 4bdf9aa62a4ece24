// The generated sounds as the game decodes them: none clips, the effects start
// and end in silence, the music loops are long and join without a click.
#include "audio/SoundNames.h"
#include "AudioChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

float decibels(float level) { return 20.f * std::log10(std::max(level, 1e-6f)); }

void printFigures(const char* name, const test::SPcm& pcm) {
  const std::vector<float> mix = pcm.channel(-1);
  const test::SSpectrum bands = test::spectrum(mix, pcm.Rate);
  std::printf("%-26s %d ch %7.3f s  peak %6.2f dBFS  RMS %6.2f dBFS  <250 %4.0f%%  <2k %4.0f%%  <8k %4.0f%%  >8k "
              "%4.0f%%  centroid %5.0f Hz\n",
              name, pcm.Channels, pcm.seconds(), decibels(test::peak(pcm.Samples)), decibels(test::rms(mix)),
              100.f * bands.Shares[0], 100.f * bands.Shares[1], 100.f * bands.Shares[2], 100.f * bands.Shares[3],
              bands.Centroid);
}

//! The step between successive samples that only one step in a thousand exceeds.
float typicalLargeStep(const std::vector<float>& samples) {
  std::vector<float> steps;
  for (size_t i = 1; i < samples.size(); ++i)
    steps.push_back(std::fabs(samples[i] - samples[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
  return steps[steps.size() * 999 / 1000];
}

class GeneratedEffect : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedEffect, IsMonoUnclippedAndStartsAndEndsInSilence) {
  test::SPcm pcm;
  ASSERT_TRUE(test::decodeOgg(GetParam(), pcm)) << GetParam();
  printFigures(GetParam(), pcm);
  EXPECT_EQ(pcm.Channels, 1) << "only mono sounds can be placed in 3D";
  EXPECT_EQ(pcm.Rate, 44100);
  EXPECT_GT(pcm.seconds(), 0.03);
  EXPECT_LT(pcm.seconds(), 4.);
  EXPECT_LT(test::peak(pcm.Samples), 0.95f) << "no clipping, with a margin for the codec";
  EXPECT_GT(test::peak(pcm.Samples), 0.2f) << "loud enough to be heard";
  // It starts and ends at zero and comes in and goes out over a few samples:
  // a jump from silence in one step is heard as a click.
  const std::vector<float> samples = pcm.channel(0);
  float startStep = 0.f, endStep = 0.f;
  for (size_t i = 1; i < 22; ++i) // the first half millisecond
    startStep = std::max(startStep, std::fabs(samples[i] - samples[i - 1]));
  for (size_t i = samples.size() - 88; i < samples.size(); ++i) // the last two
    endStep = std::max(endStep, std::fabs(samples[i] - samples[i - 1]));
  std::printf("  first sample %.4f, last %.4f, largest step in the first 0.5 ms %.4f, in the last 2 ms %.4f\n",
              samples.front(), samples.back(), startStep, endStep);
  EXPECT_LT(std::fabs(samples.front()), 0.02f);
  EXPECT_LT(std::fabs(samples.back()), 0.01f);
  EXPECT_LT(startStep, 0.05f);
  EXPECT_LT(endStep, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedEffect, ::testing::ValuesIn(audio::sounds::Effects),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = std::string(info.param).substr(7);
                           return name.substr(0, name.find('.'));
                         });

class GeneratedMusic : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedMusic, LoopsForAMinuteWithoutASeam) {
  test::SPcm pcm;
  ASSERT_TRUE(test::decodeOgg(GetParam(), pcm)) << GetParam();
  printFigures(GetParam(), pcm);
  EXPECT_EQ(pcm.Channels, 2);
  EXPECT_EQ(pcm.Rate, 44100);
  EXPECT_GE(pcm.seconds(), 60.);
  EXPECT_LT(test::peak(pcm.Samples), 0.95f);
  const float level = decibels(test::rms(pcm.Samples));
  EXPECT_GT(level, -30.f);
  EXPECT_LT(level, -10.f);
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    const std::vector<float> samples = pcm.channel(c);
    // The step from the last sample back to the first is an ordinary one.
    const float seam = std::fabs(samples.front() - samples.back());
    const float ordinary = typicalLargeStep(samples);
    std::printf("  channel %d: seam step %.4f, 99.9th percentile step %.4f\n", c, seam, ordinary);
    EXPECT_LE(seam, ordinary);
    // And the music does not fade towards the loop point.
    const float end = test::rms(pcm.channel(c, pcm.seconds() - 0.25));
    const float start = test::rms(pcm.channel(c, 0., 0.25));
    EXPECT_GT(end, 0.25f * test::rms(samples));
    EXPECT_GT(start, 0.25f * test::rms(samples));
  }
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedMusic, ::testing::ValuesIn(audio::sounds::Musics),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = std::string(info.param).substr(7);
                           return name.substr(0, name.find('.'));
                         });

} // namespace
