/*
 * Streams a music file through one OpenAL source by cycling a fixed set of buffers: start fills
 * and queues them all, and update unqueues those played, refills them through fill and queues them
 * again. The gain sent is _level, which update moves towards _target, times the volume the caller
 * passes. stop is the way back to the idle state, and runs before a new start, after a finished
 * fade-out and after a failed refill.
 */
#include "audio/openal/CMusicStream.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <algorithm>
#include <cmath>

namespace audio {

CMusicStream::CMusicStream() {
  // Clears an error left by earlier calls, so that the checks below see only their own.
  alGetError();
  alGenSources(1, &_source);
  if (alGetError() != AL_NO_ERROR) {
    _source = 0;
    return;
  }
  alGenBuffers(BufferCount, _buffers);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &_source);
    _source = 0;
    return;
  }
  // Music plays flat, the same in both ears wherever the listener goes.
  alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(_source, AL_POSITION, 0.f, 0.f, 0.f);
  alSourcef(_source, AL_ROLLOFF_FACTOR, 0.f);
}

CMusicStream::~CMusicStream() {
  if (!_source)
    return;
  // stop detaches the queued buffers, which OpenAL would not delete while a source holds them.
  stop();
  alDeleteSources(1, &_source);
  alDeleteBuffers(BufferCount, _buffers);
}

bool CMusicStream::start(const std::string& name, float fadeSeconds, float volume) {
  stop();
  if (!_source)
    return false;
  std::string reason;
  if (!_file.open(name, reason)) {
    cvn::Logger::log(cvn::Warning) << "Could not load the music [" << name << "]: " << reason;
    return false;
  }
  _name = name;
  _scratch.assign(static_cast<size_t>(BufferFrames * _file.channels()), 0);
  for (ALuint buffer : _buffers) {
    if (!fill(buffer, reason)) {
      cvn::Logger::log(cvn::Warning) << "Could not load the music [" << name << "]: " << reason;
      stop();
      return false;
    }
    alSourceQueueBuffers(_source, 1, &buffer);
  }
  _active = true;
  _paused = false;
  _target = 1.f;
  if (fadeSeconds > 0.f) {
    _level = 0.f;
    _fadeSpeed = 1.f / fadeSeconds;
  } else {
    _level = 1.f;
  }
  applyGain(volume);
  alSourcePlay(_source);
  return true;
}

void CMusicStream::stop() {
  if (!_source)
    return;
  alSourceStop(_source);
  // Unqueues every buffer: a stopped source counts all of its buffers as processed.
  alSourcei(_source, AL_BUFFER, 0);
  _file.close();
  _name.clear();
  _active = false;
  _paused = false;
  _level = 0.f;
  _target = 0.f;
  // Gains are not negative, so the next start sends its own whatever the source had.
  _gain = -1.f;
}

void CMusicStream::fadeOut(float seconds) {
  if (!_active)
    return;
  if (seconds <= 0.f) {
    stop();
    return;
  }
  // The slope is for the full range: from a level of 0.5, a fade of 2 seconds falls by 0.5 a
  // second and is silent after 1.
  _target = 0.f;
  _fadeSpeed = 1.f / seconds;
}

void CMusicStream::fadeIn(float seconds) {
  if (!_active)
    return;
  _target = 1.f;
  _fadeSpeed = seconds > 0.f ? 1.f / seconds : 0.f;
  if (seconds <= 0.f)
    _level = 1.f;
}

void CMusicStream::setPaused(bool paused) {
  if (!_active || paused == _paused)
    return;
  _paused = paused;
  if (paused)
    alSourcePause(_source);
  else
    alSourcePlay(_source);
}

void CMusicStream::update(float elapsed, float volume) {
  // A paused stream keeps its fade and gain as they are until it resumes.
  if (!_active || _paused)
    return;
  // The clamp lands exactly on _target, which the comparison with 0 below relies on.
  if (_level != _target) {
    const float step = _fadeSpeed * elapsed;
    _level = _level < _target ? std::min(_target, _level + step) : std::max(_target, _level - step);
  }
  if (_target == 0.f && _level == 0.f) {
    stop();
    return;
  }
  applyGain(volume);

  // At 48 kHz the buffers hold 6 * 8192 / 48000, about 1.02 seconds, so a longer gap between
  // updates lets the source run out and stop.
  ALint processed = 0;
  alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(_source, 1, &buffer);
    std::string reason;
    if (!fill(buffer, reason)) {
      // Logged before stop, which clears _name.
      cvn::Logger::log(cvn::Warning) << "Could not play the music [" << _name << "]: " << reason;
      stop();
      return;
    }
    alSourceQueueBuffers(_source, 1, &buffer);
  }
  ALint state = AL_STOPPED;
  alGetSourcei(_source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING)
    alSourcePlay(_source);
}

bool CMusicStream::fill(ALuint buffer, std::string& reason) {
  const long frames = _file.read(_scratch.data(), BufferFrames, true, reason);
  if (frames == 0)
    reason = "no sound in the file";
  if (frames <= 0)
    return false;
  alBufferData(buffer, _file.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, _scratch.data(),
               static_cast<ALsizei>(frames * _file.channels() * sizeof(int16_t)), static_cast<ALsizei>(_file.rate()));
  return true;
}

void CMusicStream::applyGain(float volume) {
  // Every change of a source's property is sent to the mixer: send only changes.
  const float gain = _level * volume;
  if (gain == _gain)
    return;
  _gain = gain;
  alSourcef(_source, AL_GAIN, gain);
}

} // namespace audio
