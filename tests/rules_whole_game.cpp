// Whole games from a fixed deal, played through the picks: one to a win, one to a dead end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/rules_host.h"

namespace {

using Codes = std::vector<std::int16_t>;
using Log = std::vector<std::string>;

struct Move {
  int first, second;
  int cardsAfter;
};

// Plays the moves in turn; each must take, and every take but the last must leave the game going on.
void play(RulesHost& host, const std::vector<Move>& moves) {
  for (std::size_t m = 0; m < moves.size(); ++m) {
    const Move& move = moves[m];
    ASSERT_EQ(host.pickstate, 0) << "move " << m;
    host.clearLog();
    host.firstPick(move.first);
    ASSERT_EQ(host.log, (Log{"highlight " + std::to_string(move.first), "sound sentaku.wav 0", "refresh"}))
        << "move " << m;
    host.clearLog();
    host.secondPick(move.second);
    ASSERT_EQ(host.count("sound toru.wav 0"), 1) << "move " << m << " was refused";
    ASSERT_EQ(host.cardsleft, move.cardsAfter) << "move " << m;
    ASSERT_EQ(host.pickstate, 0) << "move " << m;
    if (m + 1 < moves.size()) {
      ASSERT_EQ(host.log, (Log{"sound toru.wav 0", "redraw", "redraw"})) << "move " << m;
    }
  }
}

TEST(Rules, WholeGameToAWin) {
  // A joker brings a two from two cells on, the twos pair up; a three is
  // brought onto the other joker, the threes pair up; the aces of clubs and
  // diamonds at 0 and 9 (the tops of the first two columns) go; then equal
  // ranks side by side to the end.
  Codes deal = {52, 1, 14, 2, 15, 53, 0, 27, 40, 28, 41, 3, 16, 29, 42, 13, 26, 39};
  for (int rank = 4; rank < 13; ++rank) {
    for (int suit = 0; suit < 4; ++suit) deal.push_back(static_cast<std::int16_t>(13 * suit + rank));
  }
  RulesHost host;
  host.dealInOrder(deal);
  ASSERT_EQ(host.table(), deal);

  std::vector<Move> moves = {{0, 2, 53}, {1, 0, 51}, {0, 2, 50}, {0, 1, 48}, {9, 0, 46}};
  int cards = 46;
  while (cards > 0) {
    cards -= 2;
    moves.push_back(cards % 4 == 0 ? Move{0, 1, cards} : Move{1, 0, cards});
  }
  play(host, moves);
  EXPECT_EQ(host.log, (Log{"sound toru.wav 0", "redraw", "redraw", "kuria"}));
  for (int i = 0; i < cards::kArraySize; ++i) EXPECT_EQ(host.board[i], 55) << i;
  for (int i = 0; i < cards::kArraySize; ++i) EXPECT_EQ(host.redraws[1].board[i], 55) << i;
}

TEST(Rules, WholeGameToADeadEnd) {
  // The jokers pair at once, then equal ranks side by side until ace, two,
  // ace, two are left down column 0, where no two equal ranks touch.
  Codes deal = {52, 53, 26, 39, 27, 40};
  for (int rank = 2; rank < 13; ++rank) {
    for (int suit = 0; suit < 4; ++suit) deal.push_back(static_cast<std::int16_t>(13 * suit + rank));
  }
  const Codes lastFour = {0, 1, 13, 14};
  deal.insert(deal.end(), lastFour.begin(), lastFour.end());
  ASSERT_EQ(deal.size(), 54u);
  RulesHost host;
  host.dealInOrder(deal);

  std::vector<Move> moves;
  for (int cards = 52; cards >= 4; cards -= 2) moves.push_back({1, 0, cards});
  play(host, moves);
  EXPECT_EQ(host.log,
            (Log{"sound toru.wav 0", "redraw", "redraw", "music dameda.mid", "message もう取れません", "nokuria"}));
  EXPECT_EQ(Codes(host.redraws[1].board.begin(), host.redraws[1].board.begin() + 4), lastFour);
  EXPECT_EQ(Codes(host.boardsave, host.boardsave + 4), lastFour);
}

}  // namespace
