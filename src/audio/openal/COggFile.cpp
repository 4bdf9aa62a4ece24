/*
 * Decodes Ogg Vorbis files through vorbisfile, either piece by piece with read or whole with
 * readAll, itself a loop over read. open comes first: it sets the channel count and rate on which
 * the sizes in both depend, and refuses files outside the limits. Failures come back as a reason
 * text for the caller to report.
 */
#include "audio/openal/COggFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace audio {

namespace {

std::string openError(int code) {
  switch (code) {
  case OV_ENOTVORBIS:
    return "not an Ogg Vorbis file";
  case OV_EREAD:
    return "could not be read";
  case OV_EVERSION:
    return "Vorbis version not supported";
  case OV_EBADHEADER:
  case OV_EFAULT:
  default:
    return "damaged header";
  }
}

std::string readError(long code) {
  switch (code) {
  case OV_HOLE:
    return "damaged data (a page is missing or corrupt)";
  case OV_EBADLINK:
    return "damaged data (an invalid stream section)";
  case OV_EINVAL:
    return "damaged header";
  default:
    return "damaged data";
  }
}

} // namespace

COggFile::~COggFile() { close(); }

bool COggFile::open(const std::string& path, std::string& reason) {
  close();
  FILE* stream = std::fopen(path.c_str(), "rb");
  if (!stream) {
    reason = std::strerror(errno);
    return false;
  }
  // On success the decoder owns the stream and closes it with ov_clear.
  const int result = ov_open_callbacks(stream, &_file, nullptr, 0, OV_CALLBACKS_DEFAULT);
  if (result != 0) {
    // After a failed open the decoder has not taken the stream, so it is closed here.
    std::fclose(stream);
    reason = openError(result);
    return false;
  }
  _open = true;
  const vorbis_info* info = ov_info(&_file, -1);
  _channels = info ? info->channels : 0;
  _rate = info ? info->rate : 0;
  const ogg_int64_t total = ov_pcm_total(&_file, -1);
  // An unknown length becomes 0, which passes the check on the stated length in readAll and leaves
  // the limit to the count of decoded frames.
  _frames = total < 0 ? 0 : total;
  if (_channels != 1 && _channels != 2) {
    reason = std::to_string(_channels) + " channels, only mono or stereo is played";
    close();
    return false;
  }
  if (_rate < MinSoundRate || _rate > MaxSoundRate) {
    reason = "a sample rate of " + std::to_string(_rate) + " Hz, outside the " + std::to_string(MinSoundRate) + " to " +
             std::to_string(MaxSoundRate) + " Hz that are played";
    close();
    return false;
  }
  return true;
}

void COggFile::close() {
  if (_open)
    ov_clear(&_file);
  _open = false;
  _channels = 0;
  _rate = 0;
  _frames = 0;
}

long COggFile::read(int16_t* out, long frameCount, bool loop, std::string& reason) {
  const long frameBytes = 2L * _channels;
  long done = 0;
  // A file that gives nothing from its very start would make looping spin forever.
  bool emptySinceRewind = false;
  while (done < frameCount) {
    int section = 0;
    // ov_read may give less than asked, so the loop goes on from done. The arguments ask for
    // little-endian, two-byte, signed samples; a stereo frame takes 4 bytes, so 4096 bytes advance
    // done by 1024.
    const long bytes = ov_read(&_file, reinterpret_cast<char*>(out + done * _channels),
                               static_cast<int>((frameCount - done) * frameBytes), 0, 2, 1, &section);
    if (bytes < 0) {
      reason = readError(bytes);
      return -1;
    }
    if (bytes == 0) {
      // The first end of the file rewinds; a second one with nothing decoded in between ends the
      // loop, as does a failed seek, and the frames so far are returned.
      if (!loop || emptySinceRewind || ov_pcm_seek(&_file, 0) != 0)
        break;
      emptySinceRewind = true;
      continue;
    }
    emptySinceRewind = false;
    done += bytes / frameBytes;
  }
  return done;
}

bool COggFile::readAll(std::vector<int16_t>& samples, std::string& reason) {
  samples.clear();
  // The tighter limit wins: 48 kHz stereo gets 28800000 frames, the ten minutes, while 192 kHz
  // stereo gets 33554432 by size, about 174 seconds. The file has to be open, as a closed one has
  // a rate and channel count of 0 to divide by.
  const long long maxFrames =
      std::min<long long>(MaxSoundSeconds * _rate, static_cast<long long>(MaxSoundBytes / (2u * _channels)));
  const std::string limit = "more than the " + std::to_string(maxFrames) + " frames (" +
                            std::to_string(maxFrames / _rate) + " s at " + std::to_string(_rate) +
                            " Hz) a sound may last";
  if (_frames > maxFrames) {
    reason = "damaged header: it states " + std::to_string(_frames) + " frames, " + limit;
    return false;
  }
  const long chunk = 4096;
  std::vector<int16_t> buffer(static_cast<size_t>(chunk * _channels));
  long long decoded = 0;
  for (;;) {
    const long frames = read(buffer.data(), chunk, false, reason);
    if (frames < 0)
      return false;
    if (frames == 0)
      break;
    decoded += frames;
    // The file may hold more than its header states, so the decoded frames are counted too, before
    // they are appended.
    if (decoded > maxFrames) {
      samples.clear();
      samples.shrink_to_fit();
      reason = "it holds " + limit;
      return false;
    }
    samples.insert(samples.end(), buffer.begin(), buffer.begin() + frames * _channels);
  }
  if (samples.empty()) {
    reason = "no sound in the file";
    return false;
  }
  return true;
}

} // namespace audio
