// The audio output on a desktop: closed while nothing sounds so that a sound server can let
// its sink sleep, opened again for the next sound; an output that is lost; no output at all.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/audio/mci_errors.h"
#include "platform/audio/sdl_multimedia.h"
#include "support/audio_fixtures.h"

namespace {

using namespace audiotest;
constexpr std::uint64_t kRate = SdlAudioWorker::kSampleRate;

// Whether SDL_mixer has an output open in this process, as SDL_mixer itself tells.
bool mixerOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

// Generous: the output closes a few seconds after the last sound.
constexpr auto kClosing = std::chrono::seconds(30);

std::string openCommand(const std::string& file) { return "open \"" + file + "\" alias bgm"; }

TEST(OutputTest, ClosesWhenNothingHasSoundedForAWhileAndOpensForTheNextSound) {
  ScratchFolder folder;
  OutputMeter meter;
  Warnings warnings;
  SdlMultimedia mm{{meter.tap(), warnings.sink()}};
  mm.warmUp();
  ASSERT_TRUE(mm.waitUntilWarm(kPatience));
  ASSERT_EQ(mm.audioState(), SdlMultimedia::AudioState::Ready);
  const std::string tone = writeToneWave(folder, "tone.wav", 0.1);
  const std::string tune = writeToneWave(folder, "tune.wav", 0.3);
  // Closed after the warm-up, after an effect, after a tune that ends, after one stopped.
  const struct { const char* what; std::vector<std::string> commands; bool effect; } cases[] = {
      {"an effect", {}, true},
      {"a tune to its end", {openCommand(tune), "play bgm"}, false},
      {"a tune played again from the top", {"play bgm from 0"}, false},
      {"a tune stopped and closed", {"play bgm from 0", "stop bgm", "close bgm"}, false},
  };
  EXPECT_TRUE(waitFor([&] { return !mixerOpen(); }, kClosing)) << "after the warm-up";
  for (const auto& c : cases) {
    const std::uint64_t heard = meter.loudFrames();
    if (c.effect) {
      EXPECT_TRUE(mm.sndPlaySound(tone, Multimedia::kSndAsync)) << c.what;
    }
    for (const std::string& command : c.commands) EXPECT_EQ(mm.mciSendString(command, nullptr, 0), mci::kOk) << command;
    if (c.commands.size() < 3) {
      EXPECT_TRUE(waitFor([&] { return meter.loudFrames() > heard + kRate / 50; })) << c.what;
    }
    EXPECT_TRUE(waitFor([&] { return !mixerOpen() && !mm.outputOpen(); }, kClosing)) << c.what;
  }
  // A tune that was stopped carries on from where it stood when the output opens again.
  ASSERT_EQ(mm.mciSendString(openCommand(writeToneWave(folder, "long.wav", 3.0)), nullptr, 0), mci::kOk);
  ASSERT_EQ(mm.mciSendString("play bgm", nullptr, 0), mci::kOk);
  ASSERT_TRUE(waitFor([&] { return meter.loudFrames() > kRate / 10; }));
  ASSERT_EQ(mm.mciSendString("stop bgm", nullptr, 0), mci::kOk);
  ASSERT_TRUE(waitFor([&] { return !mixerOpen(); }, kClosing));
  const std::uint64_t heard = meter.loudFrames();
  ASSERT_EQ(mm.mciSendString("play bgm", nullptr, 0), mci::kOk);
  EXPECT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
  EXPECT_GT(meter.loudFrames(), heard + kRate / 2);
  EXPECT_LT(meter.loudFrames(), heard + 3 * kRate);  // not from the top
  EXPECT_TRUE(warnings.all().empty());
}

// SDL says that an opened output was lost with an event naming it: the same event as when
// a sound server goes away under the game.
void loseTheOutput() {
  SDL_Event event{};
  event.type = SDL_AUDIODEVICEREMOVED;
  event.adevice.which = 2;
  event.adevice.iscapture = 0;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(OutputTest, ALostOutputIsSaidOnceStopsAndComesBackAtTheNextSound) {
  ScratchFolder folder;
  OutputMeter meter;
  Warnings warnings;
  SdlMultimedia mm{{meter.tap(), warnings.sink()}};
  mm.warmUp();
  ASSERT_TRUE(mm.waitUntilWarm(kPatience));
  ASSERT_EQ(mm.audioState(), SdlMultimedia::AudioState::Ready);
  ASSERT_EQ(mm.mciSendString(openCommand(writeToneWave(folder, "long.wav", 30.0)), nullptr, 0), mci::kOk);
  ASSERT_EQ(mm.mciSendString("play bgm", nullptr, 0), mci::kOk);
  ASSERT_TRUE(waitFor([&] { return meter.loudFrames() > kRate / 10; }));

  loseTheOutput();
  ASSERT_TRUE(waitFor([&] { return !warnings.all().empty(); }));
  EXPECT_TRUE(waitFor([&] { return !mixerOpen(); }));  // nothing left running for nobody
  EXPECT_EQ(status(mm), "playing");
  loseTheOutput();  // nothing is open to lose
  const auto lines = warnings.all();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("audio output was lost"), std::string::npos) << lines[0];

  // The next effect opens the output again: it sounds, and so does the tune, on from
  // where it was.
  const std::uint64_t heard = meter.loudFrames();
  EXPECT_TRUE(mm.sndPlaySound(writeToneWave(folder, "t.wav", 0.1), Multimedia::kSndAsync));
  EXPECT_TRUE(waitFor([&] { return meter.loudFrames() > heard + kRate / 2; }));
  EXPECT_TRUE(mixerOpen());
  EXPECT_EQ(warnings.all().size(), 1u);
}

// No sound server and no sound card: SDL falls back on ALSA, which finds no card. One line
// says so, and nothing else reaches standard error.
TEST(OutputTest, NoServerAndNoCardGiveOneLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  ScratchFolder folder;
  Warnings warnings;
  std::string printed;
  SdlMultimedia::AudioState state;
  {
    CapturedStandardError captured(folder.file("stderr.txt"));
    SdlMultimedia mm{{{}, warnings.sink()}};
    mm.warmUp();
    const bool settled = mm.waitUntilWarm(kPatience);
    state = mm.audioState();
    printed = captured.text();
    ASSERT_TRUE(settled);
  }
  if (state == SdlMultimedia::AudioState::Ready) GTEST_SKIP() << "a sound card answers on this machine";
  EXPECT_EQ(state, SdlMultimedia::AudioState::Silent);
  EXPECT_EQ(printed, "");
  const auto lines = warnings.all();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no audio output"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("ALSA"), std::string::npos) << lines[0];
}

}  // namespace
