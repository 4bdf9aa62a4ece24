#ifndef IVROMEL_AUDIO_OPENAL_COGGFILE_H
#define IVROMEL_AUDIO_OPENAL_COGGFILE_H

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace audio {

//! The longest sound decoded whole (a sound effect): ten minutes.
constexpr long long MaxSoundSeconds = 600;
//! The most bytes of samples a sound decoded whole may take (ten minutes of
//! 48 kHz stereo hold 110 MiB).
constexpr std::size_t MaxSoundBytes = 128u * 1024 * 1024;
//! The sample rates that are played.
constexpr long MinSoundRate = 1000;
constexpr long MaxSoundRate = 192000;

//! An Ogg Vorbis file decoded to interleaved signed 16-bit samples, one or two channels.
class COggFile {
public:
  COggFile() = default;
  ~COggFile();
  COggFile(const COggFile&) = delete;
  COggFile& operator=(const COggFile&) = delete;

  //! Opens a file for decoding from its start; false with the reason when it
  //! is missing, is no Ogg Vorbis file, has a channel count other than 1 or 2
  //! or a sample rate outside MinSoundRate to MaxSoundRate.
  bool open(const std::string& path, std::string& reason);
  void close();
  bool isOpen() const { return _open; }

  int channels() const { return _channels; }
  long rate() const { return _rate; }
  //! The length in frames as the file states it.
  long long frames() const { return _frames; }

  //! Decodes up to frameCount frames into out (frameCount * channels samples).
  //! With loop, the file starts again at its end, so that the count is reached
  //! unless the file holds no sample at all. Returns the frames decoded, or -1
  //! with the reason when the data is damaged.
  long read(int16_t* out, long frameCount, bool loop, std::string& reason);
  //! Decodes the whole file from where it is, in chunks; false with the
  //! reason when it is damaged, holds no sample, or states or holds more than
  //! MaxSoundSeconds or MaxSoundBytes of sound. Nothing is allocated from the
  //! length the file states.
  bool readAll(std::vector<int16_t>& samples, std::string& reason);

private:
  OggVorbis_File _file{};
  bool _open = false;
  int _channels = 0;
  long _rate = 0;
  long long _frames = 0;
};

} // namespace audio

#endif
