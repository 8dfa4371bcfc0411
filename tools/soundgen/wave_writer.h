// Writes 16-bit PCM mono wave files.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// Builds the whole file in memory: a 44-byte header made of the RIFF, fmt and data chunks, then
// the samples. For example, 1000 samples give dataBytes 2000 and a RIFF size field of 2036.
inline std::vector<std::uint8_t> waveFile(const std::vector<std::int16_t>& samples, int sampleRate) {
  std::vector<std::uint8_t> out;
  // Appends the low `bytes` bytes of value, least significant first, which is the little-endian
  // order the wave header fields use.
  auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  // Copies exactly four characters, so every tag must have four; that is why "fmt " ends in a
  // space.
  auto tag = [&out](const char* text) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(text[i]));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The RIFF size counts everything after this field: the 36 header bytes still to come plus the
  // sample data.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);                                         // PCM
  put(1, 2);                                         // mono
  put(static_cast<std::uint32_t>(sampleRate), 4);
  put(static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes a second
  put(2, 2);                                         // bytes a frame
  put(16, 2);                                        // bits a sample
  tag("data");
  put(dataBytes, 4);
  // The uint16 cast keeps the two's-complement bits, so -1 is written as the bytes FF FF.
  for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace soundgen
