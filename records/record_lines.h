// The four lines of the record panel and the win rate in them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/record_counters.h"

// Thousandths of wins / (wins + losses), computed in single precision and
// rounded down; meant for at least one win and one loss.
int winRateThousandths(std::int16_t wins, std::int16_t losses);

// "  勝率0.000", "  勝率1.000" or "  勝率0." and three digits (UTF-8).
std::string winRateText(std::int16_t wins, std::int16_t losses);

// The captions of Label1 0 to 3 (UTF-8).
std::array<std::string, 4> composeRecordLines(const RecordCounters& counters);
