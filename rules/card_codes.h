// Card codes, rank values and the meaning of the special codes on the table.
#pragma once

#include <cstdint>

namespace cards {

// A table cell holds a card code: 0..51 are suit * 13 + rank (clubs, diamonds,
// hearts, spades; ace .. king), 52 and 53 the two jokers.
constexpr std::int16_t kJoker = 52;       // first joker, and the rank value of both
constexpr std::int16_t kOtherJoker = 53;
constexpr std::int16_t kFaceDown = 54;    // a card shown by its back
constexpr std::int16_t kEmpty = 55;       // an empty cell; also "no cell" / "nothing picked"

constexpr int kCells = 54;                // table addresses 0..53
constexpr int kArraySize = 56;            // board arrays run 0..55 so that 55 is a valid index

}  // namespace cards
