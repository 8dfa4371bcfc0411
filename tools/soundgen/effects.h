// Our three sound effects as synthesis recipes, and the synthesiser that renders them.
//
// An effect is a sum of tones. Each tone is a sine (or white noise) whose pitch glides
// exponentially from its start to its end frequency, with overtones at fixed ratios,
// shaped by a linear attack, an exponential decay and a raised-cosine release that
// brings it to exactly zero at its end. The sum is scaled to the effect's peak level.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kEffectSampleRate = 44100;

struct Overtone {
  double ratio;  // of the fundamental
  double gain;   // relative to the fundamental
};

struct Tone {
  double startMs;
  double lengthMs;
  double startHz;   // 0 for white noise
  double endHz;
  double gain;
  double attackMs;
  double decayMs;   // time constant of the exponential decay; 0 for none
  double releaseMs;
  std::vector<Overtone> overtones;
};

struct EffectRecipe {
  std::string file;
  double lengthMs;
  double peak;  // of full scale
  std::vector<Tone> tones;
};

// "sentaku.wav": a light pick click, 80 ms. A bright tick over a short woody body.
inline EffectRecipe pickClick() {
  return {"sentaku.wav", 80, 0.45,
          {{0, 80, 2100, 1900, 0.6, 0.8, 14, 10, {{2.0, 0.2}}},
           {0, 60, 1050, 1000, 0.4, 1.0, 20, 10, {}},
           {0, 12, 0, 0, 0.18, 0.3, 2.5, 4, {}}}};
}

// "toru.wav": a bright take sound, 200 ms. Two chime notes a fifth apart, C6 then G6.
inline EffectRecipe takeChime() {
  return {"toru.wav", 200, 0.55,
          {{0, 200, 1046.5, 1046.5, 0.5, 2, 70, 30, {{2.0, 0.35}, {3.0, 0.12}, {4.2, 0.05}}},
           {55, 145, 1568.0, 1568.0, 0.55, 2, 60, 30, {{2.0, 0.3}, {3.0, 0.1}}},
           {55, 145, 2093.0, 2093.0, 0.15, 2, 40, 30, {}}}};
}

// "torikesi.wav": a soft falling cancel sound, 120 ms. A sine sliding down an octave.
inline EffectRecipe cancelSlide() {
  return {"torikesi.wav", 120, 0.4,
          {{0, 120, 660, 330, 0.5, 6, 60, 40, {{2.0, 0.15}}},
           {0, 120, 990, 495, 0.12, 6, 50, 40, {}}}};
}

inline std::vector<EffectRecipe> allEffects() { return {pickClick(), takeChime(), cancelSlide()}; }

inline std::vector<std::int16_t> synthesize(const EffectRecipe& recipe) {
  const auto total = static_cast<std::size_t>(recipe.lengthMs * kEffectSampleRate / 1000.0);
  std::vector<double> mix(total, 0.0);
  std::uint32_t noiseState = 0x2545F491u;
  for (const Tone& tone : recipe.tones) {
    const auto first = static_cast<std::size_t>(tone.startMs * kEffectSampleRate / 1000.0);
    const auto count = static_cast<std::size_t>(tone.lengthMs * kEffectSampleRate / 1000.0);
    const double attack = tone.attackMs * kEffectSampleRate / 1000.0;
    const double release = tone.releaseMs * kEffectSampleRate / 1000.0;
    const double decay = tone.decayMs * kEffectSampleRate / 1000.0;
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < total; ++i) {
      const double t = static_cast<double>(i);
      double envelope = tone.gain;
      if (t < attack) envelope *= t / attack;
      if (decay > 0) envelope *= std::exp(-t / decay);
      const double left = static_cast<double>(count - 1) - t;  // samples to the tone's end
      if (left < release) envelope *= 0.5 - 0.5 * std::cos(M_PI * left / release);
      double value;
      if (tone.startHz <= 0) {
        noiseState = noiseState * 1664525u + 1013904223u;
        value = static_cast<double>(noiseState >> 8) / static_cast<double>(1u << 23) - 1.0;
      } else {
        const double hz = tone.startHz * std::pow(tone.endHz / tone.startHz, t / static_cast<double>(count));
        value = std::sin(phase);
        for (const Overtone& o : tone.overtones) value += o.gain * std::sin(o.ratio * phase);
        phase += 2.0 * M_PI * hz / kEffectSampleRate;
      }
      mix[first + i] += envelope * value;
    }
  }
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  const double scale = peak > 0 ? recipe.peak * 32767.0 / peak : 0;
  std::vector<std::int16_t> samples(total);
  for (std::size_t i = 0; i < total; ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale));
  return samples;
}

}  // namespace soundgen
