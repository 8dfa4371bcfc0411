// The text of the record file: writing the counters as one line, reading them back.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "records/record_counters.h"

// The one line of the file: wins, losses, beststreak and streak in fields of 14
// columns, then besttime and CR LF. Each number is a blank (or a minus sign when
// negative), its digits and one blank.
std::string formatRecordLine(const RecordCounters& counters);

// Five integers in the 16-bit range, each preceded by any blanks and line ends
// and ended by a blank, a comma, a line end or the end of the text. Nothing after
// the fifth number is read. Anything else (too few numbers, a field that is not a
// number, a number out of range) gives nothing.
std::optional<RecordCounters> parseRecordText(std::istream& in);
