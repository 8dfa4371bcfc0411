// Writes Standard MIDI Files (format 1) from tracks of timed events.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// One track: events at absolute ticks; written out sorted, with delta times.
class SmfTrack {
public:
  // The tempo is rounded to whole microseconds per quarter, e.g. 112 bpm gives 60000000/112 =
  // 535714.3, so 535714, and it is stored as three big-endian bytes.
  void tempo(std::uint32_t tick, double bpm) {
    const auto usPerQuarter = static_cast<std::uint32_t>(60'000'000.0 / bpm + 0.5);
    meta(tick, 0x51, {static_cast<std::uint8_t>(usPerQuarter >> 16),
                      static_cast<std::uint8_t>(usPerQuarter >> 8),
                      static_cast<std::uint8_t>(usPerQuarter)});
  }
  // The note value is a power of two (2 means a quarter); 24 and 8 are the MIDI clocks per click
  // and thirty-seconds per quarter.
  void timeSignature(std::uint32_t tick, int beats, int noteValuePowerOfTwo) {
    meta(tick, 0x58, {static_cast<std::uint8_t>(beats),
                      static_cast<std::uint8_t>(noteValuePowerOfTwo), 24, 8});
  }
  void name(const std::string& text) {
    meta(0, 0x03, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // The channel is ORed into the status byte, so it must be 0 to 15, and the values that follow
  // must stay within 0 to 127.
  void program(std::uint32_t tick, int channel, int program) {
    add(tick, 1, {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)});
  }
  void controller(std::uint32_t tick, int channel, int number, int value) {
    add(tick, 1, {static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(number),
                  static_cast<std::uint8_t>(value)});
  }
  // Note-offs sort before note-ons at the same tick so repeated notes retrigger cleanly.
  void note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity) {
    // Order 2 puts note-ons after everything else at a tick; note-offs (order 0, velocity 0) come
    // first and controllers and meta events (order 1) in between.
    add(tick, 2, {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key),
                  static_cast<std::uint8_t>(velocity)});
    add(tick + length, 0, {static_cast<std::uint8_t>(0x80 | channel),
                           static_cast<std::uint8_t>(key), 0});
  }
  // The track ends at this tick (at least at its last event).
  void endAt(std::uint32_t tick) { end_ = tick; }

  // stable_sort keeps insertion order among events with equal tick and order, and each event is
  // written with its delta from the previous one.
  std::vector<std::uint8_t> chunk() const {
    std::vector<Event> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const Event& e : sorted) {
      putVarLen(body, e.tick - now);
      now = e.tick;
      body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // End of track falls at end_, or at the last event if that is later; e.g. end_ 960 after a
    // last event at 900 gives a delta of 60.
    putVarLen(body, std::max(end_, now) - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> out = {'M', 'T', 'r', 'k'};
    // The chunk length counts the body only, not the eight header bytes.
    putBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

  // The value is split into 7-bit groups written most significant first, with the top bit set on
  // all but the last; e.g. 480 becomes 0x83 0x60.
  static void putVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int n = 0;
    do {
      groups[n++] = value & 0x7F;
      value >>= 7;
    } while (value != 0);
    while (n > 1) out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
  }
  static void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }

private:
  struct Event {
    std::uint32_t tick;
    int order;
    std::vector<std::uint8_t> bytes;
  };
  // A meta event is FF, its type, a variable-length size, then the data.
  void meta(std::uint32_t tick, std::uint8_t type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> bytes = {0xFF, type};
    putVarLen(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    add(tick, 1, bytes);
  }
  void add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes) {
    events_.push_back({tick, order, std::move(bytes)});
  }

  std::vector<Event> events_;
  std::uint32_t end_ = 0;
};

// A whole file: header chunk then the tracks, ticks counted per quarter note.
inline std::vector<std::uint8_t> smfFile(const std::vector<SmfTrack>& tracks,
                                         std::uint16_t ticksPerQuarter) {
  // The header length is always 6: format, track count and division.
  std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  // A single track is written as format 0; any other count is written as format 1.
  SmfTrack::putBigEndian(out, tracks.size() == 1 ? 0 : 1, 2);
  SmfTrack::putBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
  SmfTrack::putBigEndian(out, ticksPerQuarter, 2);
  for (const SmfTrack& t : tracks) {
    const auto c = t.chunk();
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

}  // namespace soundgen
