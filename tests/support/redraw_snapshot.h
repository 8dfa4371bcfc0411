// What the table looked like at one redraw: the board and the fields the game had set by then.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "rules/game.h"

struct RedrawSnapshot {
  std::array<std::int16_t, cards::kArraySize> board{};
  std::int16_t loopindex = 0;  // as the game left it when it asked for the redraw
  std::int16_t cardsleft = 0;
  std::int16_t pickstate = 0;
  std::int16_t passcount = 0;
  std::int16_t gamestate = 0;
  std::string recordFile;  // the record file's bytes then, where a test notes them

  static RedrawSnapshot of(const Game& game) {
    RedrawSnapshot shot;
    std::copy(game.board, game.board + cards::kArraySize, shot.board.begin());
    shot.loopindex = game.loopindex;
    shot.cardsleft = game.cardsleft;
    shot.pickstate = game.pickstate;
    shot.passcount = game.passcount;
    shot.gamestate = game.gamestate;
    return shot;
  }
  // The table's addresses only.
  std::array<std::int16_t, cards::kCells> table() const {
    std::array<std::int16_t, cards::kCells> cells{};
    std::copy(board.begin(), board.begin() + cards::kCells, cells.begin());
    return cells;
  }
};
