// Reading a music command text ("open \"F\" alias bgm", "play bgm from 0", ...) into its parts.
#include "platform/audio/mci_command.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// An alias names something: a quoted alias that is empty or all blanks does not.
bool namesSomething(const std::string& alias) {
  return std::any_of(alias.begin(), alias.end(), [](char c) { return !isBlank(c); });
}

// Splits on blanks; a double-quoted stretch is one word without its quotes.
std::optional<std::vector<std::string>> words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (isBlank(text[i])) { ++i; continue; }
    if (text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      // An unclosed quote rejects the whole text rather than running to its end.
      if (close == std::string_view::npos) return std::nullopt;
      out.emplace_back(text.substr(i + 1, close - i - 1));
      i = close + 1;
      // A closing quote must be followed by a blank or the end, so `"a"b` is refused.
      if (i < text.size() && !isBlank(text[i])) return std::nullopt;
    } else {
      std::size_t end = i;
      while (end < text.size() && !isBlank(text[end]) && text[end] != '"') ++end;
      // A quote inside a bare word, as in `ab"c"`, is refused rather than split.
      if (end < text.size() && text[end] == '"') return std::nullopt;
      out.emplace_back(text.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

}  // namespace

std::optional<MciCommand> parseMciCommand(std::string_view text) {
  const auto w = words(text);
  // Text that is empty or all blanks gives no words and no command.
  if (!w || w->empty()) return std::nullopt;
  const std::string verb = lower((*w)[0]);
  const std::size_t n = w->size();
  MciCommand c{};
  // Only "open FILE alias NAME" with exactly four words is accepted; FILE keeps its case and
  // quotes are already gone, e.g. `open "M.MID" alias BGM` gives file M.MID, alias bgm.
  if (verb == "open" && n == 4 && lower((*w)[2]) == "alias" && !(*w)[1].empty() && namesSomething((*w)[3])) {
    c.verb = MciCommand::Verb::Open;
    c.file = (*w)[1];
    c.alias = lower((*w)[3]);
    return c;
  }
  // Every other verb needs an alias as its second word, lowercased so aliases match whatever their
  // case.
  if (n < 2 || !namesSomething((*w)[1])) return std::nullopt;
  c.alias = lower((*w)[1]);
  if (verb == "play" && n == 2) {
    c.verb = MciCommand::Verb::Play;
  } else if (verb == "play" && n == 4 && lower((*w)[2]) == "from" && (*w)[3] == "0") {
    c.verb = MciCommand::Verb::Play;
    c.fromStart = true;
  } else if (verb == "stop" && n == 2) {
    c.verb = MciCommand::Verb::Stop;
  } else if (verb == "close" && n == 2) {
    c.verb = MciCommand::Verb::Close;
  } else if (verb == "status" && n == 3 && lower((*w)[2]) == "mode") {
    c.verb = MciCommand::Verb::Status;
  } else {
    return std::nullopt;
  }
  return c;
}
