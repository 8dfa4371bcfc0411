// The short sound played in place of a wave file that is missing or cannot be read.
#include "platform/audio/default_sound.h"

#include <cmath>

std::vector<std::int16_t> defaultSoundSamples(int sampleRate, int channels) {
  const int frames = sampleRate * 90 / 1000;
  const int half = frames / 2;
  const double fade = sampleRate * 0.006;  // 6 ms in and out of each note
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames * channels));
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const bool second = i >= half;
    const int t = second ? i - half : i;
    const int length = second ? frames - half : half;
    const double hz = second ? 587.33 : 783.99;  // G5 then D5
    double envelope = 0.25;
    if (t < fade) envelope *= t / fade;
    if (length - 1 - t < fade) envelope *= (length - 1 - t) / fade;
    phase += 2 * M_PI * hz / sampleRate;
    const auto v = static_cast<std::int16_t>(std::lround(32767 * envelope * std::sin(phase)));
    for (int c = 0; c < channels; ++c) out[static_cast<std::size_t>(i * channels + c)] = v;
  }
  return out;
}
