// The five record counters as one value, in the order the record file keeps them.
#pragma once

#include <cstdint>

struct RecordCounters {
  std::int16_t wins = 0;
  std::int16_t losses = 0;
  std::int16_t beststreak = 0;  // longest run of wins
  std::int16_t streak = 0;      // current run of wins
  std::int16_t besttime = 0;    // fewest seconds for a won game

  bool operator==(const RecordCounters&) const = default;
};

// What a player starts from when there is no usable record file: no games, and
// a fastest time above anything the clock can show (it stops at 999), so the
// first win always sets it.
inline constexpr std::int16_t kNoBestTime = 9999;
inline constexpr RecordCounters kFreshRecords{0, 0, 0, 0, kNoBestTime};
