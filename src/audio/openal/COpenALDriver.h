#ifndef IVROMEL_AUDIO_OPENAL_COPENALDRIVER_H
#define IVROMEL_AUDIO_OPENAL_COPENALDRIVER_H

#include "audio/ISoundManager.h"
#include "audio/openal/CMusicStream.h"
#include "audio/openal/CSoundBank.h"
#include "audio/SMix.h"

#include <al.h>
#include <alc.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace audio {

//! The sound driver on an OpenAL output device. Effects are decoded once and
//! play on a fixed set of voices (the oldest one is taken over when all are
//! busy); music streams from its file, and a change of music cross-fades.
//! A mix (setMix) sets each effect's level and reach, and ducks the music
//! under the loud ones; without one every sound plays as its file is.
class COpenALDriver : public ISoundManager {
public:
  //! Effects that can sound at once.
  static constexpr size_t VoiceCount = 48;
  //! How long a change of music takes, and how long the first music takes to come in.
  static constexpr float CrossFadeSeconds = 1.5f;
  static constexpr float FadeInSeconds = 0.4f;
  //! Distance (in world units) up to which a placed sound plays at full level,
  //! unless the mix says otherwise.
  static constexpr float ReferenceDistance = 15.f;
  static constexpr float MaxDistance = 600.f;

  //! Takes over an open device and its context (createOpenALDriver makes them).
  COpenALDriver(ALCdevice* device, ALCcontext* context);
  ~COpenALDriver() override;
  COpenALDriver(const COpenALDriver&) = delete;
  COpenALDriver& operator=(const COpenALDriver&) = delete;

  //! Whether the output device is still there.
  bool isReady() override;
  //! Streams the music, advances its fades and, every 10 ms, takes back the
  //! voices of effects that have ended (a play takes them back at once when it needs one).
  void update() override;
  void stopAll() override;

  bool preload(const std::string& name) override;
  //! Has an effect decoded on a worker thread, in the order asked; its buffer is
  //! made (or its failure reported) by a later update, or at its first play.
  void prefetch(const std::string& name) { _sounds.prefetch(name); }
  void playEffect(const std::string& name) override;
  void playEffect(const std::string& name, const irr::core::vector3df& position) override;
  void playMusic(const std::string& name) override;
  void stopMusic() override;
  void pauseMusic(bool paused) override;
  void setListener(const irr::core::vector3df& position, const irr::core::vector3df& forward,
                   const irr::core::vector3df& up) override;

  void setMasterVolume(float volume) override;
  void setEffectsVolume(float volume) override;
  void setMusicVolume(float volume) override;
  float getMasterVolume() const override { return _masterVolume; }
  float getEffectsVolume() const override { return _effectsVolume; }
  float getMusicVolume() const override { return _musicVolume; }

  //! The mix of the sounds played from now on (the music's at once).
  void setMix(const SMix& mix);
  const SMix& mix() const { return _mix; }
  //! How far the music is ducked now, in dB (0 or below).
  float musicDuckDb() const { return _duckDb; }

  //! The output device's name, as OpenAL gives it.
  std::string deviceName() const;
  //! Effects sounding now (as of the last update or play).
  size_t busyVoices() const { return _busy.size(); }
  //! The music playing (or fading in), empty when none.
  std::string currentMusic() const;

private:
  //! A voice for a new effect: an idle one, or the oldest busy one, stopped.
  ALuint takeVoice();
  void play(const std::string& name, bool placed, const irr::core::vector3df& position);
  void reclaimVoices();
  void stopEffects();
  //! The ducking follows the loud effects sounding, over elapsed seconds.
  void updateDuck(float elapsed);
  float musicGain() const;

  ALCdevice* _device;
  ALCcontext* _context;
  std::vector<ALuint> _idle;
  //! Busy voices, the oldest first.
  std::vector<ALuint> _busy;
  CSoundBank _sounds;
  //! The current music and the one fading out after a change.
  std::unique_ptr<CMusicStream> _music;
  std::unique_ptr<CMusicStream> _fading;
  float _masterVolume = 1.f;
  float _effectsVolume = 1.f;
  float _musicVolume = 1.f;
  SMix _mix;
  //! The mix of the effect each busy voice plays.
  std::unordered_map<ALuint, SEffectMix> _voiceMix;
  float _duckDb = 0.f;
  std::chrono::steady_clock::time_point _lastUpdate;
  std::chrono::steady_clock::time_point _lastReclaim;
  static constexpr std::chrono::milliseconds ReclaimInterval{10};
};

//! A driver on the default audio output. Without one (no sound card, no sound
//! server) it logs one Warning and returns null; the caller keeps its silent driver.
COpenALDriver* createOpenALDriver();

//! The default audio output opened on a thread of its own, so that the device
//! and its context are made while start-up goes on: take gives what
//! createOpenALDriver gives, with the same records, written on the caller's
//! thread. What is not taken is closed with the opening.
class COpenALOpening {
public:
  COpenALOpening();
  ~COpenALOpening();
  COpenALOpening(const COpenALOpening&) = delete;
  COpenALOpening& operator=(const COpenALOpening&) = delete;

  //! Waits for the opening; the driver on it, or null (a Warning logged) when
  //! the device could not be opened or started. Null on a second call.
  COpenALDriver* take();

private:
  void join();

  std::thread _opener;
  ALCdevice* _device = nullptr;
  ALCcontext* _context = nullptr;
  bool _taken = false;
};

} // namespace audio

#endif
