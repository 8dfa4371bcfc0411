// Pseudo-random fractions on a 64-bit Mersenne twister, re-seeded by mixing in the clock.
#include "platform/random.h"

#include <chrono>

Random::Random() : engine_(std::random_device{}()) {}

void Random::randomize() {
  // Fold the clock reading and a fresh draw from the running state into a new seed.
  const auto now = static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t mixed = engine_() ^ (now * 0x9E3779B97F4A7C15ull);
  mixed ^= mixed >> 31;
  engine_.seed(mixed);
}

double Random::rnd() {
  // 53 random bits give a double in [0, 1) that never rounds up to 1.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}
