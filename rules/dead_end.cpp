// Dead-end detection (tezumari): is any take left? If not, the game is lost.
#include <initializer_list>

#include "rules/game.h"

namespace {

// The cells in the neighbouring columns that a cell of the first or the last
// column is compared with; the zigzag turn at i - 1 / i + 1 is left to the
// previous- and next-address tests.
bool anyEqual(const std::int16_t* board, int i, std::initializer_list<int> cells) {
  for (int c : cells) {
    if (board[c] == board[i]) return true;
  }
  return false;
}

// Middle columns (addresses 5..49): the offsets depend on the row, i mod 10.
bool middleMatch(const std::int16_t* board, int i) {
  switch (i % 10) {
    case 0: return anyEqual(board, i, {i - 2, i + 9, i + 8});
    case 1: return anyEqual(board, i, {i - 2, i - 3, i - 4, i + 8, i + 7, i + 6});
    case 2: return anyEqual(board, i, {i - 4, i - 5, i - 6, i + 6, i + 5, i + 4});
    case 3: return anyEqual(board, i, {i - 6, i - 7, i - 8, i + 4, i + 3, i + 2});
    case 4: return anyEqual(board, i, {i - 8, i - 9, i + 2});
    case 5: return anyEqual(board, i, {i - 2, i + 8, i + 9});
    case 6: return anyEqual(board, i, {i - 4, i - 3, i - 2, i + 6, i + 7, i + 8});
    case 7: return anyEqual(board, i, {i - 6, i - 5, i - 4, i + 6, i + 5, i + 4});
    case 8: return anyEqual(board, i, {i - 8, i - 7, i - 6, i + 2, i + 3, i + 4});
    default: return anyEqual(board, i, {i - 9, i - 8, i + 2});
  }
}

bool firstColumnMatch(const std::int16_t* board, int i) {
  switch (i) {
    case 0: return anyEqual(board, i, {9, 8});
    case 1: return anyEqual(board, i, {9, 8, 7});
    case 2: return anyEqual(board, i, {8, 7, 6});
    case 3: return anyEqual(board, i, {7, 6, 5});
    default: return anyEqual(board, i, {6});
  }
}

bool lastColumnMatch(const std::int16_t* board, int i) {
  switch (i) {
    case 50: return anyEqual(board, i, {48});
    case 51: return anyEqual(board, i, {48, 49, 47});
    case 52: return anyEqual(board, i, {48, 46, 47});
    default: return anyEqual(board, i, {47, 46, 45});
  }
}

}  // namespace

void Game::tezumari() {
  const std::int16_t last = static_cast<std::int16_t>(cardsleft - 1);
  for (loopindex = 0; loopindex <= last; ++loopindex) boardsave[loopindex] = board[loopindex];
  for (loopindex = 0; loopindex <= last; ++loopindex) henkanni();
  for (loopindex = 0; loopindex <= last; ++loopindex) {
    if (board[loopindex] == cards::kJoker) ++movecount;
  }
  for (loopindex = 0; loopindex <= last; ++loopindex) {
    const int i = loopindex;
    if (i <= 4 && firstColumnMatch(board, i)) ++movecount;
    if (i >= 50 && i <= 53 && lastColumnMatch(board, i)) ++movecount;
    if (i >= 5 && i <= 49 && middleMatch(board, i)) ++movecount;
    if (i >= 1 && board[i - 1] == board[i]) ++movecount;
    if (i <= 52 && board[i + 1] == board[i]) ++movecount;
  }
  // A lone joker cannot be taken: it needs a partner.
  if (cardsleft == 1 && board[0] == cards::kJoker) movecount = 0;

  if (movecount != 0) {
    movecount = 0;
    for (loopindex = 0; loopindex <= last; ++loopindex) board[loopindex] = boardsave[loopindex];
    return;
  }
  switchMusic("dameda.mid");
  showMessage("もう取れません");
  nokuria();
}
