// Our three tunes, written out note by note: the game tune, the win fanfare and the no-moves phrase.
#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/score.h"

namespace soundgen {

inline std::string repeat(const std::string& pattern, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += pattern;
  return out;
}

// General MIDI programs (counted from 0) and percussion keys used below.
namespace gm {
constexpr int kElectricPiano = 4, kGlockenspiel = 9, kMarimba = 12, kAcousticBass = 32,
              kContrabass = 43, kTimpani = 47, kStrings = 48, kTrumpet = 56, kTuba = 58,
              kBrassSection = 61, kClarinet = 71;
constexpr int kKick = 36, kSideStick = 37, kSnare = 38, kClosedHat = 42, kCrash = 49;
}  // namespace gm

// The game tune: F major, 112 beats a minute, a bar of introduction and sixteen bars
// (A A' B B'), about 36 s. Marimba melody over soft electric-piano chords, a walking
// acoustic bass and light drums. It closes on the tonic held to its very end, with no
// written rest: the chord rings on into the wait for the loop check, and the restart from
// the one-bar introduction sounds like a fresh start.
inline Tune gameTune() {
  Tune t;
  t.file = "rimbelo.mid";
  t.bpm = 112;
  t.beatsPerBar = 4;
  t.bars = 17;
  t.parts.push_back({"melody", 0, gm::kMarimba, 100, 72, 40, 0.85,
                     "rw |"
                     " v84 c5q a4e c5e f5q e5e d5e | d5q. a4e f4h |"
                     " d5q bb4e d5e f5q d5e bb4e | c5q. d5e e5q g5q |"
                     " a5q f5e a5e c6q a5e f5e | g5q. f5e d5h |"
                     " bb4q d5e f5e a5q g5e f5e | g5q e5q c5h |"
                     " v80 f5q. d5e bb4q d5q | e5q. c5e g4q c5q |"
                     " e5e f5e e5e d5e c5q a4q | f5q e5e d5e a4h |"
                     " v84 bb4e c5e d5e f5e g5q f5q | e5e f5e g5e bb5e a5q g5q |"
                     " a5q. g5e f5q c5q | f5w |"});
  t.parts.push_back({"chords", 1, gm::kElectricPiano, 72, 52, 50, 0.95,
                     "v46 [f3 a3 c4]h [f3 a3 c4]h |"
                     " [f3 a3 c4]h [f3 a3 c4]h | [f3 a3 d4]h [f3 a3 d4]h |"
                     " [f3 bb3 d4]h [f3 bb3 d4]h | [e3 g3 c4]h [e3 g3 c4]h |"
                     " [f3 a3 c4]h [f3 a3 c4]h | [f3 a3 d4]h [f3 a3 d4]h |"
                     " [f3 bb3 d4]h [f3 bb3 d4]h | [e3 g3 bb3]h [e3 g3 bb3]h |"
                     " [f3 bb3 d4]h [f3 bb3 d4]h | [e3 g3 c4]h [e3 g3 c4]h |"
                     " [e3 a3 c4]h [e3 a3 c4]h | [f3 a3 d4]h [f3 a3 d4]h |"
                     " [f3 bb3 d4]h [f3 bb3 d4]h | [e3 g3 bb3]h [e3 g3 bb3]h |"
                     " [f3 a3 c4]h [f3 a3 c4]h | [f3 a3 c4]w |"});
  t.parts.push_back({"bass", 2, gm::kAcousticBass, 96, 64, 20, 0.8,
                     "v78 f2q c3q f2q c3q |"
                     " f2q c3q a2q c3q | d2q a2q f2q a2q |"
                     " bb1q f2q d2q f2q | c2q g2q e2q g2q |"
                     " f2q c3q a2q c3q | d2q a2q f2q a2q |"
                     " g1q d2q g2q d2q | c2q g2q e2q c2q |"
                     " bb1q f2q d2q f2q | c2q g2q e2q g2q |"
                     " a1q e2q a2q e2q | d2q a2q f2q a2q |"
                     " g1q d2q g2q d2q | c2q g2q bb2q e2q |"
                     " f2q c3q a2q c3q | f2w |"});
  t.drums.push_back({gm::kClosedHat, 38, repeat("x.x.x.x.x.x.x.x.|", 16) + "x...............|"});
  t.drums.push_back({gm::kKick, 52, repeat("x.....x.x.......|", 16) + "x...............|"});
  t.drums.push_back({gm::kSideStick, 44, "................|" + repeat("....x.......x...|", 14) +
                                             "....x.......x.x.|" + "................|"});
  return t;
}

// The win fanfare: C major, 132 beats a minute, three bars, about 5.5 s. Trumpet call
// doubled by a glockenspiel, brass-section chords, tuba, timpani and a closing crash,
// the last chord held to the end of the tune.
inline Tune winTune() {
  Tune t;
  t.file = "yatta.mid";
  t.bpm = 132;
  t.beatsPerBar = 4;
  t.bars = 3;
  const std::string call = "g4t c5t e5t g5q. e5e g5q | a5q f5e a5e b5q g5e b5e | c6w |";
  t.parts.push_back({"trumpet", 0, gm::kTrumpet, 100, 64, 45, 0.85, "v100 " + call});
  t.parts.push_back({"glockenspiel", 1, gm::kGlockenspiel, 60, 80, 60, 0.6,
                     "v70 g5t c6t e6t g6q. e6e g6q | a6q f6e a6e b6q g6e b6e | c7w |"});
  t.parts.push_back({"brass", 2, gm::kBrassSection, 84, 50, 45, 0.9,
                     "v84 [e4 g4 c5]q. [e4 g4 c5]e [e4 g4 c5]h | [f4 a4 c5]h [g4 b4 d5]h |"
                     " [e4 g4 c5]w |"});
  t.parts.push_back({"tuba", 3, gm::kTuba, 90, 64, 30, 0.85, "v90 c3h g2h | f2h g2h | c3w |"});
  t.parts.push_back({"timpani", 4, gm::kTimpani, 90, 64, 30, 0.9,
                     "v90 c3q rq g2q rq | rh g2e g2e g2q | c3w |"});
  t.drums.push_back({gm::kSnare, 60, "................|............xxXX|................|"});
  t.drums.push_back({gm::kCrash, 80, "................|................|x...............|"});
  t.drums.push_back({gm::kKick, 80, "x.......x.......|x.......x.......|x...............|"});
  return t;
}

// The no-moves phrase: D minor, 76 beats a minute, two bars, about 6.3 s. A clarinet
// sighs down to the tonic over sustained strings and a low contrabass.
inline Tune noMovesTune() {
  Tune t;
  t.file = "dameda.mid";
  t.bpm = 76;
  t.beatsPerBar = 4;
  t.bars = 2;
  t.parts.push_back({"clarinet", 0, gm::kClarinet, 96, 64, 50, 0.95,
                     "v82 a4q. g4e f4q e4q | v72 f4e e4e d4e c#4e d4h |"});
  t.parts.push_back({"strings", 1, gm::kStrings, 72, 64, 60, 0.98,
                     "v60 [d3 f3 a3]h [bb2 d3 g3]h | [a2 c#3 e3 g3]h [a2 d3 f3]h |"});
  t.parts.push_back({"contrabass", 2, gm::kContrabass, 84, 64, 40, 0.95,
                     "v70 d2h bb1h | a1h d2h |"});
  return t;
}

inline std::vector<Tune> allTunes() { return {gameTune(), winTune(), noMovesTune()}; }

}  // namespace soundgen
