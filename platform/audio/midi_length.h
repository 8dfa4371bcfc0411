// Playing time of a Standard MIDI File (its tempo map applied up to the end of its last
// track), and the instruments it selects.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

// Seconds from the start to the last event (the latest end-of-track over all tracks),
// or nothing when the bytes are not a well-formed MIDI file.
std::optional<double> midiLengthSeconds(const std::vector<std::uint8_t>& bytes);

// The same for a file on disk; nothing when it cannot be read or is not MIDI.
std::optional<double> midiFileLengthSeconds(const std::string& path);

// What a file asks of the synthesiser before it plays: every program it selects, as
// (channel counted from 0, program counted from 0), and whether it ever turns up the
// chorus send (controller 93). Nothing when the bytes are not a well-formed MIDI file.
struct MidiInstruments {
  std::set<std::pair<int, int>> programs;
  bool chorusController = false;
};
std::optional<MidiInstruments> midiInstruments(const std::vector<std::uint8_t>& bytes);
