// A new game (syokika) and the random deal (itikettei).
#include "rules/game.h"

void Game::syokika() {
  loopindex = 0;
  sheetx = 0;
  sheety = 0;
  passcount = 0;
  elapsed = 0;
  gamestate = 0;
  savedstate = 0;
  pickstate = 0;
  hovercell = cards::kEmpty;
  for (loopindex = 0; loopindex <= 2; ++loopindex) {
    pickvalue[loopindex] = cards::kEmpty;
    pickcell[loopindex] = cards::kEmpty;
  }
  for (loopindex = 0; loopindex <= 55; ++loopindex) {
    board[loopindex] = cards::kEmpty;
    dealtflag[loopindex] = 0;
    boardsave[loopindex] = cards::kEmpty;
  }
  movecount = 0;
  cardsleft = 54;
}

void Game::itikettei() {
  // Each cell draws until a code not dealt yet comes up. The generator is
  // re-seeded before every draw; the re-seed mixes the clock into the running
  // state, so draws within one clock reading still differ.
  for (loopindex = 0; loopindex <= 53; ++loopindex) {
    for (;;) {
      randomize();
      auto code = static_cast<std::int16_t>(static_cast<int>(54.0 * rnd()));
      if (code > 53) code = 53;  // a fraction just below 1 must still give the last code
      if (code < 0) code = 0;
      board[loopindex] = code;
      if (dealtflag[code] == 1) continue;
      dealtflag[code] = 1;
      break;
    }
  }
}
