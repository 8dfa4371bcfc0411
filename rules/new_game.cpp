// A new game (syokika) and the random deal (itikettei).
#include "rules/game.h"

void Game::syokika() {
  loopindex = 0;
  sheetx = 0;
  sheety = 0;
  passcount = 0;
  elapsed = 0;
  gamestate = state::kIdle;
  savedstate = state::kIdle;
  pickstate = pick::kNone;
  hovercell = cards::kEmpty;
  for (loopindex = 0; loopindex <= 2; ++loopindex) {
    pickvalue[loopindex] = cards::kEmpty;
    pickcell[loopindex] = cards::kEmpty;
  }
  for (loopindex = 0; loopindex < cards::kArraySize; ++loopindex) {
    board[loopindex] = cards::kEmpty;
    dealtflag[loopindex] = 0;
    boardsave[loopindex] = cards::kEmpty;
  }
  movecount = 0;
  cardsleft = cards::kCells;
}

void Game::itikettei() {
  // Each cell draws until a code not dealt yet comes up. The generator is
  // re-seeded before every draw; the re-seed mixes the clock into the running
  // state, so draws within one clock reading still differ.
  for (loopindex = 0; loopindex < cards::kCells; ++loopindex) {
    for (;;) {
      randomize();
      // rnd() is below 1, so the product stays below 54 even for the largest
      // fraction (its rounding cannot reach 54): codes 0..53.
      const auto code = static_cast<std::int16_t>(54.0 * rnd());
      board[loopindex] = code;
      if (dealtflag[code] == 1) continue;
      dealtflag[code] = 1;
      break;
    }
  }
}
