// The playing time of MIDI files (tempo maps, running status, system and meta events, damaged
// files) and the instruments they select.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/audio/midi_length.h"
#include "support/audio_fixtures.h"
#include "tools/soundgen/smf_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A raw file: header then one MTrk per body, each body taken as it stands.
Bytes rawFile(int format, int division, const std::vector<Bytes>& bodies) {
  // The header chunk has length 6, then format, track count and division as 16-bit big-endian
  // values. Only the low byte of format and track count is filled, so both must stay below 256.
  // Division 480 ends the header with 0x01, 0xE0.
  Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<std::uint8_t>(format), 0,
               static_cast<std::uint8_t>(bodies.size()), static_cast<std::uint8_t>(division >> 8),
               static_cast<std::uint8_t>(division & 0xFF)};
  for (const Bytes& body : bodies) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // The chunk length is the body's byte count in four big-endian bytes, so a 13-byte body gives
    // 0, 0, 0, 13.
    soundgen::SmfTrack::putBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

// A zero delta time followed by the end-of-track meta event, FF 2F with length 0.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(MidiLengthTest, ReadsWellFormedFiles) {
  // Delta times are variable-length: 0x87 0x40 is 7*128+64 = 960 ticks and 0x83 0x60 is 3*128+96 =
  // 480. Tempo bytes 0x0F4240 give 1,000,000 microseconds a quarter (60 a minute) and 0x07A120
  // give 500,000 (120). In the two-track case 0x81 0x40 is 192 ticks at 96 a quarter, which is 2
  // s. For SMPTE, 0xE7 read as a signed byte is -25, so 25 frames of 40 ticks make 1000 ticks a
  // second, and 0x87 0x68 is 1000 ticks.
  const struct { const char* what; Bytes file; double seconds; } cases[] = {
      {"no tempo: 120 a minute, 960 ticks = 2 quarters = 1 s",
       rawFile(0, 480, {join({{0x00, 0x90, 60, 100, 0x87, 0x40, 0x80, 60, 0}, kEnd})}), 1.0},
      {"60 a minute, 480 ticks = 1 s",
       rawFile(0, 480, {join({{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}, {0x83, 0x60, 0xFF, 0x2F, 0x00}})}), 1.0},
      {"tempo change halfway: 480 ticks at 120 then 480 at 60 = 0.5 + 1 s",
       rawFile(0, 480, {join({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
                              {0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40},
                              {0x83, 0x60, 0xFF, 0x2F, 0x00}})}), 1.5},
      {"tempo in the first track governs the second; the latest end counts",
       rawFile(1, 96, {join({{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}, kEnd}),
                       join({{0x00, 0x90, 60, 100, 0x81, 0x40, 62, 100, 0x00, 0x80, 60, 0},
                             {0x00, 0xFF, 0x2F, 0x00}})}), 2.0},
      {"running status, program change and system exclusive are stepped over",
       rawFile(0, 480, {join({{0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x00, 0xC0, 5, 0x00, 0x90, 60, 100,
                               0x87, 0x40, 60, 0}, kEnd})}), 1.0},
      {"SMPTE: 25 frames of 40 ticks a second, 1000 ticks",
       rawFile(0, (0xE7 << 8) | 40, {join({{0x87, 0x68, 0xFF, 0x2F, 0x00}})}), 1.0},
  };
  for (const auto& c : cases) {
    const auto seconds = midiLengthSeconds(c.file);
    ASSERT_TRUE(seconds.has_value()) << c.what;
    EXPECT_NEAR(*seconds, c.seconds, 1e-6) << c.what;
  }
}

TEST(MidiLengthTest, RefusesDamagedFiles) {
  const Bytes good = rawFile(0, 480, {join({{0x00, 0x90, 60, 100, 0x87, 0x40, 0x80, 60, 0}, kEnd})});
  Bytes truncated = good;
  // Dropping the last three bytes cuts into the final end-of-track event.
  truncated.resize(good.size() - 3);
  Bytes badLength = good;
  // The 14-byte header and the 4-byte "MTrk" tag put the track length at offsets 18 to 21. Offset
  // 21 is its low byte, which holds 13 here and becomes 127.
  badLength[21] = 0x7F;  // track length beyond the file
  // In the last case the header claims two tracks with division 480 (bytes 1, 0xE0), but only one
  // MTrk follows. In "running status with nothing before", data byte 60 arrives with no earlier
  // status byte.
  const struct { const char* what; Bytes file; } cases[] = {
      {"empty", {}},
      {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0}},
      {"truncated", truncated},
      {"track length past the end", badLength},
      {"no end-of-track", rawFile(0, 480, {Bytes{0x00, 0x90, 60, 100}})},
      {"running status with nothing before", rawFile(0, 480, {join({{0x00, 60, 100}, kEnd})})},
      {"no tracks", rawFile(0, 480, {})},
      {"division zero", rawFile(0, 0, {kEnd})},
      {"format 3", rawFile(3, 480, {kEnd})},
      {"fewer tracks than the header says",
       Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 1, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0}},
  };
  for (const auto& c : cases) EXPECT_FALSE(midiLengthSeconds(c.file).has_value()) << c.what;
}

TEST(MidiLengthTest, ReadsFilesFromDisk) {
  audiotest::ScratchFolder folder;
  const std::string path = audiotest::writeShortTune(folder);
  const auto seconds = midiFileLengthSeconds(path);
  ASSERT_TRUE(seconds.has_value());
  // The fixture's short tune lasts 0.3 s, and a path with no file gives an empty result.
  EXPECT_NEAR(*seconds, 0.3, 1e-6);
  EXPECT_FALSE(midiFileLengthSeconds(folder.file("absent.mid")).has_value());
}

TEST(AudioMidiInstrumentsTest, CollectsEveryProgramByChannelAndTheChorusController) {
  // Program 5 on channel 0, then running status carries a second program change; the drum
  // channel picks kit 8 in another track; controller 93 goes up to 40 once.
  const Bytes file = rawFile(1, 480, {join({{0x00, 0xC0, 5, 0x10, 7}, kEnd}),
                                       join({{0x00, 0xC9, 8, 0x00, 0xB3, 7, 100, 0x00, 93, 40}, kEnd})});
  const auto use = midiInstruments(file);
  ASSERT_TRUE(use.has_value());
  // The pairs are (channel, program). The second program 7 comes by running status after a 16-tick
  // delta, and 0xC9 is channel 9. The controller messages on channel 3 add no pair. Volume
  // controller 7 leaves the chorus flag alone; only controller 93 set above zero turns it on.
  const std::set<std::pair<int, int>> expected = {{0, 5}, {0, 7}, {9, 8}};
  EXPECT_EQ(use->programs, expected);
  EXPECT_TRUE(use->chorusController);
}

TEST(AudioMidiInstrumentsTest, ChorusControllerAtZeroDoesNotCountAndDamagedFilesGiveNothing) {
  const Bytes file = rawFile(0, 480, {join({{0x00, 0xB0, 93, 0, 0x00, 0xC0, 12}, kEnd})});
  const auto use = midiInstruments(file);
  ASSERT_TRUE(use.has_value());
  EXPECT_FALSE(use->chorusController);
  EXPECT_EQ(use->programs, (std::set<std::pair<int, int>>{{0, 12}}));
  // A program change missing its data byte empties the whole result, as does a header tag with
  // nothing after it.
  EXPECT_FALSE(midiInstruments(rawFile(0, 480, {{0x00, 0xC0}})).has_value());  // cut short
  EXPECT_FALSE(midiInstruments(Bytes{'M', 'T', 'h', 'd'}).has_value());
}

}  // namespace
