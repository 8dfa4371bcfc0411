// The note-list notation of our tunes, and turning a tune written in it into a MIDI file.
//
// A part is a line of tokens separated by blanks:
//   c5q   a note: letter, optional '#' or 'b', octave (c4 is middle C), duration
//   rq    a rest of that duration
//   [a3 c4 f4]h   a chord
//   v60   the velocity of the notes that follow
//   |     a bar line: the bar before it must hold exactly one bar of time
// Durations: w whole, h half, q quarter, e eighth, s sixteenth, t eighth-note triplet;
// a '.' after the letter makes it dotted.
//
// A drum line is a grid of sixteenth notes for one drum key: 'x' a hit, 'X' an
// accented hit, '.' nothing, '|' a bar line.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/soundgen/smf_writer.h"

namespace soundgen {

constexpr int kTicksPerQuarter = 480;
constexpr int kDrumChannel = 9;

struct Part {
  std::string name;
  int channel;
  int program;       // General MIDI program, counted from 0
  int volume;        // controller 7
  int pan;           // controller 10, 64 is centre
  int reverb;        // controller 91
  double gate;       // sounding share of each written duration
  std::string notes;
};

struct DrumLine {
  int key;           // General MIDI percussion key
  int velocity;      // of 'x'; 'X' is louder
  std::string grid;
};

struct Tune {
  std::string file;
  double bpm;
  int beatsPerBar;
  int bars;
  std::vector<Part> parts;
  std::vector<DrumLine> drums;
};

struct ScoreNote {
  std::uint32_t tick;
  std::uint32_t length;  // written duration
  int key;
  int velocity;
};

inline std::uint32_t durationTicks(const std::string& token, std::size_t& pos) {
  if (pos >= token.size()) throw std::runtime_error("missing duration in '" + token + "'");
  std::uint32_t ticks = 0;
  switch (token[pos++]) {
    case 'w': ticks = 4 * kTicksPerQuarter; break;
    case 'h': ticks = 2 * kTicksPerQuarter; break;
    case 'q': ticks = kTicksPerQuarter; break;
    case 'e': ticks = kTicksPerQuarter / 2; break;
    case 's': ticks = kTicksPerQuarter / 4; break;
    case 't': ticks = kTicksPerQuarter / 3; break;
    default: throw std::runtime_error("bad duration in '" + token + "'");
  }
  if (pos < token.size() && token[pos] == '.') {
    ticks += ticks / 2;
    ++pos;
  }
  if (pos != token.size()) throw std::runtime_error("trailing characters in '" + token + "'");
  return ticks;
}

// "c4" -> 60, "bb3" -> 58, "f#5" -> 78; pos moves past the pitch.
inline int pitchKey(const std::string& token, std::size_t& pos) {
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  const char letter = token.at(pos);
  if (letter < 'a' || letter > 'g') throw std::runtime_error("bad note in '" + token + "'");
  int key = kSteps[letter - 'a'];
  ++pos;
  if (pos < token.size() && token[pos] == '#') { ++key; ++pos; }
  else if (pos + 1 < token.size() && token[pos] == 'b' && std::isdigit(static_cast<unsigned char>(token[pos + 1]))) { --key; ++pos; }
  if (pos >= token.size() || !std::isdigit(static_cast<unsigned char>(token[pos])))
    throw std::runtime_error("missing octave in '" + token + "'");
  const int octave = token[pos++] - '0';
  return 12 * (octave + 1) + key;
}

inline std::vector<std::string> splitTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string current;
  bool inChord = false;
  for (char c : text) {
    if (c == '[') inChord = true;
    if (c == ']') inChord = false;
    if ((c == ' ' || c == '\n' || c == '\t') && !inChord) {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) tokens.push_back(current);
  return tokens;
}

// Reads a part's notes; throws when a bar does not hold exactly ticksPerBar.
inline std::vector<ScoreNote> readNotes(const std::string& text, std::uint32_t ticksPerBar,
                                        std::uint32_t* totalTicks = nullptr) {
  std::vector<ScoreNote> notes;
  std::uint32_t now = 0, barStart = 0;
  int velocity = 80;
  for (const std::string& token : splitTokens(text)) {
    if (token == "|") {
      if (now - barStart != ticksPerBar)
        throw std::runtime_error("bar ending at tick " + std::to_string(now) + " has the wrong length");
      barStart = now;
    } else if (token[0] == 'v') {
      velocity = std::stoi(token.substr(1));
    } else if (token[0] == 'r') {
      std::size_t pos = 1;
      now += durationTicks(token, pos);
    } else if (token[0] == '[') {
      const std::size_t close = token.find(']');
      if (close == std::string::npos) throw std::runtime_error("unclosed chord '" + token + "'");
      std::size_t pos = close + 1;
      const std::uint32_t length = durationTicks(token, pos);
      for (const std::string& pitch : splitTokens(token.substr(1, close - 1))) {
        std::size_t p = 0;
        const int key = pitchKey(pitch, p);
        if (p != pitch.size()) throw std::runtime_error("bad chord note '" + pitch + "'");
        notes.push_back({now, length, key, velocity});
      }
      now += length;
    } else {
      std::size_t pos = 0;
      const int key = pitchKey(token, pos);
      const std::uint32_t length = durationTicks(token, pos);
      notes.push_back({now, length, key, velocity});
      now += length;
    }
  }
  if (now != barStart) throw std::runtime_error("the last bar is not closed by '|'");
  if (totalTicks) *totalTicks = now;
  return notes;
}

inline std::vector<ScoreNote> readDrumGrid(const DrumLine& line, std::uint32_t ticksPerBar,
                                           std::uint32_t* totalTicks = nullptr) {
  std::vector<ScoreNote> notes;
  std::uint32_t now = 0, barStart = 0;
  const std::uint32_t step = kTicksPerQuarter / 4;
  for (char c : line.grid) {
    if (c == 'x' || c == 'X') {
      notes.push_back({now, step, line.key, c == 'X' ? std::min(127, line.velocity + 25) : line.velocity});
      now += step;
    } else if (c == '.') {
      now += step;
    } else if (c == '|') {
      if (now - barStart != ticksPerBar)
        throw std::runtime_error("drum bar ending at tick " + std::to_string(now) + " has the wrong length");
      barStart = now;
    } else if (c != ' ' && c != '\n') {
      throw std::runtime_error(std::string("bad drum grid character '") + c + "'");
    }
  }
  if (now != barStart) throw std::runtime_error("the last drum bar is not closed by '|'");
  if (totalTicks) *totalTicks = now;
  return notes;
}

inline std::uint32_t ticksPerBar(const Tune& tune) {
  return static_cast<std::uint32_t>(tune.beatsPerBar * kTicksPerQuarter);
}

// How long a written note sounds: its gate's share of the written duration, except that a
// note written up to the end of the tune sounds right to the end, so that a tune ends on
// its last chord rather than on a sliver of silence.
inline std::uint32_t soundingTicks(const ScoreNote& note, const Part& part, std::uint32_t tuneEnd) {
  if (note.tick + note.length >= tuneEnd) return tuneEnd - note.tick;
  return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(note.length * part.gate));
}

// The tune as a format 1 MIDI file: a conductor track, one track per part, one for the drums.
// Every track ends exactly at the end of the last bar.
inline std::vector<std::uint8_t> buildTune(const Tune& tune) {
  const std::uint32_t bar = ticksPerBar(tune);
  const std::uint32_t end = bar * static_cast<std::uint32_t>(tune.bars);
  std::vector<SmfTrack> tracks;

  SmfTrack conductor;
  conductor.name(tune.file);
  conductor.timeSignature(0, tune.beatsPerBar, 2);
  conductor.tempo(0, tune.bpm);
  conductor.endAt(end);
  tracks.push_back(conductor);

  for (const Part& part : tune.parts) {
    std::uint32_t total = 0;
    const auto notes = readNotes(part.notes, bar, &total);
    if (total != end) throw std::runtime_error(part.name + " does not last " + std::to_string(tune.bars) + " bars");
    SmfTrack track;
    track.name(part.name);
    track.program(0, part.channel, part.program);
    track.controller(0, part.channel, 7, part.volume);
    track.controller(0, part.channel, 10, part.pan);
    track.controller(0, part.channel, 91, part.reverb);
    for (const ScoreNote& n : notes) track.note(n.tick, soundingTicks(n, part, end), part.channel, n.key, n.velocity);
    track.endAt(end);
    tracks.push_back(track);
  }

  if (!tune.drums.empty()) {
    SmfTrack drums;
    drums.name("drums");
    drums.controller(0, kDrumChannel, 7, 100);
    drums.controller(0, kDrumChannel, 91, 30);
    for (const DrumLine& line : tune.drums) {
      std::uint32_t total = 0;
      for (const ScoreNote& n : readDrumGrid(line, bar, &total)) drums.note(n.tick, n.length / 2, kDrumChannel, n.key, n.velocity);
      if (total != end) throw std::runtime_error("drum key " + std::to_string(line.key) + " does not last the tune");
    }
    drums.endAt(end);
    tracks.push_back(drums);
  }
  return smfFile(tracks, kTicksPerQuarter);
}

}  // namespace soundgen
