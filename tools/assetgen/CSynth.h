#ifndef IVROMEL_TOOLS_ASSETGEN_CSYNTH_H
#define IVROMEL_TOOLS_ASSETGEN_CSYNTH_H

#include "COggWriter.h"

#include <cmath>
#include <cstdint>
#include <vector>

// Small building blocks for synthesising the game's sounds: oscillators,
// noise, filters, envelopes and a reverb. Everything is deterministic.
namespace assetgen::synth {

constexpr long Rate = 44100;
constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 2.f * Pi;

//! The frequency of a MIDI note number (69 is A4, 440 Hz).
inline float noteFrequency(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

//! White noise in [-1, 1] from a fixed seed (xorshift).
class CRandom {
public:
  explicit CRandom(uint32_t seed) : _state(seed ? seed : 1u) {}
  float next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.f - 1.f;
  }
  //! In [0, 1).
  float unit() { return 0.5f * (next() + 1.f); }

private:
  uint32_t _state;
};

//! A phase accumulator with band-limited (polyBLEP) saw and pulse waves.
class COscillator {
public:
  //! Advances by one sample at the frequency and returns the phase in [0, 1).
  float step(float frequency) {
    _increment = frequency / static_cast<float>(Rate);
    _phase += _increment;
    if (_phase >= 1.f)
      _phase -= std::floor(_phase);
    return _phase;
  }
  float sine(float frequency) { return std::sin(TwoPi * step(frequency)); }
  float saw(float frequency) {
    const float t = step(frequency);
    return 2.f * t - 1.f - blep(t);
  }
  float pulse(float frequency, float width = 0.5f) {
    const float t = step(frequency);
    float value = t < width ? 1.f : -1.f;
    value += blep(t);
    float u = t - width;
    if (u < 0.f)
      u += 1.f;
    value -= blep(u);
    return value;
  }
  float triangle(float frequency) {
    const float t = step(frequency);
    return 4.f * std::fabs(t - 0.5f) - 1.f;
  }
  void setPhase(float phase) { _phase = phase; }

private:
  float blep(float t) const {
    const float dt = _increment;
    if (t < dt) {
      const float x = t / dt;
      return x + x - x * x - 1.f;
    }
    if (t > 1.f - dt) {
      const float x = (t - 1.f) / dt;
      return x * x + x + x + 1.f;
    }
    return 0.f;
  }
  float _phase = 0.f;
  float _increment = 0.f;
};

//! One-pole low-pass filter; the high-pass is the input minus the low-pass.
class COnePole {
public:
  float lowPass(float input, float cutoff) {
    const float a = 1.f - std::exp(-TwoPi * cutoff / static_cast<float>(Rate));
    _state += a * (input - _state);
    return _state;
  }
  float highPass(float input, float cutoff) { return input - lowPass(input, cutoff); }

private:
  float _state = 0.f;
};

//! A state-variable filter (Chamberlin, two times oversampled), stable up to
//! a quarter of the sample rate: low-, band- and high-pass at once.
class CStateVariable {
public:
  struct SOut {
    float Low, Band, High;
  };
  SOut step(float input, float cutoff, float resonance) {
    const float f = 2.f * std::sin(Pi * std::fmin(cutoff, 10000.f) / (2.f * static_cast<float>(Rate)));
    const float q = 1.f / std::fmax(resonance, 0.5f);
    SOut out{};
    for (int i = 0; i < 2; ++i) {
      _low += f * _band;
      const float high = input - _low - q * _band;
      _band += f * high;
      out = {_low, _band, high};
    }
    return out;
  }

private:
  float _low = 0.f;
  float _band = 0.f;
};

//! Linear attack, then exponential decay with time constant tau (seconds).
inline float percussive(float t, float attack, float tau) {
  if (t < 0.f)
    return 0.f;
  if (t < attack)
    return t / attack;
  return std::exp(-(t - attack) / tau);
}

//! Attack, sustain at 1 until release starts, then a linear release.
inline float swell(float t, float attack, float releaseStart, float release) {
  if (t < 0.f)
    return 0.f;
  float level = t < attack ? t / attack : 1.f;
  if (t > releaseStart)
    level *= std::fmax(0.f, 1.f - (t - releaseStart) / release);
  return level;
}

//! Raised-cosine fades over the first and the last samples, so that a sound
//! starts and ends at exactly zero.
void fadeEdges(SSound& sound, float fadeInSeconds, float fadeOutSeconds);
//! Scales the sound so that its largest magnitude is peak.
void normalise(SSound& sound, float peak);
//! Removes a constant or slowly drifting offset (a 20 Hz high-pass).
void removeOffset(SSound& sound);
//! Soft saturation: about linear for small values, never beyond 1.
inline float soften(float x) { return std::tanh(x); }

//! A stereo room reverb (parallel combs and series all-passes per channel).
//! applyLooped runs it over a loop as though it had been playing forever, so
//! the tail of the end sounds over the start and the loop stays seamless.
class CReverb {
public:
  CReverb(float roomSize, float damping);
  //! Adds the reverb of a mono or stereo sound to it, at wet level.
  void apply(SSound& sound, float wet);
  void applyLooped(SSound& sound, float wet);

private:
  struct SComb {
    std::vector<float> Line;
    size_t At = 0;
    float Store = 0.f;
  };
  struct SAllPass {
    std::vector<float> Line;
    size_t At = 0;
  };
  float process(int channel, float input);
  float input(const SSound& sound, size_t frame) const;

  float _feedback;
  float _damping;
  std::vector<SComb> _combs[2];
  std::vector<SAllPass> _allPasses[2];
};

} // namespace assetgen::synth

#endif
