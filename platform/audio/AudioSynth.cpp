/*
 * Synthesises the game's sounds from code, without sample files. Builder functions add
 * oscillators, filtered noise and envelopes sample by sample to a Stereo buffer, and Table ties
 * each clip name to its builder, peak and loop flag. Render looks the name up, runs the builder,
 * scales the result to its peak and interleaves the channels. Builders hold their generators as
 * locals, so renders on two threads share only the constant table.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace arena {

namespace {
constexpr float kRate = static_cast<float>(AudioSynth::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

// --- building blocks ---

struct Stereo {
  std::vector<float> l, r;
  // l is declared before r, so it is built first and r can take its size.
  explicit Stereo(float seconds) : l(static_cast<size_t>(seconds * kRate), 0.0f), r(l.size(), 0.0f) {}
  size_t Size() const { return l.size(); }
  // Adds a sample at index i with a pan in [-1 (left), 1 (right)]; past the end it wraps
  // (loops keep their tails).
  void Add(size_t i, float v, float pan = 0.0f) {
    i %= l.size();
    // Equal-power panning: the squares of the two gains add up to 1, so the power stays the same
    // as a sound moves. At pan 0 both sides get about 0.707; at 1 the left gets 0 and the right 1.
    // A pan outside [-1, 1] would take the root of a negative number.
    l[i] += v * std::sqrt(0.5f * (1.0f - pan));
    r[i] += v * std::sqrt(0.5f * (1.0f + pan));
  }
};

// A xorshift generator: the same seed gives the same noise on each render. A state of 0 would stay
// 0 for ever, so seed 0 becomes 1.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// A state-variable filter (trapezoidal), stable for any cutoff below Nyquist.
class Filter {
 public:
  struct Out {
    float low, band, high;
  };
  Out Step(float x, float cutoff, float q = 0.707f) {
    // The clamp keeps tan well away from its pole at half the sample rate: at the upper limit the
    // argument is 0.45 pi and g about 6.3.
    const float g = std::tan(3.14159265f * std::clamp(cutoff, 20.0f, kRate * 0.45f) / kRate);
    // Damping is the inverse of q, so a high q rings in a narrow band. The floor on q keeps k at
    // 20 or less.
    const float k = 1.0f / std::max(0.05f, q);
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1, a3 = g * a2;
    const float v3 = x - ic2_;
    const float v1 = a1 * ic1_ + a2 * v3;
    const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    // high is what the other two leave over: low + k * band + high equals x.
    return {v2, v1, x - k * v1 - v2};
  }

 private:
  // The filter's memory between samples: one Filter serves one signal, stepped once per sample in
  // time order.
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// A phase accumulator, so pitch sweeps stay continuous.
class Osc {
 public:
  float Sine(float hz) { return std::sin(Advance(hz)); }
  float Triangle(float hz) {
    const float p = Advance(hz) / kTwoPi;
    // Falls from 1 at phase 0 to -1 at half a turn and back, so it starts at its peak and not at
    // zero.
    return 4.0f * std::abs(p - 0.5f) - 1.0f;
  }
  // A band-limited-enough saw: a few harmonics.
  float Saw(float hz, int harmonics = 8) {
    const float p = Advance(hz);
    float v = 0.0f;
    // Harmonics near or above half the sample rate are left out, as they would fold back as false
    // tones. Each h is whole, so the wrap of the phase by a full turn makes no jump.
    for (int h = 1; h <= harmonics && h * hz < kRate * 0.45f; ++h)
      v += std::sin(p * static_cast<float>(h)) / static_cast<float>(h);
    return v * 0.6f;
  }
  float Square(float hz, int harmonics = 7) {
    const float p = Advance(hz);
    float v = 0.0f;
    // Odd harmonics only; 7 of them means h = 1, 3, up to 13.
    for (int h = 1; h <= 2 * harmonics && h * hz < kRate * 0.45f; h += 2)
      v += std::sin(p * static_cast<float>(h)) / static_cast<float>(h);
    return v * 0.9f;
  }
  // Serves FM: a clip adds its modulation to this phase and takes the sine itself, then calls Sine
  // with the result unused to move the phase on.
  float Phase() const { return phase_; }

 private:
  float Advance(float hz) {
    const float p = phase_;
    phase_ += kTwoPi * hz / kRate;
    // One subtraction is enough while hz is below the sample rate, since the phase then grows by
    // less than one turn per call.
    if (phase_ > kTwoPi) phase_ -= kTwoPi;
    return p;
  }
  float phase_ = 0.0f;
};

// Attack (linear) then exponential decay with time constant `decay`.
float Env(float t, float attack, float decay) {
  // Callers delay a sound by passing t minus its start; before that the level is 0. One `decay`
  // after the attack it has dropped to about 0.37.
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Rises over `attack`, holds, falls over `release` before `length`.
float Swell(float t, float attack, float release, float length) {
  if (t < 0.0f || t > length) return 0.0f;
  // An attack of 0 never divides by zero, because negative t has already returned. Where both
  // ramps overlap, the lower one counts.
  const float a = t < attack ? t / attack : 1.0f;
  const float r = t > length - release ? (length - t) / release : 1.0f;
  return std::clamp(std::min(a, r), 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
// Exponential glide from a to b over t in [0, 1].
float Glide(float a, float b, float t) { return a * std::pow(b / a, std::clamp(t, 0.0f, 1.0f)); }
float SoftClip(float x) { return std::tanh(x); }
// Note 69 is 440 Hz and 12 notes double it: 57 gives 220, 81 gives 880.
float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

template <class F>
void ForEach(Stereo& s, float seconds, F f) {
  // Bounded by the buffer, so f never gets an index that Add would wrap round to the start.
  const size_t n = std::min(s.Size(), static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < n; ++i) f(i, static_cast<float>(i) / kRate);
}

// --- clips ---

Stereo ClickPositive() {
  Stereo s(0.16f);
  Osc a, b;
  ForEach(s, 0.16f, [&](size_t i, float t) {
    const float first = Env(t, 0.002f, 0.025f) * a.Sine(1046.5f);
    // b runs from the first sample and is only muted for 45 ms, so the second note, a fifth
    // higher, enters at whatever phase it has reached.
    const float second = Env(t - 0.045f, 0.002f, 0.04f) * b.Sine(1568.0f) * (t > 0.045f ? 1.0f : 0.0f);
    const float fm = 0.35f * Env(t, 0.001f, 0.01f) * std::sin(kTwoPi * 3136.0f * t);
    s.Add(i, 0.6f * first + 0.55f * second + fm);
  });
  return s;
}

Stereo ClickNegative() {
  Stereo s(0.26f);
  Osc o;
  Filter f;
  ForEach(s, 0.26f, [&](size_t i, float t) {
    const float hz = Glide(320.0f, 150.0f, t / 0.22f);
    const float gate = (t < 0.09f || t > 0.12f) ? 1.0f : 0.15f;  // two short pulses
    const float env = Env(t, 0.004f, 0.09f) * gate;
    s.Add(i, env * f.Step(o.Square(hz), 1400.0f, 1.2f).low);
  });
  return s;
}

Stereo Whoosh(float seconds, float low, float high, uint32_t seed) {
  Stereo s(seconds);
  Noise n(seed);
  Filter f1, f2;
  ForEach(s, seconds, [&](size_t i, float t) {
    const float u = t / seconds;
    // The band sweeps up for 45% of the time and then down, the two halves meeting at `high`. For
    // 350 and 2200 Hz it ends at 525 Hz.
    const float centre = u < 0.45f ? Glide(low, high, u / 0.45f) : Glide(high, low * 1.5f, (u - 0.45f) / 0.55f);
    const float env = Swell(t, seconds * 0.4f, seconds * 0.55f, seconds);
    const float x = n.Next();
    const float band = f2.Step(f1.Step(x, centre, 1.6f).band, centre, 1.6f).band;
    s.Add(i, env * env * band * 2.2f, std::sin(u * 3.1f) * 0.5f - 0.25f);
  });
  return s;
}

Stereo Punch() {
  Stereo s(0.32f);
  Noise n(7);
  Osc body;
  Filter f;
  ForEach(s, 0.32f, [&](size_t i, float t) {
    const float thump = Env(t, 0.002f, 0.07f) * body.Sine(Glide(150.0f, 45.0f, t / 0.12f));
    const float crack = Env(t, 0.0005f, 0.018f) * f.Step(n.Next(), 2500.0f, 0.8f).band * 2.5f;
    s.Add(i, SoftClip(2.2f * thump) * 0.8f + crack);
  });
  return s;
}

Stereo JumpStart() {
  Stereo s(0.26f);
  Osc o, sub;
  Noise n(11);
  Filter f;
  ForEach(s, 0.26f, [&](size_t i, float t) {
    const float hz = Glide(260.0f, 820.0f, t / 0.2f);
    const float env = Env(t, 0.005f, 0.07f);
    const float air = Env(t, 0.01f, 0.05f) * f.Step(n.Next(), 3000.0f, 1.0f).band * 0.5f;
    s.Add(i, env * (0.6f * o.Triangle(hz) + 0.3f * sub.Sine(hz * 0.5f)) + air);
  });
  return s;
}

Stereo Landing() {
  Stereo s(0.34f);
  Noise n(13);
  Osc o;
  Filter f;
  ForEach(s, 0.34f, [&](size_t i, float t) {
    const float thud = Env(t, 0.002f, 0.06f) * o.Sine(Glide(110.0f, 38.0f, t / 0.15f));
    const float dust = Env(t, 0.003f, 0.08f) * f.Step(n.Next(), Glide(1800.0f, 300.0f, t / 0.2f), 0.7f).low;
    s.Add(i, SoftClip(1.8f * thud) * 0.8f + 0.7f * dust);
  });
  return s;
}

Stereo Teleport() {
  const float len = 0.75f;
  Stereo s(len);
  Osc carrier, mod, shimmer;
  ForEach(s, len, [&](size_t i, float t) {
    const float u = t / len;
    const float hz = Glide(300.0f, 1800.0f, u);
    // The modulation depth shrinks from 6 to 0.5 while the pitch climbs, so a rough, rich tone
    // turns into a nearly pure one.
    const float index = Lerp(6.0f, 0.5f, u);
    const float m = mod.Sine(hz * 2.51f) * index;
    const float v = std::sin(carrier.Phase() + m);
    carrier.Sine(hz);
    const float tremolo = 0.65f + 0.35f * std::sin(kTwoPi * 18.0f * t);
    const float env = Swell(t, 0.04f, 0.3f, len);
    const float sparkle = 0.2f * shimmer.Sine(hz * 3.0f) * Env(t - 0.3f, 0.05f, 0.15f);
    s.Add(i, env * tremolo * 0.6f * v + sparkle, std::sin(kTwoPi * 3.0f * t) * 0.6f);
  });
  return s;
}

Stereo MagicWhoosh() {
  Stereo s = Whoosh(0.6f, 500.0f, 3200.0f, 17);
  Osc a, b;
  ForEach(s, 0.6f, [&](size_t i, float t) {
    const float env = Swell(t, 0.2f, 0.3f, 0.6f);
    const float v =
        0.18f * env * (a.Sine(Glide(880.0f, 1760.0f, t / 0.6f)) + b.Sine(Glide(1320.0f, 2640.0f, t / 0.6f)));
    s.Add(i, v * (0.6f + 0.4f * std::sin(kTwoPi * 23.0f * t)), 0.3f);
  });
  return s;
}

Stereo Skill() {
  const float len = 0.85f;
  Stereo s(len);
  Osc o1, o2, o3, sub;
  Filter f;
  Noise n(19);
  Filter fn;
  ForEach(s, len, [&](size_t i, float t) {
    const float u = t / len;
    const float base = Glide(110.0f, 220.0f, std::min(1.0f, u * 1.6f));
    // Root, fifth and octave; the factors 1.003 and 0.997 detune the upper two slightly, so the
    // voices beat against each other.
    const float chord = o1.Saw(base) + 0.8f * o2.Saw(base * 1.5f * 1.003f) + 0.6f * o3.Saw(base * 2.0f * 0.997f);
    const float cutoff = Glide(300.0f, 4200.0f, std::min(1.0f, u * 1.4f));
    const float env = Swell(t, 0.08f, 0.35f, len);
    const float rush = Swell(t, 0.3f, 0.4f, len) * fn.Step(n.Next(), cutoff * 1.5f, 1.0f).band * 0.4f;
    s.Add(i, env * (0.35f * f.Step(chord, cutoff, 2.0f).low + 0.35f * sub.Sine(base * 0.5f)) + rush);
  });
  return s;
}

Stereo Explosion(float len, uint32_t seed, bool crunchy) {
  Stereo s(len);
  Noise n(seed);
  Filter f, g;
  Osc boom;
  ForEach(s, len, [&](size_t i, float t) {
    // A second blast 0.12 s after the first in the crunchy variant.
    const float t2 = t - 0.12f;
    float env = Env(t, 0.003f, len * 0.22f);
    // The louder of the two blasts counts, not their sum, so the overlap is never louder than a
    // single blast.
    if (crunchy) env = std::max(env * 0.8f, t2 > 0.0f ? Env(t2, 0.003f, len * 0.25f) : 0.0f);
    const float cutoff = Glide(4500.0f, 160.0f, t / (len * 0.7f));
    float x = f.Step(n.Next(), cutoff, 0.9f).low;
    if (crunchy) x = std::round(x * 10.0f) / 10.0f;  // a grittier texture
    const float rumble = g.Step(n.Next(), 120.0f, 0.7f).low * 2.0f;
    const float sub = boom.Sine(Glide(70.0f, 28.0f, t / 0.5f)) * Env(t, 0.004f, 0.25f);
    const float v = SoftClip(2.5f * (env * (x * 1.4f + rumble) + 0.9f * sub));
    s.Add(i, v * 0.8f, crunchy ? 0.15f * std::sin(kTwoPi * 1.5f * t) : 0.0f);
  });
  return s;
}

Stereo Arcane() {
  const float len = 1.3f;
  Stereo s(len);
  const float notes[] = {Midi(57), Midi(64), Midi(69), Midi(72), Midi(76)};
  Osc oscs[5], mods[5];
  ForEach(s, len, [&](size_t i, float t) {
    const float vibrato = 1.0f + 0.006f * std::sin(kTwoPi * 5.5f * t);
    float v = 0.0f;
    for (int k = 0; k < 5; ++k) {
      const float start = 0.06f * static_cast<float>(k);
      // The notes of an A minor chord enter 0.06 s apart, the last at 0.24 s. env also scales the
      // modulation below, so each note grows brighter as it swells and duller as it fades.
      const float env = Env(t - start, 0.12f, 0.45f) * (t > start ? 1.0f : 0.0f);
      const float m = mods[k].Sine(notes[k] * 3.5f * vibrato) * 1.5f * env;
      v += env * std::sin(oscs[k].Phase() + m) * (k == 0 ? 0.5f : 0.3f);
      oscs[k].Sine(notes[k] * vibrato);
    }
    s.Add(i, v * 0.7f, std::sin(kTwoPi * 0.8f * t) * 0.5f);
  });
  return s;
}

Stereo Coin() {
  Stereo s(0.45f);
  Osc a, b;
  ForEach(s, 0.45f, [&](size_t i, float t) {
    // The first note is cut at 0.08 s, 5 ms after the second has started, so there is no gap
    // between them.
    const float first = t < 0.08f ? Env(t, 0.002f, 0.05f) : 0.0f;
    const float second = Env(t - 0.075f, 0.002f, 0.12f) * (t >= 0.075f ? 1.0f : 0.0f);
    s.Add(i, 0.45f * first * a.Square(Midi(83), 4) + 0.45f * second * b.Square(Midi(88), 4));
  });
  return s;
}

Stereo GunHit() {
  Stereo s(0.38f);
  Osc c, m, c2;
  Noise n(23);
  Filter f;
  ForEach(s, 0.38f, [&](size_t i, float t) {
    const float env = Env(t, 0.0008f, 0.07f);
    // The modulation fades with 0.03 s against 0.07 s for the level, so a metallic clang settles
    // into a plain 1130 Hz ping.
    const float mod = m.Sine(1130.0f * 1.41f) * 4.0f * Env(t, 0.0008f, 0.03f);
    const float ping = std::sin(c.Phase() + mod);
    c.Sine(1130.0f);
    const float ring = 0.3f * c2.Sine(2870.0f) * Env(t, 0.001f, 0.12f);
    const float click = Env(t, 0.0003f, 0.006f) * f.Step(n.Next(), 5000.0f, 0.8f).high * 1.5f;
    s.Add(i, 0.6f * env * ping + ring + click);
  });
  return s;
}

// Four bars in A minor (Am F C G) at 112 beats a minute: bass, pad, plucked arpeggio, soft
// kick and hat. Tails past the end wrap to the start, so the loop is seamless.
Stereo MenuMusic() {
  constexpr float kBeat = 60.0f / 112.0f;
  const float len = 16.0f * kBeat;
  Stereo s(len);
  const int roots[4] = {57, 53, 48, 55};  // A, F, C, G
  // Semitones above the root: 0, 3, 7 is a minor chord and 0, 4, 7 a major one.
  const int chords[4][3] = {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}};
  Noise n(29);
  const size_t total = s.Size();
  // Adds one note to the buffer. Its oscillators and filter are local, so notes can overlap
  // without sharing a phase or filter state.
  auto note = [&](float start, float dur, float hz, float gain, float pan, int voice) {
    const size_t from = static_cast<size_t>(start * kRate);
    // The extra 0.6 s holds the tails: the pad ends at dur + 0.3 and the pluck rings on past dur,
    // while the bass is silent after dur.
    const size_t count = static_cast<size_t>((dur + 0.6f) * kRate);
    Osc o, o2, mod;
    Filter f;
    for (size_t k = 0; k < count; ++k) {
      const float t = static_cast<float>(k) / kRate;
      float v = 0.0f;
      switch (voice) {
        case 0: {  // bass: triangle with a soft pluck
          const float env = Env(t, 0.01f, 0.5f) * Swell(t, 0.0f, 0.08f, dur);
          v = env * (o.Triangle(hz) + 0.3f * o2.Sine(hz * 2.0f));
          break;
        }
        case 1: {  // pad: detuned saws, filtered, slow swell
          const float env = Swell(t, dur * 0.35f, dur * 0.45f, dur + 0.3f);
          v = env * f.Step(o.Saw(hz * 0.997f, 6) + o2.Saw(hz * 1.004f, 6), 1100.0f, 0.8f).low;
          break;
        }
        case 2: {  // pluck: FM with a quick decay
          const float env = Env(t, 0.003f, 0.18f);
          const float m = mod.Sine(hz * 2.0f) * 2.2f * Env(t, 0.002f, 0.08f);
          v = env * std::sin(o.Phase() + m);
          o.Sine(hz);
          break;
        }
      }
      s.Add((from + k) % total, gain * v, pan);
    }
  };
  for (int bar = 0; bar < 4; ++bar) {
    const float barStart = static_cast<float>(bar) * 4.0f * kBeat;
    const float root = static_cast<float>(roots[bar]);
    note(barStart, 1.5f * kBeat, Midi(root - 12.0f), 0.32f, 0.0f, 0);
    note(barStart + 2.0f * kBeat, 0.8f * kBeat, Midi(root - 12.0f), 0.26f, 0.0f, 0);
    // The chord's fifth, an octave down: in the first bar 57 - 5 = 52, an E under the A minor
    // chord.
    note(barStart + 3.0f * kBeat, 0.8f * kBeat, Midi(root - 5.0f), 0.22f, 0.0f, 0);
    for (int c = 0; c < 3; ++c)
      note(barStart, 4.0f * kBeat, Midi(root + static_cast<float>(chords[bar][c])), 0.1f,
           -0.4f + 0.4f * static_cast<float>(c), 1);
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int step = 0; step < 8; ++step) {
      const int degree = chords[bar][pattern[step]];
      // Every fourth step jumps an octave higher: step 3 of the first bar plays 57 + 3 + 24 = 84,
      // step 2 before it 57 + 7 + 12 = 76.
      const float octave = step % 4 == 3 ? 24.0f : 12.0f;
      note(barStart + static_cast<float>(step) * 0.5f * kBeat, 0.4f * kBeat,
           Midi(root + static_cast<float>(degree) + octave), 0.14f, step % 2 ? 0.5f : -0.5f, 2);
    }
  }
  // Drums: a soft kick on beats 1 and 3, a closed hat on the off-beats.
  for (int beat = 0; beat < 16; ++beat) {
    const size_t at = static_cast<size_t>(static_cast<float>(beat) * kBeat * kRate);
    if (beat % 2 == 0) {
      Osc k;
      for (size_t j = 0; j < static_cast<size_t>(0.25f * kRate); ++j) {
        const float t = static_cast<float>(j) / kRate;
        s.Add(at + j, 0.35f * Env(t, 0.002f, 0.08f) * k.Sine(Glide(120.0f, 45.0f, t / 0.1f)));
      }
    }
    Filter hp;
    const size_t off = at + static_cast<size_t>(0.5f * kBeat * kRate);
    for (size_t j = 0; j < static_cast<size_t>(0.06f * kRate); ++j) {
      const float t = static_cast<float>(j) / kRate;
      s.Add(off + j, 0.08f * Env(t, 0.001f, 0.015f) * hp.Step(n.Next(), 7000.0f, 0.7f).high, 0.2f);
    }
  }
  return s;
}

// A rising shimmer that settles into a hum: the shield going up.
Stereo Shield() {
  const float len = 0.7f;
  Stereo s(len);
  Osc carrier, mod, hum;
  ForEach(s, len, [&](size_t i, float t) {
    const float u = t / len;
    const float hz = Glide(420.0f, 980.0f, std::min(1.0f, u * 2.5f));
    const float m = mod.Sine(hz * 1.5f) * Lerp(3.0f, 0.8f, u);
    const float v = std::sin(carrier.Phase() + m);
    carrier.Sine(hz);
    const float env = Swell(t, 0.05f, 0.3f, len);
    s.Add(i, env * (0.45f * v + 0.3f * hum.Sine(hz * 0.5f) * (0.7f + 0.3f * std::sin(kTwoPi * 9.0f * t))),
          std::sin(kTwoPi * 2.0f * t) * 0.4f);
  });
  return s;
}

// A voice-like groan: a buzzing source through two moving formants. Pitch and length make a
// zombie's moan, a boss's roar or a fighter's last breath.
Stereo Groan(float len, float startHz, float endHz, float rough, uint32_t seed) {
  Stereo s(len);
  Osc o;
  Noise n(seed);
  Filter f1, f2;
  ForEach(s, len, [&](size_t i, float t) {
    const float u = t / len;
    const float hz = Glide(startHz, endHz, u) * (1.0f + 0.04f * std::sin(kTwoPi * 6.0f * t));
    const float source = o.Saw(hz, 12) + rough * n.Next();
    // Opens from 500 to 700 Hz at the middle of the groan and closes again, as the sine runs from
    // 0 to 1 to 0.
    const float formant1 = Lerp(500.0f, 700.0f, std::sin(3.14159265f * u));
    const float formant2 = Lerp(1100.0f, 900.0f, u);
    const float v = f1.Step(source, formant1, 3.0f).band + 0.6f * f2.Step(source, formant2, 4.0f).band;
    s.Add(i, SoftClip(2.0f * v) * Swell(t, 0.06f, len * 0.4f, len));
  });
  return s;
}

// The result stings: a bright rising major arpeggio for a win, a slow falling minor one for a loss.
Stereo Sting(bool win) {
  const float len = win ? 1.5f : 1.7f;
  Stereo s(len);
  const float winNotes[] = {Midi(72), Midi(76), Midi(79), Midi(84)};
  const float loseNotes[] = {Midi(67), Midi(63), Midi(60), Midi(55)};
  const float* notes = win ? winNotes : loseNotes;
  // The last note starts after three steps, at 0.33 s for a win and 0.72 s for a loss, and rings
  // longer than the others.
  const float step = win ? 0.11f : 0.24f;
  Osc oscs[4], subs[4];
  ForEach(s, len, [&](size_t i, float t) {
    float v = 0.0f;
    for (int k = 0; k < 4; ++k) {
      const float start = step * static_cast<float>(k);
      // Skipped before its oscillators are stepped, so each note starts at phase 0.
      if (t < start) continue;
      const float decay = k == 3 ? 0.5f : 0.2f;
      const float env = Env(t - start, 0.006f, decay);
      v += env * (win ? 0.5f * oscs[k].Square(notes[k], 3) : 0.6f * oscs[k].Triangle(notes[k])) +
           0.25f * env * subs[k].Sine(notes[k] * 0.5f);
    }
    s.Add(i, v * 0.7f, win ? std::sin(kTwoPi * 1.2f * t) * 0.3f : 0.0f);
  });
  return s;
}

struct Entry {
  const char* name;
  std::function<Stereo()> make;
  float peak;  // loudness relative to the others
  bool loop;
};

const std::vector<Entry>& Table() {
  // Built once, on the first call, even if the main thread and the worker get here together.
  // Lookups take the first entry with a matching name, so names must be unique; ClipNames keeps
  // this order.
  static const std::vector<Entry> table = {
      {"click_positive", ClickPositive, 0.55f, false},
      {"click_negative", ClickNegative, 0.55f, false},
      {"whoosh", [] { return Whoosh(0.38f, 350.0f, 2200.0f, 3); }, 0.7f, false},
      {"whoosh2", [] { return Whoosh(0.32f, 450.0f, 2800.0f, 5); }, 0.7f, false},
      {"whoosh3", [] { return Whoosh(0.44f, 280.0f, 1800.0f, 9); }, 0.7f, false},
      {"punch", Punch, 0.9f, false},
      {"jump_start", JumpStart, 0.6f, false},
      {"landing", Landing, 0.75f, false},
      {"teleport", Teleport, 0.7f, false},
      {"magic_whoosh", MagicWhoosh, 0.7f, false},
      {"skill", Skill, 0.8f, false},
      {"explosion1", [] { return Explosion(1.4f, 31, false); }, 0.95f, false},
      {"explosion2", [] { return Explosion(1.2f, 37, true); }, 0.95f, false},
      {"arcane", Arcane, 0.7f, false},
      {"coin", Coin, 0.6f, false},
      {"gun_hit", GunHit, 0.8f, false},
      {"shield", Shield, 0.65f, false},
      {"death", [] { return Groan(0.9f, 190.0f, 70.0f, 0.3f, 41); }, 0.8f, false},
      {"zombie_groan", [] { return Groan(1.1f, 95.0f, 75.0f, 0.6f, 43); }, 0.75f, false},
      {"boss_roar", [] { return Groan(1.4f, 70.0f, 48.0f, 0.9f, 47); }, 0.9f, false},
      {"win_sting", [] { return Sting(true); }, 0.7f, false},
      {"lose_sting", [] { return Sting(false); }, 0.7f, false},
      {"menu_music", MenuMusic, 0.6f, true},
  };
  return table;
}
}  // namespace

const std::vector<std::string>& AudioSynth::ClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : Table()) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

bool AudioSynth::Loops(const std::string& name) {
  for (const Entry& e : Table())
    if (name == e.name) return e.loop;
  return false;
}

std::vector<float> AudioSynth::Render(const std::string& name) {
  for (const Entry& e : Table()) {
    if (name != e.name) continue;
    Stereo s = e.make();
    float peak = 0.0f;
    for (size_t i = 0; i < s.Size(); ++i) peak = std::max({peak, std::abs(s.l[i]), std::abs(s.r[i])});
    // One gain for both channels keeps the balance between left and right. With a peak of 1.6 and
    // a target of 0.8 it is 0.5; a silent buffer gets 0 instead of a division by zero.
    const float gain = peak > 1e-6f ? e.peak / peak : 0.0f;
    // A few milliseconds of fade at both ends of a one-shot: no clicks.
    const size_t fade = e.loop ? 0 : std::min<size_t>(s.Size() / 4, static_cast<size_t>(0.004f * kRate));
    std::vector<float> out(s.Size() * 2);
    for (size_t i = 0; i < s.Size(); ++i) {
      float g = gain;
      // The ramp runs over the last `fade` frames, from 1 down to 1 / fade on the final one. Loops
      // have fade 0, so their end meets their start at full level.
      if (fade && i >= s.Size() - fade) g *= static_cast<float>(s.Size() - i) / static_cast<float>(fade);
      out[2 * i] = std::clamp(s.l[i] * g, -1.0f, 1.0f);
      out[2 * i + 1] = std::clamp(s.r[i] * g, -1.0f, 1.0f);
    }
    return out;
  }
  return {};
}

}  // namespace arena
