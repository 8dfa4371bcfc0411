// Dead-end detection (tezumari): is any take left? If not, the game is lost.
#include <initializer_list>

#include "rules/column_tests.h"
#include "rules/game.h"

namespace rules {

namespace {

ColumnTestCells listOf(std::initializer_list<int> cells) {
  ColumnTestCells list;
  for (int c : cells) list.cells[list.count++] = c;
  return list;
}

}  // namespace

ColumnTestCells columnTestCells(int i) {
  if (i <= 4) {  // first column
    switch (i) {
      case 0: return listOf({9, 8});
      case 1: return listOf({9, 8, 7});
      case 2: return listOf({8, 7, 6});
      case 3: return listOf({7, 6, 5});
      default: return listOf({6});
    }
  }
  if (i >= 50) {  // last column
    switch (i) {
      case 50: return listOf({48});
      case 51: return listOf({48, 49, 47});
      case 52: return listOf({48, 46, 47});
      default: return listOf({47, 46, 45});
    }
  }
  // Middle columns: the offsets depend on the row, i mod 10.
  switch (i % 10) {
    case 0: return listOf({i - 2, i + 9, i + 8});
    case 1: return listOf({i - 2, i - 3, i - 4, i + 8, i + 7, i + 6});
    case 2: return listOf({i - 4, i - 5, i - 6, i + 6, i + 5, i + 4});
    case 3: return listOf({i - 6, i - 7, i - 8, i + 4, i + 3, i + 2});
    case 4: return listOf({i - 8, i - 9, i + 2});
    case 5: return listOf({i - 2, i + 8, i + 9});
    case 6: return listOf({i - 4, i - 3, i - 2, i + 6, i + 7, i + 8});
    case 7: return listOf({i - 6, i - 5, i - 4, i + 6, i + 5, i + 4});
    case 8: return listOf({i - 8, i - 7, i - 6, i + 2, i + 3, i + 4});
    default: return listOf({i - 9, i - 8, i + 2});
  }
}

}  // namespace rules

void Game::tezumari() {
  const std::int16_t last = static_cast<std::int16_t>(cardsleft - 1);
  for (loopindex = 0; loopindex <= last; ++loopindex) boardsave[loopindex] = board[loopindex];
  for (loopindex = 0; loopindex <= last; ++loopindex) henkanni();
  // Every joker on the table can be taken with any other card.
  for (loopindex = 0; loopindex <= last; ++loopindex) {
    if (board[loopindex] == cards::kJoker) ++movecount;
  }
  // Equal ranks next to each other; each test counts at most once.
  for (loopindex = 0; loopindex <= last; ++loopindex) {
    const int i = loopindex;
    const rules::ColumnTestCells beside = rules::columnTestCells(i);
    for (int k = 0; k < beside.count; ++k) {
      if (board[beside.cells[k]] == board[i]) {
        ++movecount;
        break;
      }
    }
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
