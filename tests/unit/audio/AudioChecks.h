#ifndef TESTS_UNIT_AUDIO_AUDIOCHECKS_H
#define TESTS_UNIT_AUDIO_AUDIOCHECKS_H

// Listening by numbers: decoded sounds and recorded output as samples, and
// the figures that tell whether they are what was asked for.

#include "audio/ISoundManager.h"

#include <filesystem>
#include <string>
#include <vector>

namespace test {

//! Interleaved samples in [-1, 1].
struct SPcm {
  int Channels = 0;
  long Rate = 0;
  std::vector<float> Samples;

  size_t frames() const { return Channels ? Samples.size() / static_cast<size_t>(Channels) : 0; }
  double seconds() const { return Rate ? static_cast<double>(frames()) / static_cast<double>(Rate) : 0.; }
  //! One channel, or the mean of all for -1, between two times in seconds.
  std::vector<float> channel(int c, double from = 0., double to = 1e9) const;
};

//! A 16-bit or 32-bit float WAV file, plain or extensible header. A header
//! whose data size was never filled in counts the rest of the file.
bool readWave(const std::filesystem::path& path, SPcm& out);
//! An Ogg Vorbis file through the engine's decoder.
bool decodeOgg(const std::filesystem::path& path, SPcm& out);

float rms(const std::vector<float>& samples);
float peak(const std::vector<float>& samples);
//! Frequency of a steady tone from its zero crossings.
double toneFrequency(const std::vector<float>& samples, long rate);
//! RMS of successive windows of that many samples.
std::vector<float> windowLevels(const std::vector<float>& samples, size_t window);
//! Shares of the energy below 250 Hz, 250 Hz-2 kHz, 2-8 kHz and above 8 kHz
//! (averaged over Hann windows of 4096 samples), and the spectral centroid.
struct SSpectrum {
  float Shares[4] = {};
  float Centroid = 0.f;
};
SSpectrum spectrum(const std::vector<float>& samples, long rate);

//! Writes a sine as an Ogg Vorbis file: frequency in Hz, amplitude in [0, 1].
void writeTone(const std::filesystem::path& path, float frequency, float seconds, float amplitude, int channels = 1);

//! OpenAL Soft's wave-file writer as the default output of this process,
//! through ALSOFT_DRIVERS and an alsoft.conf in folder (set before any OpenAL
//! call). The file is complete once the driver is deleted.
std::filesystem::path useWaveOutput(const std::filesystem::path& folder);
//! Lets time pass for a driver as the frame loop does: update every 5 ms.
void runFor(audio::ISoundManager& sound, double seconds);

} // namespace test

#endif
