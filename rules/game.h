// The game's state (every field of the window object) and the rule procedures.
//
// The window class inherits this, so the procedures keep acting on plain
// fields exactly as the window's own procedures would. Wherever a rule has to
// draw, play a sound, show a message, book a result or draw a random number it
// calls one of the hooks below, which the window implements (and tests replace
// with a recording host).
#pragma once

#include <cstdint>
#include <string>

#include "rules/card_codes.h"
#include "rules/field_values.h"

// ---- Fields of the window object. Every one starts at 0. ----
// Plain data, so that the records can act on the same fields without the rules' hooks.
struct GameFields {
  std::int16_t loopindex = 0;                    // the one loop counter every procedure uses
  std::int16_t board[cards::kArraySize] = {};    // card code per cell, 0..53 on the table
  std::int16_t boardsave[cards::kArraySize] = {};
  std::int16_t dealtflag[cards::kArraySize] = {};
  std::int16_t pickvalue[3] = {};  // 0: rank of first pick, 1: rank of second, 2: code of first
  std::int16_t pickcell[3] = {};   // 0: address of first pick, 1: of second, 2: spare
  std::int16_t cardsleft = 0;
  std::int16_t pickstate = 0;      // pick::kNone or pick::kFirstPicked
  std::int16_t hovercell = 0;      // address under the pointer during play, cards::kEmpty for none
  std::int16_t gamestate = 0;      // one of state::kIdle .. state::kGameOver
  std::int16_t savedstate = 0;     // state to return to when a panel closes
  std::int16_t elapsed = 0;        // seconds of play, 0..elapsedtime::kLimit
  std::int16_t sheetx = 0;         // card-sheet corner of the cell being drawn
  std::int16_t sheety = 0;
  std::int16_t passcount = 0;      // passes of the close-up
  std::int16_t movecount = 0;      // possible takes counted by the dead-end check
  // Record counters.
  std::int16_t wins = 0;
  std::int16_t losses = 0;
  std::int16_t beststreak = 0;
  std::int16_t streak = 0;
  std::int16_t besttime = 0;
};

class Game : public GameFields {
public:
  virtual ~Game() = default;

  // ---- Rule procedures. None takes arguments; all act on the fields. ----
  void henkan();     // pickvalue(0) and (1): card code -> rank value
  void henkanni();   // board(loopindex): card code -> rank value
  void syokika();    // new game: every game field to its start value
  void itikettei();  // the random deal onto addresses 0..53
  void ikkaime();    // first pick at hovercell
  void nikaime();    // second pick at hovercell: take rule and joker rule
  void cardidou();   // after a take: close up the table, then win or dead-end check
  void tezumari();   // dead-end detection

  // Column (0..10) and row (0..4) of a table address, and the neighbour
  // relation: two different cells touching vertically, horizontally or diagonally.
  static constexpr int columnOf(int address) { return address / 5; }
  static constexpr int rowOf(int address) {
    // Even columns run down, odd columns run back up.
    return columnOf(address) % 2 == 0 ? address % 5 : 4 - address % 5;
  }
  static bool neighbours(int a, int b);

protected:
  // ---- Hooks: what the rules ask of the window that owns them. ----
  virtual void redrawTable() = 0;                        // draw the board, then show the table
  virtual void showHighlight(std::int16_t address) = 0;  // copy that cell in the picked look onto the window
  virtual void refreshWindow() = 0;
  virtual void otodasi(const std::string& name, std::int16_t mode) = 0;  // play a sound effect
  virtual void switchMusic(const std::string& file) = 0;                 // stop, close, open file, play
  virtual void showMessage(const std::string& text) = 0;  // modal box, OK only, program's title
  virtual void kuria() = 0;    // book a win
  virtual void nokuria() = 0;  // book a loss
  virtual void randomize() = 0;  // re-seed the random generator from the clock
  virtual double rnd() = 0;      // a fraction in [0, 1)
};
