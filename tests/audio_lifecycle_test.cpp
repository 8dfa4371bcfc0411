// The stand-in's life: commands before warm-up, no audio device, a busy device, no soundfont, shutting down.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/audio/mci_errors.h"
#include "platform/audio/sdl_multimedia.h"
#include "platform/audio/soundfont.h"
#include "sound/sound.h"
#include "support/audio_fixtures.h"

namespace {

using namespace audiotest;

std::string openCommand(const std::string& file) { return "open \"" + file + "\" alias bgm"; }

// A test of MIDI music skips only when no General MIDI soundfont is installed; with one, a
// warm output gives no warning at all, and any warning fails the test.
#define SKIP_WITHOUT_SOUNDFONT(warnings)                                         \
  if (soundfontCandidates().empty()) GTEST_SKIP() << "no General MIDI soundfont installed"; \
  ASSERT_TRUE((warnings).all().empty()) << (warnings).all()[0]

TEST(LifecycleTest, MusicSentBeforeWarmUpPlaysOnceItIsDone) {
  ScratchFolder folder;
  OutputMeter meter;
  Warnings warnings;
  SdlMultimedia mm{{meter.tap(), warnings.sink()}};
  ASSERT_EQ(mm.mciSendString(openCommand(writeShortTune(folder)), nullptr, 0), mci::kOk);
  ASSERT_EQ(mm.mciSendString("play bgm", nullptr, 0), mci::kOk);
  EXPECT_EQ(status(mm), "playing");
  mm.warmUp();
  ASSERT_TRUE(mm.waitUntilWarm(kPatience));
  SKIP_WITHOUT_SOUNDFONT(warnings);
  EXPECT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
  EXPECT_GT(meter.loudFrames(), 0u);
}

TEST(LifecycleTest, NoAudioDeviceMeansSilenceCodesAndOneLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  ScratchFolder folder;
  Warnings warnings;
  SdlMultimedia mm{{{}, warnings.sink()}};
  mm.warmUp();
  ASSERT_TRUE(mm.waitUntilWarm(kPatience));
  EXPECT_EQ(mm.audioState(), SdlMultimedia::AudioState::Silent);
  const std::string tune = writeShortTune(folder);
  for (const std::string& command : {openCommand(tune), std::string("play bgm"), std::string("stop bgm"),
                                     std::string("close bgm"), std::string("play bgm from 0")})
    EXPECT_EQ(mm.mciSendString(command, nullptr, 0), mci::kNoAudioDevice) << command;
  char reply[256] = "stopped";
  EXPECT_EQ(mm.mciSendString("status bgm mode", reply, 255), mci::kNoAudioDevice);
  EXPECT_STREQ(reply, "stopped");
  EXPECT_FALSE(mm.sndPlaySound(writeToneWave(folder, "t.wav", 0.1), Multimedia::kSndSync));
  const auto lines = warnings.all();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no audio output"), std::string::npos) << lines[0];
}

TEST(LifecycleTest, SecondPlayerFindsTheOutputBusy) {
  ScratchFolder folder;
  Warnings first, second;
  SdlMultimedia a{{{}, first.sink()}};
  a.warmUp();
  ASSERT_TRUE(a.waitUntilWarm(kPatience));
  ASSERT_EQ(a.audioState(), SdlMultimedia::AudioState::Ready);
  {
    SdlMultimedia b{{{}, second.sink()}};
    b.warmUp();
    ASSERT_TRUE(b.waitUntilWarm(kPatience));
    EXPECT_EQ(b.audioState(), SdlMultimedia::AudioState::Silent);
    EXPECT_EQ(b.mciSendString(openCommand(writeShortTune(folder)), nullptr, 0), mci::kNoAudioDevice);
    EXPECT_EQ(second.all().size(), 1u);
  }
  EXPECT_TRUE(a.sndPlaySound(writeToneWave(folder, "t.wav", 0.05), Multimedia::kSndSync));  // unharmed
}

TEST(LifecycleTest, NoSoundfontMeansNoMusicButEffects) {
  ScopedEnv fonts("SDL_SOUNDFONTS", "/nonexistent/none.sf2");
  ScratchFolder folder;
  OutputMeter meter;
  Warnings warnings;
  SdlMultimedia mm{{meter.tap(), warnings.sink()}};
  mm.warmUp();
  ASSERT_TRUE(mm.waitUntilWarm(kPatience));
  EXPECT_EQ(mm.mciSendString(openCommand(writeShortTune(folder)), nullptr, 0), mci::kNoSoundfont);
  std::int32_t code;
  status(mm, &code);
  EXPECT_EQ(code, mci::kNotOpen);
  EXPECT_TRUE(mm.sndPlaySound(writeToneWave(folder, "t.wav", 0.1), Multimedia::kSndSync));
  EXPECT_GT(meter.loudFrames(), 0u);
  const auto lines = warnings.all();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("timgm6mb-soundfont"), std::string::npos) << lines[0];
}

// A soundfont FluidSynth cannot read gives our one line and nothing else on standard error
// (FluidSynth's own complaints go into that line); effects still play, music does not.
TEST(LifecycleTest, ABrokenSoundfontMeansOneLineEffectsAndNoMusic) {
  ScratchFolder folder;
  const struct { const char* what; std::vector<std::uint8_t> bytes; } cases[] = {
      {"not a soundfont", {'n', 'o', 't', ' ', 'a', ' ', 's', 'f', '2'}},
      {"cut short", {'R', 'I', 'F', 'F', 0, 1, 0, 0, 's', 'f', 'b', 'k', 'L', 'I', 'S', 'T', 4, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    writeBytes(folder.file("broken.sf2"), c.bytes);
    ScopedEnv fonts("SDL_SOUNDFONTS", folder.file("broken.sf2").c_str());
    OutputMeter meter;
    std::vector<std::string> lines;
    std::string printed;
    {
      CapturedStandardError captured(folder.file("stderr.txt"));
      SdlMultimedia mm{{meter.tap(), [&](const std::string& line) { lines.push_back(line); }}};
      mm.warmUp();
      ASSERT_TRUE(mm.waitUntilWarm(kPatience)) << c.what;
      EXPECT_EQ(mm.audioState(), SdlMultimedia::AudioState::Ready) << c.what;
      EXPECT_EQ(mm.mciSendString(openCommand(writeShortTune(folder)), nullptr, 0), mci::kNoSoundfont) << c.what;
      EXPECT_TRUE(mm.sndPlaySound(writeToneWave(folder, "t.wav", 0.1), Multimedia::kSndSync)) << c.what;
      EXPECT_GT(meter.loudFrames(), 0u) << c.what;
      printed = captured.text();
    }
    EXPECT_EQ(printed, "") << c.what;
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find("broken.sf2"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("without music"), std::string::npos) << lines[0];
  }
}

// Destroying the player in the middle of everything shuts SDL down cleanly, again and again.
TEST(LifecycleTest, DestroyingWhilePlayingIsClean) {
  ScratchFolder folder;
  const std::string tune = writeShortTune(folder);
  const std::string tone = writeToneWave(folder, "t.wav", 1.0);
  for (int round = 0; round < 3; ++round) {
    SdlMultimedia mm{{{}, [](const std::string&) {}}};
    mm.mciSendString(openCommand(tune), nullptr, 0);
    mm.mciSendString("play bgm", nullptr, 0);
    mm.warmUp();
    ASSERT_TRUE(mm.waitUntilWarm(kPatience));
    EXPECT_TRUE(mm.sndPlaySound(tone, Multimedia::kSndAsync));
  }
  SdlMultimedia cold;  // never warmed: nothing to shut down
}

// The game's loop check on the real stand-in: a short tune comes round again.
TEST(LifecycleTest, LoopCheckRestartsTheTuneAfterItEnds) {
  ScratchFolder folder;
  OutputMeter meter;
  Warnings warnings;
  SdlMultimedia mm{{meter.tap(), warnings.sink()}};
  mm.warmUp();
  ASSERT_TRUE(mm.waitUntilWarm(kPatience));
  SKIP_WITHOUT_SOUNDFONT(warnings);
  Sound sound(mm);
  sound.startMusic(writeShortTune(folder));
  ASSERT_EQ(sound.mciresult, mci::kOk);
  ASSERT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
  ASSERT_TRUE(waitFor([&] { return meter.quietFrames() > SdlAudioWorker::kSampleRate / 5; }));
  const std::uint64_t heard = meter.loudFrames();
  sound.loopCheck();
  EXPECT_STREQ(sound.mcistatus, "stopped");
  EXPECT_EQ(sound.mciresult, mci::kOk);
  EXPECT_EQ(status(mm), "playing");
  EXPECT_TRUE(waitFor([&] { return meter.loudFrames() > heard; }));
  sound.stopMusic();
  EXPECT_EQ(sound.mciresult, mci::kOk);
}

// Without the music files the game's sequences only collect codes; nothing restarts. The
// files are looked for on the audio thread: the open and the play are taken, and every
// command after the search answers that there is no such file.
TEST(LifecycleTest, MissingMusicFilesLeaveTheGameSilentAndUnaffected) {
  ScratchFolder folder;
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  {
    OutputMeter meter;
    SdlMultimedia mm{{meter.tap(), [](const std::string&) {}}};
    mm.warmUp();
    ASSERT_TRUE(mm.waitUntilWarm(kPatience));
    Sound sound(mm);
    sound.startMusic("rimbelo.mid");
    std::int32_t code = mci::kOk;
    EXPECT_TRUE(waitFor([&] {
      status(mm, &code);
      return code != mci::kOk;
    }));
    EXPECT_EQ(code, mci::kFileNotFound);
    sound.loopCheck();
    EXPECT_EQ(sound.mciresult, mci::kFileNotFound);  // the query failed, nothing else was sent
    EXPECT_STREQ(sound.mcistatus, "");
    sound.switchMusic("yatta.mid");
    EXPECT_TRUE(waitFor([&] {
      status(mm, &code);
      return code != mci::kOk;
    }));
    EXPECT_EQ(code, mci::kFileNotFound);
    sound.stopMusic();
    EXPECT_EQ(sound.mciresult, mci::kOk);  // the close that frees the alias
    status(mm, &code);
    EXPECT_EQ(code, mci::kNotOpen);
    EXPECT_EQ(meter.loudFrames(), 0u);
  }
  std::filesystem::current_path(home);
}

}  // namespace
