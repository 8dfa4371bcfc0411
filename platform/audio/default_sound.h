// The short sound played in place of a wave file that is missing or cannot be read.
#pragma once

#include <cstdint>
#include <vector>

// Interleaved signed 16-bit samples at the given rate and channel count: a soft two-note
// blip, 90 ms, falling a fourth, with smooth ends.
std::vector<std::int16_t> defaultSoundSamples(int sampleRate, int channels);
