// The first pick (ikkaime): highlight the card under the pointer and remember it.
#include "rules/game.h"

void Game::ikkaime() {
  // hovercell is 0..53 or 55; cell 55 exists and is always empty during play,
  // so reading it is safe.
  if (hovercell >= 0 && hovercell < cards::kCells && board[hovercell] != cards::kEmpty) {
    showHighlight(hovercell);
    pickstate = pick::kFirstPicked;
    pickvalue[0] = board[hovercell];
    pickvalue[2] = board[hovercell];
    henkan();
    pickcell[0] = hovercell;
    otodasi("sentaku.wav", 0);
  }
  refreshWindow();
}
