#ifndef IVROMEL_AUDIO_SMIX_H
#define IVROMEL_AUDIO_SMIX_H

#include <cmath>
#include <map>
#include <string>

namespace audio {

//! How one effect sits in the mix.
struct SEffectMix {
  //! Its level against the others, in dB (0: as its file is). OpenAL holds a source's gain at 1
  //! at most, so that above 0 dB is heard as 0.
  float GainDb = 0.f;
  //! Placed: up to this distance from the listener it plays at its full level, beyond it it
  //! falls away as the rolloff says (OpenAL's clamped inverse distance).
  float ReferenceDistance = 15.f;
  float Rolloff = 1.f;
  //! While it sounds the music goes down by this many dB (0: not at all); the deepest of the
  //! effects sounding wins.
  float DuckDb = 0.f;
};

//! The mix of a game: each effect's place in it, and how the music gets out of the way of the
//! loud ones. An effect it does not name plays as SEffectMix's defaults say, so that an empty
//! mix plays every sound as its file is, the way a driver without a mix does.
struct SMix {
  std::map<std::string, SEffectMix> Effects;
  //! The music's level against the effects, in dB.
  float MusicGainDb = 0.f;
  //! How fast the music goes down when a loud effect starts and comes back after it, in dB a second.
  float DuckAttackDbPerSecond = 120.f;
  float DuckReleaseDbPerSecond = 10.f;

  //! What the mix says of that effect.
  SEffectMix of(const std::string& name) const {
    const auto found = Effects.find(name);
    return found == Effects.end() ? SEffectMix() : found->second;
  }
};

//! A level in dB as a gain.
inline float gainOfDb(float db) { return std::pow(10.f, db / 20.f); }

} // namespace audio

#endif
