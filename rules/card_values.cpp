// Card codes to rank values (henkan, henkanni) and the columns, rows and neighbours of addresses.
#include <cstdlib>

#include "rules/game.h"

namespace {

// One entry from card code to rank value: suits drop away, the second joker
// becomes the first, everything else (ranks, 52, 54, 55, odd values) stays.
void toRankValue(std::int16_t& value) {
  if (value >= 13 && value <= 25) {
    value = static_cast<std::int16_t>(value - 13);
  } else if (value >= 26 && value <= 38) {
    value = static_cast<std::int16_t>(value - 26);
  } else if (value >= 39 && value <= 51) {
    value = static_cast<std::int16_t>(value - 39);
  } else if (value == cards::kOtherJoker) {
    value = cards::kJoker;
  }
}

}  // namespace

void Game::henkan() {
  toRankValue(pickvalue[0]);
  toRankValue(pickvalue[1]);
}

void Game::henkanni() { toRankValue(board[loopindex]); }

bool Game::neighbours(int a, int b) {
  if (a == b) return false;
  return std::abs(columnOf(a) - columnOf(b)) <= 1 && std::abs(rowOf(a) - rowOf(b)) <= 1;
}
