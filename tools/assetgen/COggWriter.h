#ifndef IVROMEL_TOOLS_ASSETGEN_COGGWRITER_H
#define IVROMEL_TOOLS_ASSETGEN_COGGWRITER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

//! Samples of one sound: interleaved frames of Channels floats in [-1, 1].
struct SSound {
  int Channels = 1;
  long Rate = 44100;
  std::vector<float> Samples;

  size_t frames() const { return Samples.size() / static_cast<size_t>(Channels); }
  double seconds() const { return static_cast<double>(frames()) / static_cast<double>(Rate); }
};

//! Encodes sounds as Ogg Vorbis (variable bit rate) with libvorbisenc. The
//! stream serial number is fixed, so the same samples give the same bytes.
class COggWriter {
public:
  //! quality from -0.1 to 1 (0.4 is about 128 kbit/s for stereo). Empty on failure.
  static std::vector<uint8_t> encode(const SSound& sound, float quality = 0.5f);
};

} // namespace assetgen

#endif
