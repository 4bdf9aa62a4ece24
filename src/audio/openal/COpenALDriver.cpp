/*
 * Plays effects on a fixed pool of OpenAL sources and music on two streams. play takes a voice
 * from _idle, or cuts off the oldest in _busy, sets it up from the mix and keeps that mix in
 * _voiceMix, from which updateDuck works out how far the music goes down. update has to run
 * regularly: it moves the duck and the fades, keeps the streams filled and returns ended voices to
 * _idle. COpenALOpening opens the device on a thread; its take makes the context current and hands
 * both to the driver, which closes them at its end.
 */
#include "audio/openal/COpenALDriver.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <alext.h>
#include <vector3d.h>

#include <algorithm>

namespace audio {

namespace {

//! Volumes outside [0, 1] (and NaN) are clamped.
float clampVolume(float volume) { return volume >= 0.f ? std::min(volume, 1.f) : 0.f; }

//! The world is left-handed (z into the screen), OpenAL right-handed (z out of it).
void toOpenAL(const irr::core::vector3df& v, ALfloat* out) {
  // Forward (0, 0, 1) becomes (0, 0, -1), the way OpenAL looks by default. Positions and
  // directions both go through here, so that left and right stay where they are.
  out[0] = v.X;
  out[1] = v.Y;
  out[2] = -v.Z;
}

std::string defaultDeviceName() {
  const ALCchar* name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
  return name && *name ? name : "default";
}

} // namespace

// The context has to be current already, as the two streams make their sources in the initializer
// list.
COpenALDriver::COpenALDriver(ALCdevice* device, ALCcontext* context)
    : _device(device), _context(context), _music(new CMusicStream()), _fading(new CMusicStream()),
      _lastUpdate(std::chrono::steady_clock::now()) {
  // With a reference distance of 15 and a rolloff of 1, a sound at distance 30 plays at 15 / 30,
  // half its gain; from MaxDistance on it stays at 15 / 600, or 0.025.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alGetError();
  for (size_t i = 0; i < VoiceCount; ++i) {
    ALuint voice = 0;
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR)
      break;
    alSourcef(voice, AL_REFERENCE_DISTANCE, ReferenceDistance);
    alSourcef(voice, AL_MAX_DISTANCE, MaxDistance);
    _idle.push_back(voice);
  }
  if (_idle.size() < VoiceCount)
    cvn::Logger::log(cvn::Warning) << "The audio device gives " << _idle.size() << " voices for effects instead of "
                                   << VoiceCount;
  setListener(irr::core::vector3df(0.f, 0.f, 0.f), irr::core::vector3df(0.f, 0.f, 1.f),
              irr::core::vector3df(0.f, 1.f, 0.f));
}

// stopAll moves the busy voices to _idle, so the loop deletes them all. Sources go before the
// buffers they may hold, and the context before its device.
COpenALDriver::~COpenALDriver() {
  stopAll();
  for (ALuint voice : _idle)
    alDeleteSources(1, &voice);
  _idle.clear();
  _music.reset();
  _fading.reset();
  _sounds.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(_context);
  alcCloseDevice(_device);
}

bool COpenALDriver::isReady() {
  ALCint connected = ALC_TRUE;
  if (alcIsExtensionPresent(_device, "ALC_EXT_disconnect"))
    alcGetIntegerv(_device, ALC_CONNECTED, 1, &connected);
  return connected == ALC_TRUE;
}

void COpenALDriver::update() {
  const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
  // A long stall (a level loading) goes on with the fades where they were.
  const float elapsed = std::min(std::chrono::duration<float>(now - _lastUpdate).count(), 0.1f);
  _lastUpdate = now;
  _sounds.collect();
  updateDuck(elapsed);
  _music->update(elapsed, musicGain());
  _fading->update(elapsed, musicGain());
  // The engine updates twice a frame; looking at every voice once in a while is enough.
  if (now - _lastReclaim >= ReclaimInterval) {
    _lastReclaim = now;
    reclaimVoices();
  }
}

void COpenALDriver::stopAll() {
  stopEffects();
  _music->stop();
  _fading->stop();
}

bool COpenALDriver::preload(const std::string& name) { return _sounds.buffer(name) != 0; }

void COpenALDriver::playEffect(const std::string& name) { play(name, false, irr::core::vector3df()); }

void COpenALDriver::playEffect(const std::string& name, const irr::core::vector3df& position) {
  play(name, true, position);
}

void COpenALDriver::play(const std::string& name, bool placed, const irr::core::vector3df& position) {
  // Looked up before a voice is taken, so that a sound without a buffer cuts off no other.
  const ALuint buffer = _sounds.buffer(name);
  if (!buffer)
    return;
  const ALuint voice = takeVoice();
  if (!voice)
    return;
  ALfloat at[3] = {0.f, 0.f, 0.f};
  if (placed)
    toOpenAL(position, at);
  const SEffectMix mix = _mix.of(name);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(voice, AL_SOURCE_RELATIVE, placed ? AL_FALSE : AL_TRUE);
  alSourcefv(voice, AL_POSITION, at);
  alSourcef(voice, AL_REFERENCE_DISTANCE, mix.ReferenceDistance);
  alSourcef(voice, AL_ROLLOFF_FACTOR, mix.Rolloff);
  // An effects volume of 0.8 and a GainDb of -6 give 0.8 * 0.501, about 0.4.
  alSourcef(voice, AL_GAIN, _effectsVolume * gainOfDb(mix.GainDb));
  alSourcePlay(voice);
  _busy.push_back(voice);
  _voiceMix[voice] = mix;
  // A loud effect takes the music down from its first sample.
  if (mix.DuckDb < _duckDb)
    updateDuck(0.f);
}

// The voice returned is in neither list until play puts it in _busy. The oldest is stopped first
// because OpenAL refuses a new buffer on a playing source; 0 means that there are no voices at
// all.
ALuint COpenALDriver::takeVoice() {
  if (_idle.empty())
    reclaimVoices();
  if (!_idle.empty()) {
    const ALuint voice = _idle.back();
    _idle.pop_back();
    return voice;
  }
  if (_busy.empty())
    return 0;
  const ALuint oldest = _busy.front();
  _busy.erase(_busy.begin());
  _voiceMix.erase(oldest);
  alSourceStop(oldest);
  return oldest;
}

void COpenALDriver::reclaimVoices() {
  const auto stillPlaying = [](ALuint voice) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  };
  // Stable, because takeVoice counts on _busy being in order of age.
  const auto ended = std::stable_partition(_busy.begin(), _busy.end(), stillPlaying);
  for (auto it = ended; it != _busy.end(); ++it) {
    alSourcei(*it, AL_BUFFER, 0);
    _idle.push_back(*it);
    _voiceMix.erase(*it);
  }
  _busy.erase(ended, _busy.end());
}

void COpenALDriver::stopEffects() {
  for (ALuint voice : _busy) {
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    _idle.push_back(voice);
  }
  _busy.clear();
  _voiceMix.clear();
}

void COpenALDriver::playMusic(const std::string& name) {
  // Asking for the current music again does not start it over: it resumes, or climbs back if
  // stopMusic had begun to fade it out.
  if (_music->isActive() && _music->name() == name) {
    _music->setPaused(false);
    _music->fadeIn(CrossFadeSeconds);
    return;
  }
  // A paused stream does not advance its fade, so a paused music is stopped instead of
  // cross-faded.
  const bool changing = _music->isActive() && !_music->isPaused();
  // The spare stream takes the new music, so that the one playing goes on
  // when the new file cannot be played.
  if (!_fading->start(name, changing ? CrossFadeSeconds : FadeInSeconds, _musicVolume))
    return;
  if (changing)
    _music->fadeOut(CrossFadeSeconds);
  else
    _music->stop();
  // _fading now holds the outgoing music; another change during its fade cuts it off, as start
  // begins with stop.
  std::swap(_music, _fading);
}

void COpenALDriver::stopMusic() {
  _music->fadeOut(CrossFadeSeconds);
  _fading->stop();
}

void COpenALDriver::pauseMusic(bool paused) {
  // Nothing fades out behind a paused music.
  if (paused)
    _fading->stop();
  _music->setPaused(paused);
}

std::string COpenALDriver::currentMusic() const { return _music->isActive() ? _music->name() : std::string(); }

void COpenALDriver::setListener(const irr::core::vector3df& position, const irr::core::vector3df& forward,
                                const irr::core::vector3df& up) {
  ALfloat at[3];
  toOpenAL(position, at);
  alListenerfv(AL_POSITION, at);
  ALfloat orientation[6];
  toOpenAL(forward, orientation);
  toOpenAL(up, orientation + 3);
  alListenerfv(AL_ORIENTATION, orientation);
}

void COpenALDriver::setMasterVolume(float volume) {
  _masterVolume = clampVolume(volume);
  alListenerf(AL_GAIN, _masterVolume);
}

void COpenALDriver::setEffectsVolume(float volume) {
  _effectsVolume = clampVolume(volume);
  for (ALuint voice : _busy) {
    // The level comes from the mix kept when the voice was started, since setMix may have replaced
    // _mix after that.
    const auto mix = _voiceMix.find(voice);
    alSourcef(voice, AL_GAIN, _effectsVolume * gainOfDb(mix == _voiceMix.end() ? 0.f : mix->second.GainDb));
  }
}

void COpenALDriver::setMusicVolume(float volume) {
  _musicVolume = clampVolume(volume);
  // With no time elapsed this sends the new gain and leaves the fade where it is; a paused stream
  // gets it at its first update after resuming.
  _music->update(0.f, musicGain());
  _fading->update(0.f, musicGain());
}

void COpenALDriver::setMix(const SMix& mix) {
  _mix = mix;
  _music->update(0.f, musicGain());
  _fading->update(0.f, musicGain());
}

void COpenALDriver::updateDuck(float elapsed) {
  // Silent effects (the effects volume at 0) leave the music alone.
  float target = 0.f;
  if (_effectsVolume > 0.f)
    for (ALuint voice : _busy) {
      const auto mix = _voiceMix.find(voice);
      if (mix != _voiceMix.end())
        target = std::min(target, mix->second.DuckDb);
    }
  // With an attack of 120 dB a second, the floor of 0.02 seconds makes a step at least 2.4 dB,
  // even for play's call with 0 elapsed: towards -9 the duck goes -2.4, -4.8, -7.2, -9. The
  // release has no floor; at 10 dB a second the way back takes 0.9 seconds.
  if (target < _duckDb)
    // The attack is quick but not a jump: a sudden step in the music is heard as a click.
    _duckDb = std::max(target, _duckDb - _mix.DuckAttackDbPerSecond * std::max(elapsed, 0.02f));
  else
    _duckDb = std::min(target, _duckDb + _mix.DuckReleaseDbPerSecond * elapsed);
}

// Adding levels in dB multiplies their gains: -6 for the music and -9 of duck make -15 dB, a gain
// of about 0.178, before the volume.
float COpenALDriver::musicGain() const { return _musicVolume * gainOfDb(_mix.MusicGainDb + _duckDb); }

std::string COpenALDriver::deviceName() const {
  // The plain specifier of an open device may be the library's name only.
  const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT");
  const ALCchar* name = alcGetString(_device, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

// take waits for the thread, so this call blocks until the device is open or has failed.
COpenALDriver* createOpenALDriver() { return COpenALOpening().take(); }

COpenALOpening::COpenALOpening() {
  // The opener writes the two handles only; they are read after the join.
  _opener = std::thread([this] {
    _device = alcOpenDevice(nullptr);
    if (_device)
      _context = alcCreateContext(_device, nullptr);
  });
}

// The thread writes to this object, so it has to be joined before the members go.
COpenALOpening::~COpenALOpening() {
  join();
  if (_taken)
    return;
  if (_context)
    alcDestroyContext(_context);
  if (_device)
    alcCloseDevice(_device);
}

void COpenALOpening::join() {
  if (_opener.joinable())
    _opener.join();
}

COpenALDriver* COpenALOpening::take() {
  join();
  if (_taken)
    return nullptr;
  // Set before the checks: from here the driver or the failure paths below close the handles, and
  // the destructor must leave them alone.
  _taken = true;
  if (!_device) {
    cvn::Logger::log(cvn::Warning) << "Could not open the audio device [" << defaultDeviceName()
                                   << "], going on without sound";
    return nullptr;
  }
  if (!_context || !alcMakeContextCurrent(_context)) {
    cvn::Logger::log(cvn::Warning) << "Could not start sound on the audio device [" << defaultDeviceName()
                                   << "], going on without sound";
    if (_context)
      alcDestroyContext(_context);
    alcCloseDevice(_device);
    return nullptr;
  }
  COpenALDriver* driver = new COpenALDriver(_device, _context);
  cvn::Logger::log(cvn::Notice) << "Sound on the audio device [" << driver->deviceName() << "]";
  return driver;
}

} // namespace audio
