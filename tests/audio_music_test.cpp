// The music commands on the mixer: playing, the end of a tune, playing again from the top,
// failures; and the one synthesiser our MIDI tunes share.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/audio/mci_errors.h"
#include "platform/audio/sdl_multimedia.h"
#include "platform/audio/soundfont.h"
#include "platform/audio/tune_synth.h"
#include "support/audio_fixtures.h"

namespace {

using namespace audiotest;
constexpr std::uint64_t kRate = SdlAudioWorker::kSampleRate;

std::string openCommand(const std::string& file) { return "open \"" + file + "\" alias bgm"; }

class MusicTest : public ::testing::Test {
protected:
  void SetUp() override {
    mm.warmUp();
    ASSERT_TRUE(mm.waitUntilWarm(kPatience));
    ASSERT_EQ(mm.audioState(), SdlMultimedia::AudioState::Ready);
  }
  std::int32_t send(const std::string& command) { return mm.mciSendString(command, nullptr, 0); }
  // The one facility a test of MIDI music may lack: no General MIDI soundfont installed.
  // With one, the output gives no warning at all.
  bool noSoundfont() {
    if (soundfontCandidates().empty()) return true;
    EXPECT_TRUE(warnings.all().empty()) << warnings.all()[0];
    return false;
  }
  ScratchFolder folder;
  OutputMeter meter;
  Warnings warnings;
  SdlMultimedia mm{{meter.tap(), warnings.sink()}};
};

#define SKIP_WITHOUT_SOUNDFONT() \
  if (noSoundfont()) GTEST_SKIP() << "no General MIDI soundfont installed"

TEST_F(MusicTest, PlaysToTheEndThenStopsAndPlaysAgainFromTheTop) {
  SKIP_WITHOUT_SOUNDFONT();
  const std::string tune = writeShortTune(folder);
  ASSERT_EQ(send(openCommand(tune)), mci::kOk);
  EXPECT_EQ(status(mm), "stopped");  // open, not yet played
  const std::uint64_t silentBefore = meter.loudFrames();
  ASSERT_EQ(send("play bgm"), mci::kOk);
  EXPECT_EQ(status(mm), "playing");
  ASSERT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
  EXPECT_GT(meter.loudFrames(), silentBefore);  // it was heard

  ASSERT_TRUE(waitFor([&] { return meter.quietFrames() > kRate / 5; }));
  const std::uint64_t heard = meter.loudFrames();
  ASSERT_EQ(send("play bgm from 0"), mci::kOk);
  EXPECT_EQ(status(mm), "playing");
  EXPECT_TRUE(waitFor([&] { return meter.loudFrames() > heard + kRate / 20; }));  // the note again
  EXPECT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
}

// The player is picked by the extension: a wave file plays as a tune, ending when the mixer says so.
TEST_F(MusicTest, WaveTunePlaysToItsEndAndAgain) {
  const std::string wave = writeToneWave(folder, "TUNE.WAV", 0.3);
  ASSERT_EQ(send(openCommand(wave)), mci::kOk);
  ASSERT_EQ(send("play bgm"), mci::kOk);
  EXPECT_EQ(status(mm), "playing");
  ASSERT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
  const std::uint64_t heard = meter.loudFrames();
  EXPECT_GT(heard, kRate / 5);
  ASSERT_EQ(send("play bgm from 0"), mci::kOk);
  EXPECT_TRUE(waitFor([&] { return meter.loudFrames() > heard + kRate / 5; }));
  EXPECT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
}

// "stopped" comes when the last event has played, not when the synthesiser falls silent:
// the tune's long note rings on past the end of the file.
TEST_F(MusicTest, ReportsStoppedAtTheLastEventWhileVoicesStillRing) {
  SKIP_WITHOUT_SOUNDFONT();
  soundgen::SmfTrack track;
  track.tempo(0, 120);
  track.program(0, 0, 48);  // strings: a long release
  track.note(0, 288, 0, 60, 120);
  track.endAt(288);
  writeBytes(folder.file("ring.mid"), soundgen::smfFile({track}, 480));
  ASSERT_EQ(send(openCommand(folder.file("ring.mid"))), mci::kOk);
  ASSERT_EQ(send("play bgm"), mci::kOk);
  ASSERT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
  EXPECT_LT(meter.quietFrames(), kRate / 20);  // still sounding when it reports stopped
}

TEST_F(MusicTest, PlayFromZeroInTheMiddleStartsAtTheTop) {
  SKIP_WITHOUT_SOUNDFONT();
  // A note at the start, then silence until the end at 6 s: carrying on from the middle
  // would bring no note for seconds.
  writeBytes(folder.file("gap.mid"), tuneBytes({0}, 5760));
  ASSERT_EQ(send(openCommand(folder.file("gap.mid"))), mci::kOk);
  ASSERT_EQ(send("play bgm"), mci::kOk);
  ASSERT_TRUE(waitFor([&] { return meter.loudFrames() > 0; }));
  ASSERT_TRUE(waitFor([&] { return meter.quietFrames() > kRate / 4; }));
  ASSERT_EQ(status(mm), "playing");  // in the silent middle
  const std::uint64_t heard = meter.loudFrames();
  ASSERT_EQ(send("play bgm from 0"), mci::kOk);
  EXPECT_TRUE(waitFor([&] { return meter.loudFrames() > heard + kRate / 20; }, std::chrono::seconds(3)));
}

TEST_F(MusicTest, StopSilencesAndCloseReleasesTheAlias) {
  SKIP_WITHOUT_SOUNDFONT();
  writeBytes(folder.file("long.mid"), tuneBytes({0, 480, 960, 1440, 1920, 2400, 2880, 3360}, 3840));
  ASSERT_EQ(send(openCommand(folder.file("long.mid"))), mci::kOk);
  ASSERT_EQ(send("play bgm"), mci::kOk);
  ASSERT_TRUE(waitFor([&] { return meter.loudFrames() > 0; }));
  EXPECT_EQ(send("stop bgm"), mci::kOk);
  EXPECT_EQ(status(mm), "stopped");
  EXPECT_TRUE(waitFor([&] { return mm.idle(); }));  // nothing sounds any more
  EXPECT_EQ(send("close bgm"), mci::kOk);
  std::int32_t code;
  status(mm, &code);
  EXPECT_EQ(code, mci::kNotOpen);
  EXPECT_EQ(send(openCommand(writeShortTune(folder))), mci::kOk);  // free again
}

// The stop is seen in the output falling idle (nothing sounds), not in seconds of waiting;
// the notes come every tenth of a second.
TEST_F(MusicTest, PlayAfterStopSoundsAgainAndEnds) {
  SKIP_WITHOUT_SOUNDFONT();
  writeBytes(folder.file("notes.mid"), tuneBytes({0, 96, 192, 288}, 480));
  ASSERT_EQ(send(openCommand(folder.file("notes.mid"))), mci::kOk);
  ASSERT_EQ(send("play bgm"), mci::kOk);
  ASSERT_TRUE(waitFor([&] { return meter.loudFrames() > 0; }));
  ASSERT_EQ(send("stop bgm"), mci::kOk);
  ASSERT_TRUE(waitFor([&] { return mm.idle(); }));  // silenced, standing still
  const std::uint64_t heard = meter.loudFrames();
  ASSERT_EQ(send("play bgm"), mci::kOk);
  EXPECT_EQ(status(mm), "playing");
  EXPECT_TRUE(waitFor([&] { return meter.loudFrames() > heard + kRate / 20; }));
  EXPECT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
}

// Every failure has its own code and leaves things as they were. What only the file can
// tell (missing, too large, not a tune) is found when the audio thread reads it: the open
// is taken, and that code answers every later command on the alias until it is closed.
TEST_F(MusicTest, FailuresGiveDistinctCodesAndChangeNothing) {
  writeBytes(folder.file("garbage.mid"), {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'});
  writeBytes(folder.file("notes.txt"), {'h', 'i'});
  writeBytes(folder.file("huge.mid"), tuneBytes({0}, 288));  // a real tune's start, then zeros
  std::filesystem::resize_file(folder.file("huge.mid"), SdlAudioWorker::kLargestTune + 1);
  const std::string tune = writeShortTune(folder);
  const struct { const char* what; bool withTuneOpen; std::string command; std::int32_t code; } cases[] = {
      {"unknown command", false, "pause bgm", mci::kUnrecognizedCommand},
      {"empty command", false, "", mci::kUnrecognizedCommand},
      {"nothing open: play", false, "play bgm", mci::kNotOpen},
      {"nothing open: stop", false, "stop bgm", mci::kNotOpen},
      {"nothing open: close", false, "close bgm", mci::kNotOpen},
      {"nothing open: play from 0", false, "play bgm from 0", mci::kNotOpen},
      {"no player for the type", false, openCommand(folder.file("notes.txt")), mci::kNoPlayerForType},
      {"unknown alias", true, "play other", mci::kUnknownAlias},
      {"alias in use", true, openCommand(tune), mci::kAliasInUse},
      {"a second alias", true, "open \"" + tune + "\" alias other", mci::kOneTuneAtATime},
  };
  std::set<std::int32_t> distinct;
  for (const auto& c : cases) {
    if (c.withTuneOpen) {
      ASSERT_EQ(send(openCommand(tune)), mci::kOk) << c.what;
    }
    EXPECT_EQ(send(c.command), c.code) << c.what;
    distinct.insert(c.code);
    std::int32_t code;
    const std::string mode = status(mm, &code);
    if (c.withTuneOpen) {
      EXPECT_EQ(code, mci::kOk) << c.what;
      EXPECT_EQ(mode, "stopped") << c.what;  // still open, still not playing
      ASSERT_EQ(send("close bgm"), mci::kOk) << c.what;
    } else {
      EXPECT_EQ(code, mci::kNotOpen) << c.what;  // still nothing open
    }
  }
  const struct { const char* what; std::string file; std::int32_t code; } found[] = {
      {"missing file", folder.file("absent.mid"), mci::kFileNotFound},
      {"a folder", folder.file("folder.mid"), mci::kFileNotFound},
      {"not a MIDI file", folder.file("garbage.mid"), mci::kUnplayableFile},
      {"larger than any tune", folder.file("huge.mid"), mci::kFileTooLarge},
  };
  std::filesystem::create_directory(folder.file("folder.mid"));
  for (const auto& c : found) {
    ASSERT_EQ(send(openCommand(c.file)), mci::kOk) << c.what;
    std::int32_t code = mci::kOk;
    EXPECT_TRUE(waitFor([&] {
      status(mm, &code);
      return code != mci::kOk;
    })) << c.what;
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(send("play bgm"), c.code) << c.what;
    EXPECT_EQ(send("stop bgm"), c.code) << c.what;
    distinct.insert(c.code);
    if (&c == &found[0]) {
      // The next open replaces the tune that failed.
      ASSERT_EQ(send(openCommand(tune)), mci::kOk) << c.what;
      status(mm, &code);
      EXPECT_EQ(code, mci::kOk) << c.what;
    }
    EXPECT_EQ(send("close bgm"), mci::kOk) << c.what;
    status(mm, &code);
    EXPECT_EQ(code, mci::kNotOpen) << c.what;  // the alias is free
  }
  EXPECT_EQ(distinct.size(), 9u);
}

// A file that starts like a tune but is damaged further in is read on the audio thread:
// the open is taken, and from then on every command on the alias but close fails, until it
// is closed. A tune just under the size limit (a real tune followed by padding) plays.
TEST_F(MusicTest, DamageFoundWhenTheTuneIsReadFailsEveryLaterCommand) {
  std::vector<std::uint8_t> damaged = tuneBytes({0, 480}, 960);
  damaged.resize(damaged.size() - 6);  // the track is cut short
  writeBytes(folder.file("damaged.mid"), damaged);
  writeBytes(folder.file("large.mid"), tuneBytes({0}, 288));
  std::filesystem::resize_file(folder.file("large.mid"), SdlAudioWorker::kLargestTune);
  ASSERT_EQ(send(openCommand(folder.file("large.mid"))), mci::kOk);
  ASSERT_EQ(send("play bgm"), mci::kOk);
  EXPECT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
  ASSERT_EQ(send("close bgm"), mci::kOk);
  for (const char* name : {"damaged.mid"}) {
    ASSERT_EQ(send(openCommand(folder.file(name))), mci::kOk) << name;
    send("play bgm");
    std::int32_t code = mci::kOk;
    EXPECT_TRUE(waitFor([&] {
      status(mm, &code);
      return code == mci::kUnplayableFile;
    })) << name;
    EXPECT_EQ(send("play bgm from 0"), mci::kUnplayableFile) << name;
    EXPECT_EQ(send("stop bgm"), mci::kUnplayableFile) << name;
    EXPECT_EQ(send("close bgm"), mci::kOk) << name;
    EXPECT_EQ(send(openCommand(writeShortTune(folder))), mci::kOk) << name;  // the alias is free
    EXPECT_EQ(send("close bgm"), mci::kOk) << name;
  }
}

// Stopping, switching and restarting a tune fade it out over a few milliseconds: no step in
// the output is larger than the tune's own. The tune is a plain sine wave, whose largest
// step is known.
TEST_F(MusicTest, StoppingOrRestartingATuneDoesNotClick) {
  const std::string tone = writeToneWave(folder, "tone.wav", 5.0);
  const std::string other = writeToneWave(folder, "other.wav", 5.0);
  const std::vector<std::string> stopped[] = {
      {"stop bgm"},
      {"stop bgm", "close bgm", openCommand(other), "play bgm"},  // switching the music
      {"play bgm from 0"},
      {"close bgm"},
  };
  for (const auto& commands : stopped) {
    ASSERT_EQ(send(openCommand(tone)), mci::kOk);
    const std::uint64_t before = meter.loudFrames();
    ASSERT_EQ(send("play bgm"), mci::kOk);
    ASSERT_TRUE(waitFor([&] { return meter.loudFrames() > before + kRate / 10; }));
    for (const std::string& command : commands) EXPECT_EQ(send(command), mci::kOk) << command;
    send("stop bgm");
    send("close bgm");
    ASSERT_TRUE(waitFor([&] { return mm.idle(); })) << commands[0];
    EXPECT_LE(meter.largestStep(), kToneStep) << commands[0];
  }
}

TEST_F(MusicTest, StatusWithNothingOpenLeavesTheBufferAsItWas) {
  char reply[256];
  std::memset(reply, 'Q', sizeof reply);
  std::memcpy(reply, "stopped", 7);
  char before[256];
  std::memcpy(before, reply, sizeof reply);
  EXPECT_EQ(mm.mciSendString("status bgm mode", reply, 255), mci::kNotOpen);
  EXPECT_EQ(std::memcmp(reply, before, sizeof reply), 0);
}

TEST_F(MusicTest, ReplyIsWrittenOverTheStartOnly) {
  ASSERT_EQ(send(openCommand(writeShortTune(folder))), mci::kOk);
  char reply[256];
  std::memset(reply, 'Q', sizeof reply);
  ASSERT_EQ(mm.mciSendString("status bgm mode", reply, 255), mci::kOk);
  EXPECT_STREQ(reply, "stopped");
  for (std::size_t i = 8; i < sizeof reply; ++i) ASSERT_EQ(reply[i], 'Q') << i;

  char tiny[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(mm.mciSendString("status bgm mode", tiny, 4), mci::kReplyTooSmall);
  EXPECT_EQ(std::memcmp(tiny, "abcd", 4), 0);
}

}  // namespace

namespace {

using namespace audiotest;

// A tune that turns the chorus send (controller 93) up on its one channel.
std::vector<std::uint8_t> chorusTuneBytes() {
  soundgen::SmfTrack track;
  track.tempo(0, 120);
  track.program(0, 0, 0);
  track.controller(0, 0, 93, 64);
  track.note(0, 192, 0, 72, 120);
  track.endAt(288);
  return soundgen::smfFile({track}, 480);
}

std::string soundfontPath() {
  if (const char* env = std::getenv("SDL_SOUNDFONTS"); env && *env) return env;
  return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

// The soundfont is read while the output warms up, and never again: with the file gone
// after the warm-up, tunes still play.
TEST(AudioSoundfontTest, IsReadDuringTheWarmUpOnly) {
  if (!std::ifstream(soundfontPath())) GTEST_SKIP() << "no General MIDI soundfont installed";
  ScratchFolder folder;
  std::filesystem::copy_file(soundfontPath(), folder.file("copy.sf2"));
  ScopedEnv fonts("SDL_SOUNDFONTS", folder.file("copy.sf2").c_str());
  OutputMeter meter;
  Warnings warnings;
  SdlMultimedia mm{{meter.tap(), warnings.sink()}};
  mm.warmUp();
  ASSERT_TRUE(mm.waitUntilWarm(kPatience));
  ASSERT_TRUE(warnings.all().empty()) << warnings.all()[0];
  std::filesystem::remove(folder.file("copy.sf2"));
  for (const char* name : {"first.mid", "second.mid"}) {
    const std::uint64_t heard = meter.loudFrames();
    ASSERT_EQ(mm.mciSendString("open \"" + writeShortTune(folder, name) + "\" alias bgm", nullptr, 0), mci::kOk);
    ASSERT_EQ(mm.mciSendString("play bgm", nullptr, 0), mci::kOk);
    EXPECT_TRUE(waitFor([&] { return meter.loudFrames() > heard; })) << name;
    EXPECT_TRUE(waitFor([&] { return status(mm) == "stopped"; })) << name;
    EXPECT_EQ(mm.mciSendString("close bgm", nullptr, 0), mci::kOk);
  }
}

// The chorus runs for a tune that sends to it, and not for one that never does.
TEST(AudioSynthTest, ChorusRunsOnlyForTunesThatReachIt) {
  if (!std::ifstream(soundfontPath())) GTEST_SKIP() << "no General MIDI soundfont installed";
  std::string why;
  const auto synth = TuneSynth::create(soundfontPath(), {}, &why);
  ASSERT_NE(synth, nullptr) << why;
  ASSERT_TRUE(synth->load(chorusTuneBytes()));
  EXPECT_TRUE(synth->chorusOn());
  // Our game tune's instruments in Debian's TimGM6mb send nothing to the chorus; the
  // strings of the no-moves phrase do.
  const char* env = std::getenv("SDL_SOUNDFONTS");
  if ((env && *env) || !std::ifstream("/usr/share/sounds/sf2/TimGM6mb.sf2"))
    GTEST_SKIP() << "another soundfont than TimGM6mb";
  const struct { const char* file; bool chorus; } cases[] = {{"rimbelo.mid", false}, {"dameda.mid", true}};
  for (const auto& c : cases) {
    std::ifstream in(std::string(RIMBELO_BINARY_DIR) + "/" + c.file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(synth->load(bytes)) << c.file;
    EXPECT_EQ(synth->chorusOn(), c.chorus) << c.file;
  }
}

}  // namespace
