#ifndef IVROMEL_AUDIO_OPENAL_CMUSICSTREAM_H
#define IVROMEL_AUDIO_OPENAL_CMUSICSTREAM_H

#include "audio/openal/COggFile.h"

#include <al.h>

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

//! One looping music streamed from its file through a queue of buffers on a
//! source of its own, with a level that fades in and out over time. The file
//! starts again at its end inside the same buffer, so the loop has no gap.
class CMusicStream {
public:
  static constexpr int BufferCount = 6;
  static constexpr long BufferFrames = 8192;

  CMusicStream();
  ~CMusicStream();
  CMusicStream(const CMusicStream&) = delete;
  CMusicStream& operator=(const CMusicStream&) = delete;

  //! Whether the source and buffers could be made.
  bool isValid() const { return _source != 0; }

  //! Plays a music from its start, its level rising from silence to full over
  //! fadeSeconds (at once for 0), scaled by volume. False, after a Warning
  //! with the path, when the file cannot be played.
  bool start(const std::string& name, float fadeSeconds, float volume);
  //! Silences it now and closes the file.
  void stop();
  //! Lowers the level to silence over seconds, then stops.
  void fadeOut(float seconds);
  //! Brings the level back to full over seconds (a music fading out comes back).
  void fadeIn(float seconds);
  void setPaused(bool paused);

  //! Refills the buffers that have been played, advances the fade by elapsed
  //! seconds and applies the volume. Restarts the source if it ran dry.
  void update(float elapsed, float volume);

  bool isActive() const { return _active; }
  bool isPaused() const { return _paused; }
  const std::string& name() const { return _name; }
  float level() const { return _level; }
  ALuint source() const { return _source; }

private:
  //! Decodes the next part of the file into buffer; false with the reason when the data is damaged.
  bool fill(ALuint buffer, std::string& reason);
  void applyGain(float volume);

  ALuint _source = 0;
  ALuint _buffers[BufferCount] = {};
  COggFile _file;
  std::string _name;
  bool _active = false;
  bool _paused = false;
  float _level = 0.f;
  float _target = 0.f;
  //! Level change per second while fading.
  float _fadeSpeed = 0.f;
  //! The gain the source has (-1 before the first).
  float _gain = -1.f;
  std::vector<int16_t> _scratch;
};

} // namespace audio

#endif
