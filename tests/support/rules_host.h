// A recording host for the rule procedures: every hook the window would serve is logged as readable text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rules/game.h"
#include "support/redraw_snapshot.h"


// A Game whose hooks only record. Log entries:
//   "redraw"                   the table is drawn and shown (a snapshot is kept in `redraws`)
//   "highlight A"              cell A is copied in the picked look onto the window
//   "refresh"                  the window is refreshed
//   "sound NAME MODE"          a sound effect, e.g. "sound sentaku.wav 0"
//   "music FILE"               the music is switched to FILE
//   "message TEXT"             a modal message box
//   "kuria" / "nokuria"        a win / a loss is booked
// Re-seeding and drawing fractions are not logged (a deal makes hundreds of
// them); they go to `randomTrace` as 'r' and 'd' in call order and are served
// by `reseedSource` and `fractionSource`, a fixed-seed generator unless a test
// plugs in its own.
class RulesHost : public Game {
public:
  std::vector<std::string> log;
  std::vector<RedrawSnapshot> redraws;
  std::string randomTrace;
  std::function<void()> reseedSource = [] {};
  std::function<double()> fractionSource;

  RulesHost() {
    fractionSource = [engine = std::mt19937_64(20240601)]() mutable {
      return static_cast<double>(engine() >> 11) * 0x1.0p-53;
    };
  }

  void clearLog() {
    log.clear();
    redraws.clear();
    randomTrace.clear();
  }

  // A game in play: a new game, then these card codes at addresses 0.. and
  // cardsleft set to their number, as if the earlier takes had left them so.
  // The log starts empty.
  void lay(const std::vector<std::int16_t>& codes) {
    syokika();
    for (std::size_t i = 0; i < codes.size(); ++i) board[i] = codes[i];
    cardsleft = static_cast<std::int16_t>(codes.size());
    gamestate = 1;
    clearLog();
  }

  // What START does with the rules: a new game and a deal in exactly this
  // order of codes (each draw hits a code not dealt yet), then play begins.
  void dealInOrder(const std::vector<std::int16_t>& codes) {
    std::size_t next = 0;
    fractionSource = [codes, next]() mutable { return (codes.at(next++) + 0.5) / 54.0; };
    syokika();
    itikettei();
    gamestate = 1;
    clearLog();
  }

  // A left click on address `cell` with nothing picked, and with a card picked.
  void firstPick(int cell) {
    hovercell = static_cast<std::int16_t>(cell);
    ikkaime();
  }
  void secondPick(int cell) {
    hovercell = static_cast<std::int16_t>(cell);
    nikaime();
  }

  // Cells 0 .. cardsleft - 1.
  std::vector<std::int16_t> table() const {
    return std::vector<std::int16_t>(board, board + (cardsleft > 0 ? cardsleft : 0));
  }

  int count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += e == entry ? 1 : 0;
    return n;
  }

  // The log on one line, for failure messages.
  std::string logText() const {
    std::string text;
    for (const auto& e : log) text += (text.empty() ? "" : " | ") + e;
    return text;
  }

protected:
  void redrawTable() override {
    log.push_back("redraw");
    redraws.push_back(RedrawSnapshot::of(*this));
    loopindex = 54;  // the real drawing loops over the 54 addresses
  }
  void showHighlight(std::int16_t address) override {
    log.push_back("highlight " + std::to_string(address));
  }
  void refreshWindow() override { log.push_back("refresh"); }
  void otodasi(const std::string& name, std::int16_t mode) override {
    log.push_back("sound " + name + " " + std::to_string(mode));
  }
  void switchMusic(const std::string& file) override { log.push_back("music " + file); }
  void showMessage(const std::string& text) override { log.push_back("message " + text); }
  void kuria() override { log.push_back("kuria"); }
  void nokuria() override { log.push_back("nokuria"); }
  void randomize() override {
    randomTrace += 'r';
    reseedSource();
  }
  double rnd() override {
    randomTrace += 'd';
    return fractionSource();
  }
};

// The table's geometry worked out by walking the zigzag (down column 0, up
// column 1, ...), independently of Game::columnOf / rowOf, for tests to
// compare against.
struct GridPlace {
  int column;
  int row;
};

inline std::array<GridPlace, cards::kCells> zigzagPlaces() {
  std::array<GridPlace, cards::kCells> places{};
  int address = 0;
  for (int column = 0; column <= 10; ++column) {
    const int rows = column == 10 ? 4 : 5;
    for (int k = 0; k < rows; ++k) {
      places[address++] = {column, column % 2 == 0 ? k : 4 - k};
    }
  }
  return places;
}

// Two different addresses touching vertically, horizontally or diagonally.
inline bool touching(int a, int b) {
  static const auto places = zigzagPlaces();
  if (a == b) return false;
  const int dc = places[a].column - places[b].column;
  const int dr = places[a].row - places[b].row;
  return dc >= -1 && dc <= 1 && dr >= -1 && dr <= 1;
}

// A full table of 54 ordinary cards in which no two touching cells hold the
// same rank: ranks ace to four in a 2 x 2 pattern over columns and rows. Kings
// and the other ranks are free for a test to place where it wants a match.
inline std::vector<std::int16_t> quietTable() {
  const auto places = zigzagPlaces();
  std::vector<std::int16_t> codes(cards::kCells);
  for (int a = 0; a < cards::kCells; ++a) {
    const int rank = 2 * (places[a].column % 2) + places[a].row % 2;
    codes[a] = static_cast<std::int16_t>(13 * (a % 4) + rank);
  }
  return codes;
}
