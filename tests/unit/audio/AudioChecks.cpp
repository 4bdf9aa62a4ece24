/*
 * Makes test tones, reads sounds back as float samples and drives a sound manager in real time.
 * Tones go out through the asset encoder and come back through the engine's decoder. The choice of
 * output rests on environment variables, which hold for the whole process and must be set before
 * the library reads them.
 */
#include "AudioChecks.h"

#include "audio/openal/COggFile.h"
#include "COggWriter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace test {

bool decodeOgg(const std::filesystem::path& path, SPcm& out) {
  audio::COggFile file;
  std::string reason;
  std::vector<int16_t> samples;
  // The samples are read only from a file that opened; on either failure out stays as it was.
  if (!file.open(path.string(), reason) || !file.readAll(samples, reason))
    return false;
  out.Channels = file.channels();
  out.Rate = file.rate();
  out.Samples.resize(samples.size());
  // Full scale fits [-1, 1): -32768 becomes -1 and 32767 about 0.99997.
  std::transform(samples.begin(), samples.end(), out.Samples.begin(), [](int16_t s) { return s / 32768.f; });
  return true;
}

void writeTone(const std::filesystem::path& path, float frequency, float seconds, float amplitude, int channels) {
  assetgen::SSound sound;
  sound.Channels = channels;
  sound.Rate = 44100;
  // The fraction is cut off: 0.25 s gives 11025 frames.
  const size_t frames = static_cast<size_t>(seconds * 44100.f);
  for (size_t i = 0; i < frames; ++i) {
    const float s = amplitude * std::sin(2.f * 3.14159265f * frequency * static_cast<float>(i) / 44100.f);
    for (int c = 0; c < channels; ++c)
      sound.Samples.push_back(s);
  }
  const std::vector<uint8_t> bytes = assetgen::COggWriter::encode(sound, 0.6f);
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // function returns.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path useWaveOutput(const std::filesystem::path& folder) {
  std::filesystem::path wave = writeWaveOutputConfig(folder);
  ::setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "wave", 1);
  return wave;
}

void runFor(audio::ISoundManager& sound, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    sound.update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

} // namespace test
