// Pseudo-random fractions in [0, 1), re-seeded by mixing the clock into the running state.
#pragma once

#include <cstdint>
#include <random>

class Random {
public:
  Random();
  // Mixes the current clock reading into the generator's state. The state is
  // never replaced by the clock alone, so re-seeding twice within one clock
  // tick still gives different draws.
  void randomize();
  double rnd();  // a fraction r with 0 <= r < 1

private:
  std::mt19937_64 engine_;
};
