// Playing time of a Standard MIDI File: its tempo map applied up to the end of its last track.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Seconds from the start to the last event (the latest end-of-track over all tracks),
// or nothing when the bytes are not a well-formed MIDI file.
std::optional<double> midiLengthSeconds(const std::vector<std::uint8_t>& bytes);

// The same for a file on disk; nothing when it cannot be read or is not MIDI.
std::optional<double> midiFileLengthSeconds(const std::string& path);
