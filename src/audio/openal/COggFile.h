#ifndef IVROMEL_AUDIO_OPENAL_COGGFILE_H
#define IVROMEL_AUDIO_OPENAL_COGGFILE_H

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

//! An Ogg Vorbis file decoded to interleaved signed 16-bit samples, one or two channels.
class COggFile {
public:
  COggFile() = default;
  ~COggFile();
  COggFile(const COggFile&) = delete;
  COggFile& operator=(const COggFile&) = delete;

  //! Opens a file for decoding from its start; false with the reason when it
  //! is missing, is no Ogg Vorbis file, or has a channel count other than 1 or 2.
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
  //! Decodes the whole file from where it is; false with the reason when it
  //! is damaged or holds no sample.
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
