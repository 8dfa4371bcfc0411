// The fade every stop goes through: it glides, it ends at exactly zero, it never steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/ramp.h"

namespace {

constexpr int kFrames = 100;
constexpr int kLevel = 20000;

// Runs a constant stereo level through the ramp in buffers of the given size.
std::vector<std::int16_t> through(Ramp& ramp, int frames, int bufferFrames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(2 * frames), kLevel);
  for (int at = 0; at < frames; at += bufferFrames)
    ramp.apply(out.data() + 2 * at, std::min(bufferFrames, frames - at), 2);
  return out;
}

int largestStep(const std::vector<std::int16_t>& s, int from = kLevel) {
  int step = std::abs(s[0] - from);
  for (std::size_t i = 2; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 2]));
  return step;
}

TEST(RampTest, FadesGlideOverTheirLengthInAnyBuffering) {
  const struct { const char* what; bool fadeIn; int buffer; } cases[] = {
      {"out, one buffer", false, 512}, {"out, small buffers", false, 7}, {"out, frame by frame", false, 1},
      {"in, one buffer", true, 512},   {"in, small buffers", true, 7},
  };
  for (const auto& c : cases) {
    Ramp ramp(kFrames);
    ramp.jumpTo(!c.fadeIn);
    if (c.fadeIn) ramp.fadeIn(); else ramp.fadeOut();
    const auto out = through(ramp, 3 * kFrames, c.buffer);
    EXPECT_LE(largestStep(out, c.fadeIn ? 0 : kLevel), kLevel / kFrames + 1) << c.what;
    EXPECT_EQ(out[2 * kFrames - 1], c.fadeIn ? kLevel : 0) << c.what;  // the end of the glide
    EXPECT_EQ(out.back(), c.fadeIn ? kLevel : 0) << c.what;            // and after it
    EXPECT_EQ(ramp.silent(), !c.fadeIn) << c.what;
    EXPECT_EQ(ramp.full(), c.fadeIn) << c.what;
    EXPECT_NE(out[kFrames / 2 * 2], c.fadeIn ? kLevel : 0) << c.what;  // halfway it is still on its way
  }
}

TEST(RampTest, FullLevelLeavesSamplesUntouchedAndJumpsAreImmediate) {
  Ramp ramp(kFrames);
  EXPECT_TRUE(ramp.full());
  const auto untouched = through(ramp, kFrames, 64);
  for (std::int16_t s : untouched) ASSERT_EQ(s, kLevel);
  ramp.jumpTo(false);
  EXPECT_TRUE(ramp.silent());
  for (std::int16_t s : through(ramp, kFrames, 64)) ASSERT_EQ(s, 0);
  ramp.jumpTo(true);
  EXPECT_TRUE(ramp.full());
}

// Turned round halfway, the glide goes back from where it was, without a jump.
TEST(RampTest, TurningRoundMidwayDoesNotStep) {
  Ramp ramp(kFrames);
  ramp.fadeOut();
  auto first = through(ramp, kFrames / 2, 16);
  ramp.fadeIn();
  auto second = through(ramp, kFrames, 16);
  first.insert(first.end(), second.begin(), second.end());
  EXPECT_LE(largestStep(first), kLevel / kFrames + 1);
  EXPECT_EQ(first.back(), kLevel);
}

}  // namespace
