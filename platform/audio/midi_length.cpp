// Playing time of a Standard MIDI File (its tempo map applied up to the end of its last
// track), and the instruments it selects.
#include "platform/audio/midi_length.h"

#include <fstream>
#include <iterator>
#include <map>

namespace {

using Bytes = std::vector<std::uint8_t>;
using TempoMap = std::map<std::uint64_t, std::uint32_t>;  // tick -> microseconds a quarter note

std::uint32_t bigEndian(const Bytes& b, std::size_t at, int count) {
  std::uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// Reads the bytes of one track chunk, never past its end.
class TrackReader {
public:
  TrackReader(const Bytes& bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), pos_(begin), end_(end) {}
  bool atEnd() const { return pos_ >= end_; }
  std::size_t pos() const { return pos_; }
  bool byte(std::uint8_t& out) {
    if (pos_ >= end_) return false;
    out = bytes_[pos_++];
    return true;
  }
  bool skip(std::uint32_t count) {
    if (count > end_ - pos_) return false;
    pos_ += count;
    return true;
  }
  bool varLen(std::uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b;
      if (!byte(b)) return false;
      out = (out << 7) | (b & 0x7Fu);
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }

private:
  const Bytes& bytes_;
  std::size_t pos_, end_;
};

int channelMessageDataBytes(std::uint8_t status) {
  const int kind = status & 0xF0;
  return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Notes a channel message (status and its data bytes) in the instrument summary.
void noteInstrument(std::uint8_t status, const Bytes& bytes, std::size_t data, MidiInstruments* use) {
  if (use == nullptr) return;
  const int channel = status & 0x0F;
  if ((status & 0xF0) == 0xC0) use->programs.emplace(channel, bytes[data] & 0x7F);
  if ((status & 0xF0) == 0xB0 && bytes[data] == 93 && bytes[data + 1] != 0) use->chorusController = true;
}

// Walks one track, adds its tempo changes to the map (and its instruments to the summary,
// when given) and returns the tick of its end-of-track.
std::optional<std::uint64_t> walkTrack(TrackReader r, const Bytes& bytes, TempoMap& tempos,
                                       MidiInstruments* use = nullptr) {
  std::uint64_t tick = 0;
  std::uint8_t running = 0;
  while (!r.atEnd()) {
    std::uint32_t delta;
    std::uint8_t first;
    if (!r.varLen(delta) || !r.byte(first)) return std::nullopt;
    tick += delta;
    if (first == 0xFF) {  // meta event
      std::uint8_t type;
      std::uint32_t length;
      if (!r.byte(type) || !r.varLen(length)) return std::nullopt;
      const std::size_t data = r.pos();
      if (!r.skip(length)) return std::nullopt;
      if (type == 0x2F) return tick;
      if (type == 0x51 && length == 3) {
        const std::uint32_t tempo = bigEndian(bytes, data, 3);
        if (tempo == 0) return std::nullopt;
        tempos[tick] = tempo;
      }
    } else if (first == 0xF0 || first == 0xF7) {  // system exclusive
      std::uint32_t length;
      if (!r.varLen(length) || !r.skip(length)) return std::nullopt;
    } else if (first & 0x80) {  // channel message with its own status
      if (first >= 0xF0) return std::nullopt;
      running = first;
      const std::size_t data = r.pos();
      if (!r.skip(static_cast<std::uint32_t>(channelMessageDataBytes(running)))) return std::nullopt;
      noteInstrument(running, bytes, data, use);
    } else {  // running status: first is already the first data byte
      if (running == 0) return std::nullopt;
      const std::size_t data = r.pos() - 1;
      if (!r.skip(static_cast<std::uint32_t>(channelMessageDataBytes(running) - 1))) return std::nullopt;
      noteInstrument(running, bytes, data, use);
    }
  }
  return std::nullopt;  // a track must close with its end-of-track event
}

double ticksToSeconds(std::uint64_t endTick, std::uint32_t ticksPerQuarter, const TempoMap& tempos) {
  double seconds = 0;
  std::uint64_t tick = 0;
  std::uint32_t tempo = 500000;  // 120 quarter notes a minute until the file says otherwise
  for (const auto& [at, value] : tempos) {
    if (at >= endTick) break;
    seconds += static_cast<double>(at - tick) * tempo / 1e6 / ticksPerQuarter;
    tick = at;
    tempo = value;
  }
  return seconds + static_cast<double>(endTick - tick) * tempo / 1e6 / ticksPerQuarter;
}

// Checks the header and walks every track; false when the file is not well formed.
bool walkFile(const Bytes& bytes, TempoMap& tempos, std::uint64_t& endTick, std::uint32_t& division,
              MidiInstruments* use) {
  if (bytes.size() < 14 || bigEndian(bytes, 0, 4) != 0x4D546864 /* MThd */) return false;
  const std::uint32_t headerLength = bigEndian(bytes, 4, 4);
  if (headerLength < 6 || headerLength > bytes.size() - 8) return false;
  const std::uint32_t format = bigEndian(bytes, 8, 2);
  const std::uint32_t trackCount = bigEndian(bytes, 10, 2);
  division = bigEndian(bytes, 12, 2);
  if (format > 2 || trackCount == 0 || division == 0) return false;

  // The player runs all tracks side by side (format 2 included), so the file ends with
  // the latest end-of-track, and a tempo change in any track applies to all of them.
  std::uint32_t tracksSeen = 0;
  std::size_t pos = 8 + headerLength;
  while (tracksSeen < trackCount && bytes.size() - pos >= 8) {
    const std::uint32_t id = bigEndian(bytes, pos, 4);
    const std::uint32_t length = bigEndian(bytes, pos + 4, 4);
    if (length > bytes.size() - pos - 8) return false;
    if (id == 0x4D54726B /* MTrk */) {
      const auto end = walkTrack(TrackReader(bytes, pos + 8, pos + 8 + length), bytes, tempos, use);
      if (!end) return false;
      endTick = std::max(endTick, *end);
      ++tracksSeen;
    }
    pos += 8 + length;
  }
  return tracksSeen == trackCount;
}

}  // namespace

std::optional<double> midiLengthSeconds(const Bytes& bytes) {
  TempoMap tempos;
  std::uint64_t endTick = 0;
  std::uint32_t division = 0;
  if (!walkFile(bytes, tempos, endTick, division, nullptr)) return std::nullopt;
  if (division & 0x8000) {  // SMPTE time: frames a second and ticks a frame
    const int framesPerSecond = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
    const int ticksPerFrame = static_cast<int>(division & 0xFF);
    if (framesPerSecond <= 0 || ticksPerFrame == 0) return std::nullopt;
    const double rate = framesPerSecond == 29 ? 29.97 : framesPerSecond;
    return static_cast<double>(endTick) / (rate * ticksPerFrame);
  }
  return ticksToSeconds(endTick, division, tempos);
}

std::optional<double> midiFileLengthSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return midiLengthSeconds(bytes);
}

std::optional<MidiInstruments> midiInstruments(const Bytes& bytes) {
  TempoMap tempos;
  std::uint64_t endTick = 0;
  std::uint32_t division = 0;
  MidiInstruments use;
  if (!walkFile(bytes, tempos, endTick, division, &use)) return std::nullopt;
  return use;
}
