// Writing the record line column by column and reading the five numbers back.
#include "records/record_format.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kFieldWidth = 14;

// Sign position, digits, trailing blank.
std::string numberField(std::int16_t value) {
  const int v = value;  // widened so that -32768 has a magnitude
  std::string text = v < 0 ? "-" : " ";
  text += std::to_string(v < 0 ? -v : v);
  text += ' ';
  return text;
}

bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

// One number: optional sign, at least one digit, then a blank, comma, line end
// or the end of the text. A comma after blanks still belongs to this number.
std::optional<std::int16_t> readNumber(std::istream& in) {
  using Traits = std::istream::traits_type;
  int c = in.peek();
  while (c == ' ' || isLineEnd(c)) {
    in.get();
    c = in.peek();
  }
  bool negative = false;
  if (c == '-' || c == '+') {
    negative = c == '-';
    in.get();
    c = in.peek();
  }
  long magnitude = 0;
  int digits = 0;
  while (c != Traits::eof() && c >= '0' && c <= '9') {
    if (magnitude <= 100000) magnitude = magnitude * 10 + (c - '0');
    ++digits;
    in.get();
    c = in.peek();
  }
  if (digits == 0) return std::nullopt;
  const long value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;

  if (c == Traits::eof() || isLineEnd(c) || c == ',') {
    if (c != Traits::eof()) in.get();
  } else if (c == ' ') {
    while (in.peek() == ' ') in.get();
    if (in.peek() == ',') in.get();
  } else {
    return std::nullopt;  // "12ab": not a number
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::string formatRecordLine(const RecordCounters& counters) {
  std::string line;
  for (std::int16_t value :
       {counters.wins, counters.losses, counters.beststreak, counters.streak}) {
    std::string field = numberField(value);
    field.resize(kFieldWidth, ' ');
    line += field;
  }
  line += numberField(counters.besttime);
  line += "\r\n";
  return line;
}

std::optional<RecordCounters> parseRecordText(std::istream& in) {
  std::int16_t values[5];
  for (std::int16_t& value : values) {
    const std::optional<std::int16_t> number = readNumber(in);
    if (!number) return std::nullopt;
    value = *number;
  }
  return RecordCounters{values[0], values[1], values[2], values[3], values[4]};
}
