/*
 * Synthesises three stereo music loops. Each note is a voice, a function of time that carries its
 * own oscillators, noise and filters, and CLoop mixes it in frame by frame, wrapping its tail
 * round to the start. The loop methods walk through the bars, take notes from chord tables and
 * layer instruments by section, then add reverb and set the peak level. Voices change with each
 * call, so they must be run once per frame, in order from t = 0, and need a fresh one for every
 * note.
 */
#include "CMusicBuilder.h"

#include "CSynth.h"

#include <functional>

namespace assetgen {

using namespace synth;

namespace {

using Voice = std::function<float(float)>;

//! -6 dBFS: the music sits under the effects, which peak at up to -1 dBFS.
const float MusicPeak = 0.5f;

//! A stereo loop that voices are added to; a voice running past the end goes
//! on from the start.
class CLoop {
public:
  // The frame count is cut to a whole number before doubling, so left and right samples stay
  // paired.
  explicit CLoop(float seconds) {
    _sound.Channels = 2;
    _sound.Rate = Rate;
    _sound.Samples.assign(static_cast<size_t>(seconds * static_cast<float>(Rate)) * 2, 0.f);
  }

  //! voice(t) for t from 0 to length seconds, from start on, at a pan from -1 (left) to 1 (right).
  void add(float start, float length, float pan, float level, const Voice& voice) {
    // Equal-power panning: the angle runs from 0 to a quarter turn, so the squares of both gains
    // add up to level squared. The centre gives each side 0.71 of the level.
    const float angle = (pan + 1.f) * Pi / 4.f;
    const float left = level * std::cos(angle), right = level * std::sin(angle);
    const size_t frames = _sound.frames();
    const size_t first = static_cast<size_t>(start * static_cast<float>(Rate));
    const size_t count = static_cast<size_t>(length * static_cast<float>(Rate));
    for (size_t i = 0; i < count; ++i) {
      const float s = voice(static_cast<float>(i) / static_cast<float>(Rate));
      // Wraps whole frames, then doubles for the interleaved pair: in a loop of 100 frames, a
      // voice starting at 90 puts its frame 15 into frame 5, samples 10 and 11. The loop must not
      // be empty.
      const size_t at = ((first + i) % frames) * 2;
      _sound.Samples[at] += left * s;
      _sound.Samples[at + 1] += right * s;
    }
  }

  SSound& sound() { return _sound; }

private:
  SSound _sound;
};

// Instruments: each makes the voice of one note, its own oscillators inside.

Voice pad(float note, float hold, float release) {
  const float f = noteFrequency(note);
  return [=, a = COscillator(), b = COscillator(), c = COscillator(), filter = CStateVariable(),
          lfo = COscillator()](float t) mutable {
    // Saws 0.4% above and below the note drift against the middle one, which thickens the sound.
    // The filter's cutoff meanwhile sways between 450 and 950 Hz, once every five seconds.
    const float detune = 0.004f;
    const float raw = a.saw(f) + b.saw(f * (1.f + detune)) + c.saw(f * (1.f - detune));
    const float cutoff = 700.f + 250.f * lfo.sine(0.2f);
    return filter.step(raw / 3.f, cutoff, 0.8f).Low * swell(t, 0.6f, hold, release);
  };
}

//! A plucked string (Karplus-Strong): a burst of noise in a delay line one period long.
Voice pluck(float note, float brightness, uint32_t seed) {
  // The delay length sets the pitch: at a rate of 44100, a 441 Hz note would take 100 samples.
  // Dropping the fraction makes notes slightly sharp, more so high up where periods are short.
  const size_t period = static_cast<size_t>(static_cast<float>(Rate) / noteFrequency(note));
  std::vector<float> line(period);
  CRandom noise(seed);
  // Inside this function the name hides the soften() function that other instruments use.
  COnePole soften;
  for (float& s : line)
    s = soften.lowPass(noise.next(), 1500.f + 6000.f * brightness);
  return [line, at = size_t(0)](float t) mutable {
    const size_t next = (at + 1) % line.size();
    const float out = line[at];
    // Averaging neighbours damps high overtones faster than low ones, so the string mellows as it
    // fades, and 0.996 takes a little more each round. This shapes the decay; the 10 s hold below
    // outlasts the lengths given to add().
    line[at] = 0.996f * 0.5f * (line[at] + line[next]);
    at = next;
    return out * swell(t, 0.002f, 10.f, 1.f);
  };
}

//! A soft bell (two-operator FM).
Voice bell(float note) {
  const float f = noteFrequency(note);
  return [=, carrier = COscillator(), modulator = COscillator()](float t) mutable {
    // The modulation fades faster than the note: 1.8 at the strike, 0.66 after a quarter second,
    // leaving almost a plain sine. The ratio of 3.5 puts overtones off the harmonic series, which
    // makes it ring like metal.
    const float index = 1.8f * std::exp(-t / 0.25f);
    const float m = modulator.sine(f * 3.5f) * index;
    const float phase = carrier.step(f);
    return std::sin(TwoPi * phase + m) * percussive(t, 0.003f, 0.9f);
  };
}

Voice softBass(float note, float hold) {
  const float f = noteFrequency(note);
  return [=, root = COscillator(), octave = COscillator()](float t) mutable {
    return soften(1.4f * (root.sine(f) + 0.25f * octave.sine(2.f * f))) * swell(t, 0.01f, hold, 0.25f);
  };
}

Voice synthBass(float note, float hold) {
  const float f = noteFrequency(note);
  return [=, saw = COscillator(), sub = COscillator(), filter = CStateVariable()](float t) mutable {
    // The cutoff drops from 1650 towards 250 Hz within a few 70 ms steps, giving each note a
    // bright attack. The sine an octave below joins after the filter, so the sweep leaves it
    // alone.
    const float cutoff = 250.f + 1400.f * std::exp(-t / 0.07f);
    const float body = filter.step(saw.saw(f), cutoff, 1.8f).Low + 0.5f * sub.sine(f * 0.5f);
    return soften(1.2f * body) * swell(t, 0.004f, hold, 0.04f);
  };
}

Voice arpeggio(float note) {
  const float f = noteFrequency(note);
  return [=, osc = COscillator(), filter = CStateVariable()](float t) mutable {
    return filter.step(osc.pulse(f, 0.3f), 2600.f, 1.2f).Low * percussive(t, 0.002f, 0.11f);
  };
}

Voice lead(float note, float hold) {
  const float f = noteFrequency(note);
  return [=, a = COscillator(), b = COscillator(), lfo = COscillator(), filter = CStateVariable()](float t) mutable {
    // Vibrato waits 0.15 s, then grows to 0.6% at 0.45 s, so short notes stay nearly steady and
    // long ones come alive.
    const float depth = 0.006f * std::fmin(std::fmax(t - 0.15f, 0.f) / 0.3f, 1.f);
    const float g = f * (1.f + depth * lfo.sine(5.5f));
    const float raw = 0.6f * a.saw(g) + 0.4f * b.pulse(g * 1.003f, 0.4f);
    return filter.step(raw, 2800.f, 1.f).Low * swell(t, 0.015f, hold, 0.12f);
  };
}

Voice kick() {
  return [osc = COscillator()](float t) mutable {
    // The pitch falls from 140 to 45 Hz, which makes the thump.
    return osc.sine(45.f + 95.f * std::exp(-t / 0.035f)) * percussive(t, 0.001f, 0.16f);
  };
}

Voice snare(uint32_t seed) {
  return [noise = CRandom(seed), filter = CStateVariable(), tone = COscillator()](float t) mutable {
    // Two decays: the noise rings for longer than the 190 Hz tone, which only gives the hit its
    // body.
    const float rattle = filter.step(noise.next(), 1800.f, 0.8f).Band * percussive(t, 0.001f, 0.09f);
    return 1.6f * rattle + 0.5f * tone.sine(190.f) * percussive(t, 0.001f, 0.04f);
  };
}

Voice hat(uint32_t seed, float tau) {
  // A larger tau lets the noise ring longer, turning a closed hat into an open one.
  return [=, noise = CRandom(seed), filter = CStateVariable()](float t) mutable {
    return filter.step(noise.next(), 7500.f, 0.9f).High * percussive(t, 0.0005f, tau);
  };
}

Voice tom(float pitch) {
  return [=, osc = COscillator()](float t) mutable {
    // Starts at 1.6 times the pitch and settles: 160 begins at 256 Hz.
    return osc.sine(pitch * (1.f + 0.6f * std::exp(-t / 0.03f))) * percussive(t, 0.001f, 0.14f);
  };
}

//! A short chord stab: three detuned saws through a closing filter.
Voice stab(float note) {
  const float f = noteFrequency(note);
  return [=, a = COscillator(), b = COscillator(), filter = CStateVariable()](float t) mutable {
    // Each call sounds one chord tone, so a chord takes one stab per tone. The 0.6% between the
    // saws gives it width.
    const float raw = 0.5f * (a.saw(f) + b.saw(f * 1.006f));
    return filter.step(raw, 500.f + 3000.f * std::exp(-t / 0.06f), 1.3f).Low * percussive(t, 0.003f, 0.16f);
  };
}

// Note numbers count semitones, 12 to the octave: tones 57, 60, 64 over bass 45 are A minor with
// its root an octave below.
struct SChord {
  float Tones[3];
  float Bass;
};

} // namespace

// 24 bars of four beats at 90 a minute last 64 seconds.
SSound CMusicBuilder::menuLoop() {
  const float beat = 60.f / 90.f, bar = 4.f * beat;
  const int bars = 24;
  CLoop loop(bars * bar);
  // A minor: Am F C G Am F Dm E, three times, the arrangement growing each time.
  const SChord chords[8] = {{{57, 60, 64}, 45}, {{53, 57, 60}, 41}, {{55, 60, 64}, 48}, {{55, 59, 62}, 43},
                            {{57, 60, 64}, 45}, {{53, 57, 60}, 41}, {{57, 62, 65}, 38}, {{56, 59, 64}, 40}};
  // Bell melody: (beat in the bar, note) pairs, one bar each.
  const float melody[8][2][2] = {{{0, 76}, {2, 74}}, {{0, 72}, {2, 69}}, {{0, 72}, {2, 76}}, {{0, 74}, {2, 71}},
                                 {{0, 72}, {2, 76}}, {{0, 77}, {2, 76}}, {{0, 74}, {2, 77}}, {{0, 76}, {2, 71}}};
  // Indices into the chord, where 3 stands for its lowest tone an octave up. With the further
  // octave added below, A minor plays 69, 72, 76, 81, 76, 72, 76, 81.
  const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
  uint32_t seed = 100;
  for (int b = 0; b < bars; ++b) {
    const SChord& chord = chords[b % 8];
    const int pass = b / 8;
    const float start = b * bar;
    // The pads ring on past the bar line, so chords blend into each other and the last one fades
    // over the start of the loop.
    for (float tone : chord.Tones)
      loop.add(start, bar + 1.6f, 0.f, 0.22f, pad(tone, bar, 1.4f));
    loop.add(start, 2.f * beat + 0.3f, -0.1f, 0.25f, softBass(chord.Bass, 2.f * beat - 0.1f));
    // The second half of the bar gets its own bass note from the second pass on, an octave higher
    // in the third.
    if (pass > 0)
      loop.add(start + 2.f * beat, 2.f * beat + 0.3f, -0.1f, 0.22f,
               softBass(chord.Bass + (pass == 2 ? 12.f : 0.f), 2.f * beat - 0.1f));
    // A new seed for each pluck varies the noise, so repeated notes do not sound identical.
    if (pass == 0) {
      loop.add(start, 2.5f, 0.2f, 0.25f, pluck(chord.Tones[0] + 12.f, 0.4f, ++seed));
    } else {
      for (int step = 0; step < 8; ++step) {
        const int index = pattern[step];
        const float note = (index == 3 ? chord.Tones[0] + 12.f : chord.Tones[index]) + 12.f;
        loop.add(start + step * beat / 2.f, 2.f, step % 2 ? 0.35f : -0.35f, 0.26f, pluck(note, 0.35f, ++seed));
      }
    }
    // The melody plays in every other bar of the second pass, then in every bar of the third.
    if (pass == 2 || (pass == 1 && b % 2 == 1))
      for (const auto& note : melody[b % 8])
        loop.add(start + note[0] * beat, 3.f, 0.15f, 0.2f, bell(note[1]));
  }
  CReverb room(0.8f, 0.3f);
  room.applyLooped(loop.sound(), 0.35f);
  // Comes last because both the mix and the reverb change the peak.
  normalise(loop.sound(), MusicPeak);
  return loop.sound();
}

// 32 bars at 120 beats a minute last 64 seconds, in four sections of eight bars.
SSound CMusicBuilder::levelLoop() {
  const float beat = 60.f / 120.f, bar = 4.f * beat;
  const int bars = 32;
  CLoop loop(bars * bar);
  // E minor: Em C G D, eight times; drums and bass, then the arpeggio, the lead, and all with a fill.
  const SChord chords[4] = {{{64, 67, 71}, 40}, {{60, 64, 67}, 36}, {{62, 67, 71}, 43}, {{62, 66, 69}, 38}};
  struct SNote {
    float Beat, Note, Length;
  };
  // One phrase of 16 beats, or four bars; each note starts where the one before it ends, so
  // changing a length means moving the notes after it.
  const SNote leadLine[] = {{0, 71, 1},     {1, 74, 1},        {2, 76, 2}, {4, 79, 1.5f}, {5.5f, 76, 0.5f},
                            {6, 74, 2},     {8, 74, 1},        {9, 76, 1}, {10, 79, 1},   {11, 81, 1},
                            {12, 78, 1.5f}, {13.5f, 76, 0.5f}, {14, 74, 2}};
  uint32_t seed = 300;
  for (int b = 0; b < bars; ++b) {
    const SChord& chord = chords[b % 4];
    const int section = b / 8;
    const float start = b * bar;
    const bool fill = b == bars - 1;
    // Drums.
    for (int k = 0; k < 4; k += 2)
      loop.add(start + k * beat, 0.5f, 0.f, 0.6f, kick());
    if (b % 2 == 1)
      loop.add(start + 2.5f * beat, 0.5f, 0.f, 0.55f, kick());
    if (!fill) {
      for (int s = 1; s < 4; s += 2)
        loop.add(start + s * beat, 0.35f, 0.05f, 0.45f, snare(++seed));
    } else {
      // Eight sixteenths over the last two beats, rising from 0.15 to 0.5, lead back into the
      // start of the loop.
      for (int s = 0; s < 8; ++s)
        loop.add(start + 2.f * beat + s * beat / 4.f, 0.3f, 0.05f, 0.15f + 0.05f * s, snare(++seed));
    }
    const int hatsPerBeat = section == 3 ? 4 : 2;
    for (int h = 0; h < 4 * hatsPerBeat; ++h) {
      // True once a bar, halfway through the last beat: h = 7 with two hats a beat, h = 14 with
      // four.
      const bool open = section >= 2 && h % hatsPerBeat == hatsPerBeat / 2 && h / hatsPerBeat == 3;
      loop.add(start + h * beat / hatsPerBeat, open ? 0.4f : 0.12f, 0.3f, h % 2 ? 0.18f : 0.28f,
               hat(++seed, open ? 0.12f : 0.022f));
    }
    // Bass: eighths on the root, every fourth up an octave.
    for (int e = 0; e < 8; ++e)
      loop.add(start + e * beat / 2.f, beat / 2.f + 0.05f, -0.05f, 0.24f,
               synthBass(chord.Bass + (e % 4 == 3 ? 12.f : 0.f), beat / 2.f - 0.06f));
    // Arpeggio in sixteenths over two octaves.
    if (section >= 1)
      for (int s = 0; s < 16; ++s) {
        // Three tones, then the same three an octave up: E minor runs 64, 67, 71, 76, 79, 83 and
        // starts over.
        const float note = chord.Tones[s % 3] + 12.f * ((s / 3) % 2);
        loop.add(start + s * beat / 4.f, 0.45f, s % 2 ? 0.45f : -0.45f, 0.13f, arpeggio(note));
      }
    // The lead, four bars a phrase.
    if (section >= 2 && b % 4 == 0)
      for (const SNote& n : leadLine)
        loop.add(start + n.Beat * beat, n.Length * beat + 0.15f, -0.15f, 0.2f, lead(n.Note, n.Length * beat - 0.04f));
  }
  CReverb room(0.5f, 0.4f);
  room.applyLooped(loop.sound(), 0.18f);
  // A gentle saturation keeps the drums' peaks from dictating the level.
  normalise(loop.sound(), 1.f);
  // Normalising to 1 first means that the curve is always driven equally hard, however loud the
  // mix came out. The curve changes the peak again, hence the second call.
  for (float& s : loop.sound().Samples)
    s = soften(1.5f * s);
  normalise(loop.sound(), MusicPeak);
  return loop.sound();
}

// 36 bars at 140 beats a minute last about 62 seconds.
SSound CMusicBuilder::bossLoop() {
  const float beat = 60.f / 140.f, bar = 4.f * beat;
  const int bars = 36;
  CLoop loop(bars * bar);
  // D minor: Dm Bb C A, nine times; the stabs and the lead come in after the first four bars.
  const SChord chords[4] = {{{62, 65, 69}, 38}, {{58, 62, 65}, 34}, {{60, 64, 67}, 36}, {{57, 61, 64}, 33}};
  uint32_t seed = 500;
  for (int b = 0; b < bars; ++b) {
    const SChord& chord = chords[b % 4];
    const float start = b * bar;
    const bool full = b >= 4;
    for (int k = 0; k < 4; ++k)
      loop.add(start + k * beat, 0.5f, 0.f, 0.65f, kick());
    for (int s = 1; s < 4; s += 2)
      loop.add(start + s * beat, 0.35f, 0.05f, 0.5f, snare(++seed));
    for (int h = 0; h < 8; ++h)
      loop.add(start + h * beat / 2.f, 0.12f, 0.3f, h % 2 ? 0.3f : 0.2f, hat(++seed, 0.02f));
    // Every fourth bar ends with four toms falling from 160 to 85 Hz while they move from left to
    // right.
    if (b % 4 == 3)
      for (int t = 0; t < 4; ++t)
        loop.add(start + 3.f * beat + t * beat / 4.f, 0.4f, -0.4f + 0.25f * t, 0.45f, tom(160.f - 25.f * t));
    // Sixteenths of growling bass on the root, the last of each beat an octave up.
    for (int e = 0; e < 16; ++e)
      loop.add(start + e * beat / 4.f, beat / 4.f + 0.04f, -0.05f, 0.22f,
               synthBass(chord.Bass + (e % 4 == 3 ? 12.f : 0.f), beat / 4.f - 0.05f));
    if (full) {
      // Stabs on beats 0, 1.5 and 3 cut across the kick on every beat.
      for (float at : {0.f, 1.5f, 3.f})
        for (float tone : chord.Tones)
          loop.add(start + at * beat, 0.5f, 0.25f, 0.12f, stab(tone));
      // Four notes of two beats span two bars, both drawn from the first bar's chord: D minor
      // gives 81, 77, 81, 86, the last two over the next chord.
      if (b % 2 == 0) {
        const float line[] = {chord.Tones[2] + 12.f, chord.Tones[1] + 12.f, chord.Tones[2] + 12.f,
                              chord.Tones[0] + 24.f};
        for (int n = 0; n < 4; ++n)
          loop.add(start + n * 2.f * beat, 2.f * beat + 0.15f, -0.2f, 0.16f, lead(line[n], 2.f * beat - 0.06f));
      }
    }
  }
  CReverb room(0.5f, 0.35f);
  room.applyLooped(loop.sound(), 0.16f);
  normalise(loop.sound(), 1.f);
  for (float& s : loop.sound().Samples)
    s = soften(1.6f * s);
  normalise(loop.sound(), MusicPeak);
  return loop.sound();
}

} // namespace assetgen
