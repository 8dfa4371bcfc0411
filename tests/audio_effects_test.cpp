// Wave playback on the mixer: asynchronous and synchronous calls, the default sound, cutting off.
#include <gtest/gtest.h>

#include "platform/audio/sdl_multimedia.h"
#include "support/audio_fixtures.h"

namespace {

using namespace audiotest;
constexpr std::uint64_t kRate = SdlAudioWorker::kSampleRate;

class EffectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    mm.warmUp();
    ASSERT_TRUE(mm.waitUntilWarm(std::chrono::seconds(10)));
    ASSERT_EQ(mm.audioState(), SdlMultimedia::AudioState::Ready);
  }
  ScratchFolder folder;
  OutputMeter meter;
  SdlMultimedia mm{{meter.tap(), [](const std::string&) {}}};
};

TEST_F(EffectsTest, AsynchronousCallReturnsWhileTheSoundPlaysOn) {
  const std::string longTone = writeToneWave(folder, "long.wav", 3.0);
  const std::uint64_t before = meter.loudFrames();
  EXPECT_TRUE(mm.sndPlaySound(longTone, Multimedia::kSndAsync));
  EXPECT_LT(meter.loudFrames() - before, 3 * kRate / 2);  // far from played out
  EXPECT_TRUE(waitFor([&] { return meter.loudFrames() > before + kRate / 10; }));
}

TEST_F(EffectsTest, SynchronousCallReturnsWhenTheSoundHasEnded) {
  const std::string tone = writeToneWave(folder, "tone.wav", 0.25);
  const std::uint64_t before = meter.loudFrames();
  EXPECT_TRUE(mm.sndPlaySound(tone, Multimedia::kSndSync));
  EXPECT_GE(meter.loudFrames() - before, kRate * 24 / 100);  // nearly all 0.25 s heard
}

// A wave that cannot sound as itself sounds the default sound (90 ms) instead.
TEST_F(EffectsTest, MissingDamagedOrEmptyWavesSoundTheDefaultSound) {
  writeBytes(folder.file("broken.wav"), {'R', 'I', 'F', 'F', 1, 2, 3});
  writeBytes(folder.file("empty.wav"), soundgen::waveFile({}, 44100));  // a valid header, no samples
  const struct { const char* name; bool found; } cases[] = {
      {"absent.wav", false}, {"broken.wav", true}, {"empty.wav", true}};
  for (const auto& c : cases) {
    const std::uint64_t before = meter.loudFrames();
    EXPECT_EQ(mm.sndPlaySound(folder.file(c.name), Multimedia::kSndSync), c.found) << c.name;
    EXPECT_GT(meter.loudFrames() - before, kRate / 50) << c.name;
  }
}

// The effect that is cut off fades out over a few milliseconds while the next one starts:
// nowhere in the output is there a step larger than the two tones' own.
TEST_F(EffectsTest, CuttingAnEffectOffDoesNotClick) {
  const std::string first = writeToneWave(folder, "first.wav", 3.0);
  const std::string second = writeToneWave(folder, "second.wav", 0.2);
  const std::uint64_t before = meter.loudFrames();
  mm.sndPlaySound(first, Multimedia::kSndAsync);
  ASSERT_TRUE(waitFor([&] { return meter.loudFrames() > before + kRate / 20; }));
  mm.sndPlaySound(second, Multimedia::kSndSync);
  ASSERT_TRUE(waitFor([&] { return mm.outputHeld(); }));
  EXPECT_LT(meter.loudFrames() - before, 2 * kRate);  // the first was cut off
  EXPECT_LE(meter.largestStep(), 2 * kToneStep);
}

// The output is held still while nothing sounds, and an effect sets it going at once.
TEST_F(EffectsTest, TheOutputIsHeldWhileNothingSounds) {
  EXPECT_TRUE(waitFor([&] { return mm.outputHeld(); }));
  const std::uint64_t before = meter.loudFrames();
  mm.sndPlaySound(writeToneWave(folder, "t.wav", 0.1), Multimedia::kSndSync);
  EXPECT_GT(meter.loudFrames() - before, kRate / 20);
  EXPECT_TRUE(waitFor([&] { return mm.outputHeld(); }));
}

TEST_F(EffectsTest, NewEffectCutsOffTheOneStillPlaying) {
  const std::string longTone = writeToneWave(folder, "long.wav", 3.0);
  const std::string shortTone = writeToneWave(folder, "short.wav", 0.1);
  const std::uint64_t before = meter.loudFrames();
  mm.sndPlaySound(longTone, Multimedia::kSndAsync);
  ASSERT_TRUE(waitFor([&] { return meter.loudFrames() > before; }));
  mm.sndPlaySound(shortTone, Multimedia::kSndSync);
  // Nothing sounds after the short effect, long before the long one would have ended.
  EXPECT_TRUE(waitFor([&] { return mm.outputHeld(); }));
  EXPECT_LT(meter.loudFrames() - before, 2 * kRate);
}

TEST(EffectsBeforeWarmUpTest, PlayNothingAndReportIt) {
  ScratchFolder folder;
  OutputMeter meter;
  SdlMultimedia mm{{meter.tap(), [](const std::string&) {}}};
  EXPECT_FALSE(mm.sndPlaySound(writeToneWave(folder, "t.wav", 0.1), Multimedia::kSndSync));
  EXPECT_EQ(mm.audioState(), SdlMultimedia::AudioState::Cold);
  EXPECT_EQ(meter.frames(), 0u);
}

}  // namespace
