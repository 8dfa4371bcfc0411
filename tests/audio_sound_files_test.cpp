// Our six sound files as the generator makes them: lengths, instruments, and clean effect edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/audio/midi_length.h"
#include "tools/soundgen/effects.h"
#include "tools/soundgen/score.h"
#include "tools/soundgen/tunes.h"

namespace {

using namespace soundgen;

TEST(SoundFilesTest, TunesLastAsLongAsTheyShould) {
  const struct { Tune tune; double atLeast; double atMost; } cases[] = {
      {gameTune(), 30, 60}, {winTune(), 4, 8}, {noMovesTune(), 4, 8}};
  for (const auto& c : cases) {
    const auto seconds = midiLengthSeconds(buildTune(c.tune));
    ASSERT_TRUE(seconds.has_value()) << c.tune.file;
    EXPECT_GE(*seconds, c.atLeast) << c.tune.file;
    EXPECT_LE(*seconds, c.atMost) << c.tune.file;
    EXPECT_NEAR(*seconds, c.tune.bars * c.tune.beatsPerBar * 60.0 / c.tune.bpm, 1e-3) << c.tune.file;
  }
}

TEST(SoundFilesTest, GameTuneHasMelodyBassAndPercussion) {
  const Tune t = gameTune();
  std::set<std::string> names;
  for (const Part& p : t.parts) {
    names.insert(p.name);
    EXPECT_NE(p.channel, kDrumChannel) << p.name;
    EXPECT_GE(p.program, 0);
    EXPECT_LT(p.program, 128);
  }
  EXPECT_TRUE(names.count("melody"));
  EXPECT_TRUE(names.count("bass"));
  EXPECT_FALSE(t.drums.empty());
}

// Every tune starts on its first beat and ends on its last sounding note: no written rest
// at either end, so the silence where the loop check starts it again is the check's wait
// alone, with the last chord ringing into it.
TEST(SoundFilesTest, TunesStartOnTheFirstBeatAndEndOnTheirLastNote) {
  for (const Tune& t : allTunes()) {
    const std::uint32_t bar = ticksPerBar(t);
    const std::uint32_t end = bar * static_cast<std::uint32_t>(t.bars);
    std::uint32_t lastRelease = 0, firstNote = end;
    for (const Part& p : t.parts)
      for (const ScoreNote& n : readNotes(p.notes, bar)) {
        const std::uint32_t sounding = soundingTicks(n, p, end);
        EXPECT_GE(sounding, 1u) << t.file << " " << p.name;
        EXPECT_LE(n.tick + sounding, end) << t.file << " " << p.name;
        lastRelease = std::max(lastRelease, n.tick + sounding);
        firstNote = std::min(firstNote, n.tick);
      }
    EXPECT_EQ(lastRelease, end) << t.file;
    EXPECT_EQ(firstNote, 0u) << t.file;
  }
}

// A note's gate shortens it, except the notes that reach the end of the tune.
TEST(SoundFilesTest, OnlyNotesThatReachTheEndSoundToTheEnd) {
  const Part part{"p", 0, 0, 100, 64, 0, 0.5, ""};
  const std::uint32_t end = 8 * kTicksPerQuarter;
  const struct { ScoreNote note; std::uint32_t sounding; } cases[] = {
      {{0, kTicksPerQuarter, 60, 80}, kTicksPerQuarter / 2},
      {{end - 2 * kTicksPerQuarter, kTicksPerQuarter, 60, 80}, kTicksPerQuarter / 2},
      {{end - kTicksPerQuarter, kTicksPerQuarter, 60, 80}, kTicksPerQuarter},
      {{end - 4 * kTicksPerQuarter, 4 * kTicksPerQuarter, 60, 80}, 4 * kTicksPerQuarter},
      {{0, 1, 60, 80}, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(soundingTicks(c.note, part, end), c.sounding) << c.note.tick << "+" << c.note.length;
}

TEST(SoundFilesTest, NotationRefusesBarsOfTheWrongLength) {
  EXPECT_THROW(readNotes("c4q c4q c4q |", 4 * kTicksPerQuarter), std::runtime_error);
  EXPECT_THROW(readNotes("c4w c4q |", 4 * kTicksPerQuarter), std::runtime_error);
  EXPECT_THROW(readNotes("c4w", 4 * kTicksPerQuarter), std::runtime_error);
  EXPECT_THROW(readNotes("x4w |", 4 * kTicksPerQuarter), std::runtime_error);
  const auto notes = readNotes("bb3h. [c4 e4]e c#5e |", 4 * kTicksPerQuarter);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].key, 58);
  EXPECT_EQ(notes[0].length, 3u * kTicksPerQuarter);
  EXPECT_EQ(notes[1].key, 60);
  EXPECT_EQ(notes[2].key, 64);
  EXPECT_EQ(notes[3].key, 73);
  EXPECT_EQ(notes[3].tick, 7u * kTicksPerQuarter / 2);
}

TEST(SoundFilesTest, EffectsHaveTheirLengthsLevelsAndCleanEdges) {
  const struct { EffectRecipe recipe; double ms; } cases[] = {
      {pickClick(), 80}, {takeChime(), 200}, {cancelSlide(), 120}};
  for (const auto& c : cases) {
    const auto samples = synthesize(c.recipe);
    ASSERT_FALSE(samples.empty()) << c.recipe.file;
    EXPECT_NEAR(samples.size() * 1000.0 / kEffectSampleRate, c.ms, 1.0) << c.recipe.file;
    int peak = 0;
    for (auto s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 * 0.3) << c.recipe.file;  // audible
    EXPECT_LT(peak, 32767 * 0.9) << c.recipe.file;  // headroom, never clipped
    // No click at either end: the sound rises from silence over its first samples and has
    // died away over its last two milliseconds.
    auto loudest = [&](std::size_t from, std::size_t to) {
      int m = 0;
      for (std::size_t i = from; i < to; ++i) m = std::max(m, std::abs(static_cast<int>(samples[i])));
      return m;
    };
    const std::size_t n = samples.size();
    EXPECT_LE(std::abs(samples.front()), 64) << c.recipe.file;
    EXPECT_LE(std::abs(samples.back()), 64) << c.recipe.file;
    EXPECT_LE(loudest(0, 8), peak * 0.3) << c.recipe.file;
    EXPECT_LE(loudest(n - kEffectSampleRate / 500, n), peak * 0.05) << c.recipe.file;
  }
}

}  // namespace
