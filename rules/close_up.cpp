// The close-up after a take (cardidou): cards move down into the emptied addresses.
#include "rules/game.h"

void Game::cardidou() {
  otodasi("toru.wav", 0);
  redrawTable();
  // 100 passes from address 52 down to 0; each moves a card into an empty cell
  // directly below it, so the lowest gap climbs past one card per pass.
  for (;;) {
    for (loopindex = cards::kCells - 2; loopindex >= 0; --loopindex) {
      if (board[loopindex] == cards::kEmpty) {
        board[loopindex] = board[loopindex + 1];
        board[loopindex + 1] = cards::kEmpty;
      }
    }
    ++passcount;
    if (passcount == 100) break;
  }
  board[cards::kCells - 1] = cards::kEmpty;
  redrawTable();
  pickstate = pick::kNone;
  passcount = 0;
  cardsleft = static_cast<std::int16_t>(cardsleft - 2);
  if (cardsleft != 0) {
    tezumari();
  } else {
    kuria();
  }
}
