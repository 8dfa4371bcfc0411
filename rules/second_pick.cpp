// The second pick (nikaime): the take rule for neighbouring equal ranks and the joker rule.
#include "rules/game.h"

void Game::nikaime() {
  if (hovercell < 0 || hovercell >= cards::kCells || board[hovercell] == cards::kEmpty) return;

  pickvalue[1] = board[hovercell];
  henkan();
  pickcell[1] = hovercell;

  const std::int16_t a = pickcell[0];
  const std::int16_t b = pickcell[1];
  if (pickvalue[0] == pickvalue[1]) {
    // Equal ranks (two jokers included) go only when their cells touch.
    if (neighbours(a, b)) {
      board[b] = cards::kEmpty;
      board[a] = cards::kEmpty;
      cardidou();
    }
    return;
  }
  // A joker brings any other card into its own cell, wherever that card lies.
  if (pickvalue[0] == cards::kJoker) {
    board[a] = board[b];
    board[b] = cards::kEmpty;
    ++cardsleft;
    cardidou();
  } else if (pickvalue[1] == cards::kJoker) {
    board[a] = cards::kEmpty;
    board[b] = pickvalue[2];
    ++cardsleft;
    cardidou();
  }
  // Anything else is refused without a trace: the first card stays picked.
}
