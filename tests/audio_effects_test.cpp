// Wave playback on the mixer: asynchronous and synchronous calls, the default sound, cutting off.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/sdl_multimedia.h"
#include "support/audio_fixtures.h"

namespace {

using namespace audiotest;
constexpr std::uint64_t kRate = SdlAudioWorker::kSampleRate;

class EffectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    mm.warmUp();
    ASSERT_TRUE(mm.waitUntilWarm(kPatience));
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

// What is not a small wave file is refused without being read through: the default sound
// (90 ms) plays instead, and the file is not read again at the next play: a good wave put
// in its place later is not heard.
TEST_F(EffectsTest, WhatIsNotASmallWaveFileSoundsTheDefaultSoundAndStaysRefused) {
  const std::string big = writeToneWave(folder, "big.wav", 60.0);  // loud, over the size limit
  ASSERT_GT(std::filesystem::file_size(big), SdlAudioWorker::kLargestEffect);
  writeBytes(folder.file("tune.wav"), tuneBytes({0, 480, 960}, 1440));  // MIDI bytes under a wave's name
  writeBytes(folder.file("later.wav"), {'n', 'o', 'n', 'e'});
  const char* names[] = {"big.wav", "tune.wav", "later.wav"};
  // The default sound and nothing more: loud for 90 ms, then quiet.
  const auto defaultSoundOnly = [&](const std::string& path) {
    const std::uint64_t before = meter.loudFrames();
    EXPECT_TRUE(mm.sndPlaySound(path, Multimedia::kSndAsync)) << path;
    EXPECT_TRUE(waitFor([&] { return meter.loudFrames() > before; })) << path;
    EXPECT_TRUE(waitFor([&] { return meter.quietFrames() > kRate / 2; })) << path;
    const std::uint64_t heard = meter.loudFrames() - before;
    EXPECT_GT(heard, kRate / 50) << path;
    EXPECT_LT(heard, kRate / 5) << path;
  };
  for (const char* name : names) defaultSoundOnly(folder.file(name));
  writeToneWave(folder, "later.wav", 1.0);
  defaultSoundOnly(folder.file("later.wav"));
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
  ASSERT_TRUE(waitFor([&] { return mm.idle(); }));
  EXPECT_LT(meter.loudFrames() - before, 2 * kRate);  // the first was cut off
  EXPECT_LE(meter.largestStep(), 2 * kToneStep);
}

// Nothing sounds after an effect has played out, and the next one sounds again.
TEST_F(EffectsTest, EachEffectSoundsAfterTheLastHasEnded) {
  EXPECT_TRUE(waitFor([&] { return mm.idle(); }));
  const std::uint64_t before = meter.loudFrames();
  mm.sndPlaySound(writeToneWave(folder, "t.wav", 0.1), Multimedia::kSndSync);
  EXPECT_GT(meter.loudFrames() - before, kRate / 20);
  EXPECT_TRUE(waitFor([&] { return mm.idle(); }));
}

TEST_F(EffectsTest, NewEffectCutsOffTheOneStillPlaying) {
  const std::string longTone = writeToneWave(folder, "long.wav", 3.0);
  const std::string shortTone = writeToneWave(folder, "short.wav", 0.1);
  const std::uint64_t before = meter.loudFrames();
  mm.sndPlaySound(longTone, Multimedia::kSndAsync);
  ASSERT_TRUE(waitFor([&] { return meter.loudFrames() > before; }));
  mm.sndPlaySound(shortTone, Multimedia::kSndSync);
  // Nothing sounds after the short effect, long before the long one would have ended.
  EXPECT_TRUE(waitFor([&] { return mm.idle(); }));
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
