#ifndef IVROMEL_TESTS_SUPPORT_SOUNDCHECKS_H
#define IVROMEL_TESTS_SUPPORT_SOUNDCHECKS_H

// Listening by numbers: recorded or decoded sound as samples, and the figures
// that tell whether it is what was asked for.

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

//! Writes folder/alsoft.conf for OpenAL Soft's wave-file writer (16-bit
//! stereo at 44.1 kHz, no dither, so that silence is exactly zero) and returns
//! the file it will write. A program uses it with ALSOFT_CONF set to the
//! configuration and ALSOFT_DRIVERS=wave, before its first OpenAL call.
std::filesystem::path writeWaveOutputConfig(const std::filesystem::path& folder);

} // namespace test

#endif
