/*
 * Turns WAV files into float samples and reduces those to figures a test can compare: level, peak,
 * pitch and spread over frequency. Typically readWave fills an SPcm, its channel method cuts out a
 * single-channel stretch, and the measuring functions take that plain vector. They expect one
 * channel, since interleaved samples would be read as successive moments. The last function
 * instead prepares an OpenAL Soft configuration, whose output file can later be read back here.
 */
#include "support/SoundChecks.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <fstream>
#include <iterator>

namespace test {

std::vector<float> SPcm::channel(int c, double from, double to) const {
  std::vector<float> out;
  const size_t first = static_cast<size_t>(std::max(0., from) * static_cast<double>(Rate));
  // The end frame is excluded, so adjoining stretches share no sample. At 44100 Hz, 0.5 to 1
  // second is frames 22050 to 44099; a time past the end is cut to the recording's length.
  const size_t last = std::min(frames(), static_cast<size_t>(std::max(0., to) * static_cast<double>(Rate)));
  for (size_t i = first; i < last; ++i) {
    if (c >= 0) {
      out.push_back(Samples[i * static_cast<size_t>(Channels) + static_cast<size_t>(c)]);
      continue;
    }
    float sum = 0.f;
    for (int k = 0; k < Channels; ++k)
      sum += Samples[i * static_cast<size_t>(Channels) + static_cast<size_t>(k)];
    out.push_back(sum / static_cast<float>(Channels));
  }
  return out;
}

namespace {

uint32_t le32(const unsigned char* p) {
  // The top byte is widened to unsigned first, because shifting a value of 128 or more by 24 would
  // reach an int's sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

} // namespace

// Walks the RIFF chunks and stops at the first data chunk. The format chunk has to come before it,
// as the samples are decoded with the format and bit depth seen so far. Channels and Rate may
// already be set when this returns false.
bool readWave(const std::filesystem::path& path, SPcm& out) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return false;
  int bits = 0, format = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    size_t size = le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      format = le16(chunk + 8);
      out.Channels = le16(chunk + 10);
      out.Rate = static_cast<long>(le32(chunk + 12));
      bits = le16(chunk + 22);
      if (format == 0xFFFE && size >= 40)
        format = le16(chunk + 32); // the sub-format's first two bytes
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The loop condition guarantees that the 8-byte chunk header fits, so this subtraction
      // cannot wrap below zero.
      if (size == 0 || at + 8 + size > bytes.size())
        size = bytes.size() - at - 8;
      const unsigned char* data = chunk + 8;
      out.Samples.clear();
      if (format == 1 && bits == 16) {
        // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1; an odd last byte
        // is dropped.
        for (size_t i = 0; i + 1 < size; i += 2)
          out.Samples.push_back(static_cast<int16_t>(le16(data + i)) / 32768.f);
      } else if (format == 3 && bits == 32) {
        for (size_t i = 0; i + 3 < size; i += 4) {
          float f;
          const uint32_t u = le32(data + i);
          // Copies the bit pattern; a cast would convert the integer's value instead.
          std::memcpy(&f, &u, 4);
          out.Samples.push_back(f);
        }
      } else {
        return false;
      }
      return out.Channels > 0;
    }
    // RIFF chunks are padded to an even length: a chunk of size 5 moves on by 8 + 5 + 1 = 14
    // bytes.
    at += 8 + size + (size & 1);
  }
  return false;
}

float rms(const std::vector<float>& samples) {
  if (samples.empty())
    return 0.f;
  double sum = 0.;
  for (float s : samples)
    sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float peak(const std::vector<float>& samples) {
  float largest = 0.f;
  for (float s : samples)
    largest = std::max(largest, std::fabs(s));
  return largest;
}

// Counts only rising crossings, one per period of a simple tone, so n crossings span n - 1
// periods. At 44100 Hz, crossings at samples 100, 200 and 300 give 2 * 44100 / 200 = 441 Hz. Fewer
// than two give 0.
double toneFrequency(const std::vector<float>& samples, long rate) {
  size_t first = 0, last = 0, crossings = 0;
  for (size_t i = 1; i < samples.size(); ++i)
    if (samples[i - 1] < 0.f && samples[i] >= 0.f) {
      if (!crossings)
        first = i;
      last = i;
      ++crossings;
    }
  if (crossings < 2)
    return 0.;
  return static_cast<double>(crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

// An incomplete window at the end is left out: 10 samples with a window of 4 give two levels. The
// window must be above zero, as it is the loop's step.
std::vector<float> windowLevels(const std::vector<float>& samples, size_t window) {
  std::vector<float> levels;
  for (size_t at = 0; at + window <= samples.size(); at += window)
    levels.push_back(rms(std::vector<float>(samples.begin() + at, samples.begin() + at + window)));
  return levels;
}

namespace {

// In-place radix-2 transform; the size must be a power of two. Elements are first put in
// bit-reversed order, then merged in blocks of doubling length.
void fft(std::vector<std::complex<float>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    // Swaps each pair once; without the test the second visit would undo it. Of 8 elements, 1
    // (001) trades places with 4 (100).
    if (i < j)
      std::swap(a[i], a[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const float angle = -2.f * 3.14159265f / static_cast<float>(length);
    const std::complex<float> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += length) {
      std::complex<float> w(1.f, 0.f);
      for (size_t k = 0; k < length / 2; ++k) {
        const std::complex<float> u = a[i + k], v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
        w *= step;
      }
    }
  }
}

} // namespace

SSpectrum spectrum(const std::vector<float>& samples, long rate) {
  const size_t n = 4096;
  std::vector<double> power(n / 2, 0.);
  std::vector<float> padded(samples);
  if (padded.size() < n)
    padded.resize(n, 0.f);
  // Frames overlap by half, so sound faded by the window's edge in one frame is near the middle of
  // a neighbouring one. 8192 samples give frames at 0, 2048 and 4096; shorter input was padded
  // with silence to fill one.
  for (size_t at = 0; at + n <= padded.size(); at += n / 2) {
    std::vector<std::complex<float>> frame(n);
    for (size_t i = 0; i < n; ++i) {
      const float hann = 0.5f - 0.5f * std::cos(2.f * 3.14159265f * static_cast<float>(i) / static_cast<float>(n));
      frame[i] = padded[at + i] * hann;
    }
    fft(frame);
    for (size_t k = 0; k < n / 2; ++k)
      power[k] += std::norm(frame[k]);
  }
  SSpectrum out;
  const double edges[] = {250., 2000., 8000.};
  double total = 0., weighted = 0.;
  double bands[4] = {};
  // Starts at 1 to keep a constant offset out of the shares and the centroid. At 44100 Hz a bin is
  // about 10.77 Hz wide, so bin 100, near 1077 Hz, falls in the second band.
  for (size_t k = 1; k < n / 2; ++k) {
    const double f = static_cast<double>(k) * static_cast<double>(rate) / static_cast<double>(n);
    const int band = f < edges[0] ? 0 : f < edges[1] ? 1 : f < edges[2] ? 2 : 3;
    bands[band] += power[k];
    total += power[k];
    weighted += power[k] * f;
  }
  // Silence has no energy to divide by and keeps the zeros.
  if (total > 0.) {
    for (int b = 0; b < 4; ++b)
      out.Shares[b] = static_cast<float>(bands[b] / total);
    out.Centroid = static_cast<float>(weighted / total);
  }
  return out;
}

std::filesystem::path writeWaveOutputConfig(const std::filesystem::path& folder) {
  std::filesystem::path wave = folder / "output.wav";
  // The temporary stream closes at the end of this statement, so the configuration is written out
  // before the path is returned.
  std::ofstream(folder / "alsoft.conf") << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                                           "hrtf = false\ndither = false\n[wave]\nfile = "
                                        << wave.string() << "\n";
  return wave;
}

} // namespace test
