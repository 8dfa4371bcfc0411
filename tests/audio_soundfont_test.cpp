// Where the soundfont is found: the readable entries of SDL_SOUNDFONTS in order, or
// Debian's; the first of them that FluidSynth reads is the one used.
#include <gtest/gtest.h>

#include "platform/audio/mci_errors.h"
#include "platform/audio/soundfont.h"
#include "support/audio_fixtures.h"

namespace {

using namespace audiotest;
using List = std::vector<std::string>;

TEST(SoundfontTest, TheReadableEntriesOfTheListAreTheCandidatesInOrder) {
  ScratchFolder folder;
  writeBytes(folder.file("a.sf2"), {'R', 'I', 'F', 'F'});
  writeBytes(folder.file("b.sf2"), {'R', 'I', 'F', 'F'});
  const std::string a = folder.file("a.sf2"), b = folder.file("b.sf2"), none = folder.file("none.sf2");
  const struct { std::string list; List found; } cases[] = {
      {a, {a}},
      {a + ":" + b, {a, b}},
      {none + ":" + b, {b}},
      {none + ";" + a + ";" + b, {a, b}},
      {"::" + b, {b}},
      {none, {}},
      {none + ":" + folder.file("other.sf2"), {}},
      {folder.path().string(), {}},  // a folder is not a soundfont
  };
  for (const auto& c : cases) {
    ScopedEnv fonts("SDL_SOUNDFONTS", c.list.c_str());
    EXPECT_EQ(soundfontCandidates(), c.found) << c.list;
  }
}

std::string installedSoundfont() {
  for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"})
    if (std::ifstream(path)) return path;
  return {};
}

// A broken entry before a good one (random bytes, an empty file): the good one is used,
// the music plays and nothing is said.
TEST(SoundfontTest, TheFirstEntryThatLoadsIsUsed) {
  const std::string good = installedSoundfont();
  if (good.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  ScratchFolder folder;
  std::vector<std::uint8_t> noise(4096);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7919 % 251);
  writeBytes(folder.file("random.sf2"), noise);
  writeBytes(folder.file("empty.sf2"), {});
  const std::string list = folder.file("random.sf2") + ":" + folder.file("empty.sf2") + ":" + good;
  ScopedEnv fonts("SDL_SOUNDFONTS", list.c_str());
  OutputMeter meter;
  Warnings warnings;
  SdlMultimedia mm{{meter.tap(), warnings.sink()}};
  mm.warmUp();
  ASSERT_TRUE(mm.waitUntilWarm(kPatience));
  EXPECT_TRUE(warnings.all().empty()) << warnings.all()[0];
  ASSERT_EQ(mm.mciSendString("open \"" + writeShortTune(folder) + "\" alias bgm", nullptr, 0), mci::kOk);
  ASSERT_EQ(mm.mciSendString("play bgm", nullptr, 0), mci::kOk);
  EXPECT_TRUE(waitFor([&] { return meter.loudFrames() > 0; }));
}

// None of the entries loads: one line that names them, and effects without music.
TEST(SoundfontTest, NoEntryThatLoadsMeansOneLineNamingThem) {
  ScratchFolder folder;
  writeBytes(folder.file("one.sf2"), {'n', 'o', 'p', 'e'});
  writeBytes(folder.file("two.sf2"), {});
  const std::string list = folder.file("one.sf2") + ":" + folder.file("two.sf2");
  ScopedEnv fonts("SDL_SOUNDFONTS", list.c_str());
  Warnings warnings;
  SdlMultimedia mm{{{}, warnings.sink()}};
  mm.warmUp();
  ASSERT_TRUE(mm.waitUntilWarm(kPatience));
  EXPECT_EQ(mm.mciSendString("open \"" + writeShortTune(folder) + "\" alias bgm", nullptr, 0), mci::kNoSoundfont);
  const auto lines = warnings.all();
  ASSERT_EQ(lines.size(), 1u);
  for (const char* name : {"one.sf2", "two.sf2", "without music"})
    EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
}

}  // namespace
