/*
 * Finishes rendered sounds in place and adds a room reverb to them. Samples are interleaved by
 * channel; the reverb takes a sound as mono or else as stereo. CReverb keeps the contents of its
 * delay lines between calls, so a second run on the same object begins with the tail of the first.
 */
#include "CSynth.h"

#include <algorithm>

namespace assetgen::synth {

void fadeEdges(SSound& sound, float fadeInSeconds, float fadeOutSeconds) {
  const size_t frames = sound.frames();
  // Limited to the sound's length. A length of zero skips the loop and with it the division by
  // zero; where both fades overlap, their gains multiply.
  const size_t in = std::min(frames, static_cast<size_t>(fadeInSeconds * static_cast<float>(Rate)));
  const size_t out = std::min(frames, static_cast<size_t>(fadeOutSeconds * static_cast<float>(Rate)));
  const size_t channels = static_cast<size_t>(sound.Channels);
  for (size_t i = 0; i < in; ++i) {
    const float g = 0.5f - 0.5f * std::cos(Pi * static_cast<float>(i) / static_cast<float>(in));
    for (size_t c = 0; c < channels; ++c)
      sound.Samples[i * channels + c] *= g;
  }
  for (size_t i = 0; i < out; ++i) {
    // The last sample gets weight 0.
    const float g = 0.5f - 0.5f * std::cos(Pi * static_cast<float>(i) / static_cast<float>(out));
    const size_t frame = frames - 1 - i;
    for (size_t c = 0; c < channels; ++c)
      sound.Samples[frame * channels + c] *= g;
  }
}

void normalise(SSound& sound, float peak) {
  float largest = 0.f;
  for (float s : sound.Samples)
    largest = std::max(largest, std::fabs(s));
  // Silence has no peak to scale by and stays as it is.
  if (largest <= 0.f)
    return;
  const float scale = peak / largest;
  for (float& s : sound.Samples)
    s *= scale;
}

void removeOffset(SSound& sound) {
  for (int c = 0; c < sound.Channels; ++c) {
    // A new filter for each channel keeps one channel's state out of the next.
    COnePole filter;
    for (size_t i = static_cast<size_t>(c); i < sound.Samples.size(); i += static_cast<size_t>(sound.Channels))
      sound.Samples[i] = filter.highPass(sound.Samples[i], 20.f);
  }
}

// The feedback must stay below 1 or the combs would build up: a room size of 0.6 gives 0.868, and
// 1.07 is about the limit.
CReverb::CReverb(float roomSize, float damping) : _feedback(0.7f + 0.28f * roomSize), _damping(damping) {
  // Delay lengths of the classic room reverb, the right channel a little longer.
  const size_t combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const size_t allPassLengths[] = {556, 441, 341, 225};
  for (int c = 0; c < 2; ++c) {
    const size_t spread = c == 0 ? 0 : 23;
    for (size_t length : combLengths) {
      SComb comb;
      comb.Line.assign(length + spread, 0.f);
      _combs[c].push_back(comb);
    }
    for (size_t length : allPassLengths) {
      SAllPass allPass;
      allPass.Line.assign(length + spread, 0.f);
      _allPasses[c].push_back(allPass);
    }
  }
}

float CReverb::process(int channel, float input) {
  float out = 0.f;
  for (SComb& comb : _combs[channel]) {
    // Read before the slot is overwritten, so the delay is the whole line: 1116 samples are about
    // 25 ms.
    const float delayed = comb.Line[comb.At];
    // A low-pass inside the loop: higher damping makes the treble die away faster with each round.
    comb.Store = delayed * (1.f - _damping) + comb.Store * _damping;
    comb.Line[comb.At] = input + comb.Store * _feedback;
    comb.At = (comb.At + 1) % comb.Line.size();
    out += delayed;
  }
  for (SAllPass& allPass : _allPasses[channel]) {
    const float delayed = allPass.Line[allPass.At];
    allPass.Line[allPass.At] = out + delayed * 0.5f;
    allPass.At = (allPass.At + 1) % allPass.Line.size();
    out = delayed - out;
  }
  return out;
}

namespace {
// The combs sum eight lines fed back close to 1: their input is kept small.
const float ReverbInputGain = 0.015f;
} // namespace

float CReverb::input(const SSound& sound, size_t frame) const {
  // Doubled to match a stereo sound with the same signal on both sides.
  if (sound.Channels == 1)
    return 2.f * sound.Samples[frame] * ReverbInputGain;
  return (sound.Samples[frame * 2] + sound.Samples[frame * 2 + 1]) * ReverbInputGain;
}

void CReverb::apply(SSound& sound, float wet) {
  for (size_t i = 0; i < sound.frames(); ++i) {
    // Taken before the reverb is added to this frame, since the sound is changed in place.
    const float in = input(sound, i);
    const float left = process(0, in);
    const float right = process(1, in);
    if (sound.Channels == 1) {
      sound.Samples[i] += wet * 0.5f * (left + right);
    } else {
      sound.Samples[i * 2] += wet * left;
      sound.Samples[i * 2 + 1] += wet * right;
    }
  }
}

void CReverb::applyLooped(SSound& sound, float wet) {
  // A first pass fills the reverb with the loop's sound; the second one adds it.
  for (size_t i = 0; i < sound.frames(); ++i) {
    // The outputs are dropped and the sound stays unchanged, so both passes feed in the same
    // signal.
    const float in = input(sound, i);
    process(0, in);
    process(1, in);
  }
  apply(sound, wet);
}

} // namespace assetgen::synth
