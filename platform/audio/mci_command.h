// Reading a music command text ("open \"F\" alias bgm", "play bgm from 0", ...) into its parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct MciCommand {
  enum class Verb { Open, Play, Stop, Close, Status };
  Verb verb;
  std::string alias;       // lower-cased: aliases are compared without regard to case
  std::string file;        // open only
  bool fromStart = false;  // play ... from 0
};

// Understands exactly: open "F" alias A (or open F alias A), play A, play A from 0,
// stop A, close A, status A mode. Keywords and aliases in any case, blanks in any number.
// Anything else gives nothing, an alias that is empty or all blanks ("") included.
std::optional<MciCommand> parseMciCommand(std::string_view text);
