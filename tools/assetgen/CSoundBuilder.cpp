#include "CSoundBuilder.h"

#include "CSynth.h"

#include <functional>

namespace assetgen {

using namespace synth;

namespace {

//! A mono sound of that length, each sample from voice(time in seconds).
SSound render(float seconds, const std::function<float(float)>& voice) {
  // The voice must be called exactly once per sample and in time order: its oscillators and
  // filters advance by one sample per call, whatever time they are given.
  SSound sound;
  sound.Channels = 1;
  sound.Rate = Rate;
  // A fraction of a sample is cut off; 2.4 s gives 105840 samples.
  sound.Samples.resize(static_cast<size_t>(seconds * static_cast<float>(Rate)));
  for (size_t i = 0; i < sound.Samples.size(); ++i)
    sound.Samples[i] = voice(static_cast<float>(i) / static_cast<float>(Rate));
  return sound;
}

//! The usual finish: no offset, the level wanted, soft edges.
SSound finish(SSound sound, float peak, float fadeOut) {
  // The order matters. The high-pass changes the peak, so the level is set after it, and the fades
  // come last because only they bring the ends to zero. Their gains stay within 0 to 1, so they
  // cannot lift the signal above the peak.
  removeOffset(sound);
  normalise(sound, peak);
  fadeEdges(sound, 0.002f, fadeOut);
  return sound;
}

//! Inharmonic partials that ring like struck metal.
struct SMetal {
  // In Hz. The initialisers below give frequencies, decay time and an empty list, which starts the
  // partials at phase zero.
  float Frequencies[3];
  float Tau;
  COscillator Partials[3];
  // Call this once per sample: t drives only the envelopes, while the partials advance by
  // themselves.
  float at(float t) {
    float sum = 0.f;
    for (int i = 0; i < 3; ++i)
      sum += Partials[i].sine(Frequencies[i]) * percussive(t, 0.001f, Tau / (1.f + 0.6f * i)) / (1.f + i);
    // Higher partials are weaker and die sooner. With Tau 0.07 the third has a third of the weight
    // and decays in 0.07 / 2.2, about 0.032 s.
    return sum;
  }
};

} // namespace

SSound CSoundBuilder::shot() {
  // A soft "pew": a fast downward sweep over a short breath of noise.
  COscillator tone, body;
  CRandom noise(11);
  CStateVariable breath;
  return finish(render(0.16f,
                       [&](float t) {
                         // Falls from 1880 Hz towards 380 Hz; after 35 ms it is at about 932 Hz.
                         const float sweep = 380.f + 1500.f * std::exp(-t / 0.035f);
                         const float pitch = 0.7f * tone.triangle(sweep) + 0.3f * body.sine(sweep * 0.5f);
                         const float hiss = breath.step(noise.next(), 3200.f, 1.2f).Band;
                         // The noise decays almost four times as fast as the tone, so it colours
                         // only the onset.
                         return pitch * percussive(t, 0.0015f, 0.045f) + 0.35f * hiss * percussive(t, 0.001f, 0.012f);
                       }),
                0.55f, 0.02f);
}

SSound CSoundBuilder::hit() {
  // A dull thump with a metallic ring.
  COscillator thump;
  SMetal ring{{523.f, 1187.f, 1863.f}, 0.07f, {}};
  CRandom noise(23);
  COnePole dust;
  return finish(render(0.32f,
                       [&](float t) {
                         // The pitch drops from 200 to 90 Hz within the first moments, which gives
                         // the thump its punch.
                         const float low =
                             thump.sine(90.f + 110.f * std::exp(-t / 0.03f)) * percussive(t, 0.001f, 0.06f);
                         const float crack = dust.lowPass(noise.next(), 2500.f) * percussive(t, 0.0005f, 0.015f);
                         return 0.9f * low + 0.45f * ring.at(t) + 0.8f * crack;
                       }),
                0.7f, 0.04f);
}

SSound CSoundBuilder::explosion() {
  // Rumbling noise whose brightness falls away, a deep boom and a few crackles.
  CRandom noise(37), sparks(41);
  CStateVariable rumble;
  COnePole crackleTone;
  COscillator boom;
  return finish(render(2.4f,
                       [&](float t) {
                         // The cutoff slides from 2980 Hz towards 180 Hz and so stays below the
                         // filter's 10 kHz limit.
                         const float cutoff = 180.f + 2800.f * std::exp(-t / 0.25f);
                         const float body = rumble.step(noise.next(), cutoff, 0.8f).Low * percussive(t, 0.004f, 0.55f);
                         const float deep = boom.sine(30.f + 45.f * std::exp(-t / 0.15f)) * percussive(t, 0.003f, 0.4f);
                         // Sparse clicks, thinning out as the blast dies.
                         const float density = 0.004f * std::exp(-t / 0.5f);
                         // The chance is per sample: 0.004 means about 176 clicks a second at
                         // first, and about 65 after half a second. A second number, drawn only
                         // when a click fires, sets its height and sign. The separate generator
                         // keeps these irregular draws from shifting the rumble's noise.
                         const float spark = sparks.unit() < density ? sparks.next() : 0.f;
                         // The filter also runs on the silent samples, so that its state settles
                         // between clicks.
                         const float crackle = crackleTone.highPass(spark, 800.f);
                         return 1.1f * body + 0.9f * deep + 0.5f * crackle;
                       }),
                0.89f, 0.3f);
}

SSound CSoundBuilder::missileLaunch() {
  // Ignition pop, then a rising whoosh with a faint whistle.
  CRandom noise(53), pop(59);
  CStateVariable whoosh;
  COnePole popTone;
  COscillator whistle;
  return finish(render(1.3f,
                       [&](float t) {
                         const float centre = 400.f + 2100.f * (1.f - std::exp(-t / 0.35f));
                         // The release starts at 0.45 s and lasts 0.85 s, reaching zero just as
                         // the 1.3 s sound ends.
                         const float air = whoosh.step(noise.next(), centre, 1.6f).Band * swell(t, 0.15f, 0.45f, 0.85f);
                         const float ignition = popTone.lowPass(pop.next(), 1500.f) * percussive(t, 0.0005f, 0.02f);
                         const float tone =
                             whistle.sine(600.f + 800.f * std::fmin(t / 1.1f, 1.f)) * swell(t, 0.2f, 0.5f, 0.8f);
                         return 1.2f * air + 1.5f * ignition + 0.08f * tone;
                       }),
                0.7f, 0.05f);
}

SSound CSoundBuilder::click() {
  // A short wooden tick: two partials and a touch of noise, gone in 60 ms.
  COscillator high, low;
  CRandom noise(61);
  CStateVariable tick;
  return finish(render(0.06f,
                       [&](float t) {
                         // The lower partial, an octave down, rings slightly longer than the upper
                         // one.
                         const float tone = 0.6f * high.sine(2100.f) * percussive(t, 0.0005f, 0.008f) +
                                            0.5f * low.sine(1050.f) * percussive(t, 0.0005f, 0.012f);
                         const float edge = tick.step(noise.next(), 4000.f, 1.5f).Band * percussive(t, 0.0003f, 0.002f);
                         return tone + 0.5f * edge;
                       }),
                0.5f, 0.01f);
}

SSound CSoundBuilder::hover() {
  // A soft, quiet blip (E6 with its fifth).
  COscillator root, fifth;
  return finish(render(0.09f,
                       [&](float t) {
                         return (root.sine(1318.5f) + 0.25f * fifth.sine(1975.5f)) * percussive(t, 0.004f, 0.022f);
                       }),
                0.28f, 0.015f);
}

SSound CSoundBuilder::transformation() {
  // Servos whining upwards between two mechanical clunks, with a ratchet.
  COscillator servo, wobble, ratchet, teeth;
  CStateVariable tone;
  SMetal clunkIn{{220.f, 640.f, 1150.f}, 0.09f, {}};
  SMetal clunkOut{{196.f, 588.f, 1020.f}, 0.12f, {}};
  COscillator thumpIn, thumpOut;
  const float end = 1.45f;
  return finish(render(1.75f,
                       [&](float t) {
                         // Held at 1 after the end time, so the servo climbs from 180 to 520 Hz
                         // and stays there while it fades out.
                         const float rise = std::fmin(t / end, 1.f);
                         const float vibrato = 1.f + 0.02f * wobble.sine(7.f);
                         const float whine = tone.step(servo.saw((180.f + 340.f * rise) * vibrato), 1500.f, 1.f).Low *
                                             swell(t, 0.1f, end - 0.2f, 0.3f);
                         // Eighteen small ticks a second while the parts move.
                         const float sinceTick = ratchet.step(18.f) / 18.f;
                         const float tick =
                             teeth.sine(2600.f) * std::exp(-sinceTick / 0.0025f) * swell(t, 0.15f, end - 0.3f, 0.2f);
                         float clunks = 0.8f * clunkIn.at(t) + 0.6f * thumpIn.sine(70.f) * percussive(t, 0.002f, 0.05f);
                         // The envelopes are zero before this time anyway; the test keeps the
                         // closing clunk's oscillators at phase zero until it sounds.
                         if (t >= end)
                           clunks +=
                               clunkOut.at(t - end) + 0.8f * thumpOut.sine(60.f) * percussive(t - end, 0.002f, 0.07f);
                         return 0.5f * whine + 0.08f * tick + 0.6f * clunks;
                       }),
                0.55f, 0.08f);
}

SSound CSoundBuilder::gameOver() {
  // A slow falling line in D minor, the last note held with a gentle vibrato.
  const float notes[] = {69.f, 65.f, 62.f, 57.f};
  // Start times in seconds, matched to the notes by index.
  const float starts[] = {0.f, 0.45f, 0.9f, 1.35f};
  // One row per note and one column per harmonic. Notes overlap as they decay, so each needs
  // phases of its own.
  COscillator voices[4][3];
  COscillator vibrato;
  SSound sound = render(3.4f, [&](float t) {
    float sum = 0.f;
    // The depth grows from nothing at 1.8 s to 0.4 % at 2.8 s, so the last note, begun at 1.35 s,
    // first sounds steady.
    const float wobble = 1.f + 0.004f * vibrato.sine(5.f) * std::fmin(std::fmax(t - 1.8f, 0.f), 1.f);
    for (int n = 0; n < 4; ++n) {
      const float local = t - starts[n];
      if (local < 0.f)
        continue;
      const float f = noteFrequency(notes[n]) * (n == 3 ? wobble : 1.f);
      const float tau = n == 3 ? 0.9f : 0.35f;
      const float level = percussive(local, 0.02f, tau);
      sum += level * (voices[n][0].sine(f) + 0.3f * voices[n][1].sine(2.f * f) + 0.12f * voices[n][2].sine(3.f * f));
    }
    return 0.5f * sum;
  });
  // The reverb comes before finish so that the level accounts for what it adds. It does not
  // lengthen the sound: its tail is cut at 3.4 s, and the long fade-out covers the cut.
  CReverb room(0.6f, 0.4f);
  room.apply(sound, 0.6f);
  return finish(sound, 0.6f, 0.4f);
}

SSound CSoundBuilder::playerHit() {
  // A low crunch of noise and a thud, and over it a buzz falling an octave: the craft is hurt.
  COscillator thud, buzz;
  CRandom noise(71);
  CStateVariable crunch;
  return finish(render(0.45f,
                       [&](float t) {
                         const float low = thud.sine(70.f + 60.f * std::exp(-t / 0.04f)) * percussive(t, 0.001f, 0.09f);
                         const float grit = crunch.step(noise.next(), 900.f, 0.9f).Band * percussive(t, 0.0005f, 0.05f);
                         const float fall = buzz.saw(420.f * std::exp(-t / 0.3f)) * swell(t, 0.01f, 0.18f, 0.2f);
                         return 1.0f * low + 1.4f * grit + 0.22f * fall;
                       }),
                0.8f, 0.05f);
}

SSound CSoundBuilder::pickup() {
  // C6, E6, G6 and C7 in quick succession, each a soft bell with its octave.
  const float notes[] = {84.f, 88.f, 91.f, 96.f};
  COscillator tones[4][2];
  return finish(render(0.5f,
                       [&](float t) {
                         float sum = 0.f;
                         for (int n = 0; n < 4; ++n) {
                           const float local = t - 0.055f * static_cast<float>(n);
                           if (local < 0.f)
                             continue;
                           const float f = noteFrequency(notes[n]);
                           sum += (tones[n][0].sine(f) + 0.3f * tones[n][1].sine(2.f * f)) *
                                  percussive(local, 0.003f, 0.12f);
                         }
                         return sum;
                       }),
                0.6f, 0.05f);
}

SSound CSoundBuilder::bossAlarm() {
  // A klaxon between two pitches, three times, through a band-pass like a horn.
  COscillator horn;
  CStateVariable tone;
  return finish(render(2.2f,
                       [&](float t) {
                         const float round = std::fmod(t, 0.7f);
                         const float pitch = round < 0.35f ? 440.f : 330.f;
                         const float gate = round < 0.35f ? swell(round, 0.02f, 0.3f, 0.04f)
                                                          : swell(round - 0.35f, 0.02f, 0.28f, 0.05f);
                         const float body = tone.step(horn.saw(pitch), 1200.f, 2.f).Band;
                         return soften(2.f * body) * gate * (t < 2.1f ? 1.f : 0.f);
                       }),
                0.75f, 0.1f);
}

SSound CSoundBuilder::bigExplosion() {
  // Three booms a little apart, then one rumble falling away over three seconds.
  CRandom noise(83), sparks(89);
  CStateVariable rumble;
  COnePole crackleTone;
  COscillator booms[3];
  const float starts[] = {0.f, 0.22f, 0.55f};
  return finish(render(3.6f,
                       [&](float t) {
                         const float cutoff = 120.f + 2400.f * std::exp(-t / 0.45f);
                         const float body = rumble.step(noise.next(), cutoff, 0.9f).Low * percussive(t, 0.01f, 1.1f);
                         float deep = 0.f;
                         for (int b = 0; b < 3; ++b) {
                           const float local = t - starts[b];
                           if (local >= 0.f)
                             deep += booms[b].sine(26.f + 50.f * std::exp(-local / 0.2f)) *
                                     percussive(local, 0.003f, 0.5f) / (1.f + 0.3f * static_cast<float>(b));
                         }
                         const float density = 0.006f * std::exp(-t / 0.9f);
                         const float spark = sparks.unit() < density ? sparks.next() : 0.f;
                         return 1.2f * body + 0.9f * deep + 0.5f * crackleTone.highPass(spark, 700.f);
                       }),
                0.89f, 0.5f);
}

SSound CSoundBuilder::victory() {
  // D major: D5, F#5, A5 in quick steps, then D6 held over the whole chord, brassy and warm.
  const float notes[] = {74.f, 78.f, 81.f, 86.f};
  const float starts[] = {0.f, 0.16f, 0.32f, 0.5f};
  COscillator voices[4][2];
  CStateVariable tones[4];
  SSound sound = render(2.8f, [&](float t) {
    float sum = 0.f;
    for (int n = 0; n < 4; ++n) {
      const float local = t - starts[n];
      if (local < 0.f)
        continue;
      const float f = noteFrequency(notes[n]);
      // The steps are short; the last note and the chord under it ring on.
      const float level = n == 3 ? swell(local, 0.03f, 1.6f, 0.6f) : swell(local, 0.02f, 0.12f, 0.9f) * 0.7f;
      const float brass = tones[n].step(voices[n][0].saw(f) + 0.5f * voices[n][1].saw(f * 1.004f), 1800.f, 1.1f).Low;
      sum += level * brass;
    }
    return 0.5f * sum;
  });
  CReverb hall(0.7f, 0.35f);
  hall.apply(sound, 0.5f);
  return finish(sound, 0.6f, 0.3f);
}

} // namespace assetgen
