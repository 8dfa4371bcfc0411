// Tests of the second pick (nikaime): the take rule, the joker rule and refused clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/rules_host.h"

namespace {

using Codes = std::vector<std::int16_t>;
using Log = std::vector<std::string>;

constexpr std::int16_t kKingOfHearts = 38;

// The take as the window sees it: the take sound, then two redraws.
bool tookSomething(const RulesHost& host) { return host.count("sound toru.wav 0") == 1; }

TEST(Rules, EqualRanksAreTakenOnlyAsNeighboursInEitherOrder) {
  struct Pair {
    std::int16_t first, second;
  };
  // Kings of two suits, and the two jokers, which pair like any equal ranks.
  for (const Pair cardsOfPair : {Pair{12, 51}, Pair{52, 53}}) {
    int taken = 0;
    for (int a = 0; a < cards::kCells; ++a) {
      for (int b = 0; b < cards::kCells; ++b) {
        if (a == b) continue;
        bool takenInOrder[2] = {};
        for (int order = 0; order < 2; ++order) {
          auto codes = quietTable();
          codes[a] = cardsOfPair.first;
          codes[b] = cardsOfPair.second;
          RulesHost host;
          host.lay(codes);
          const int first = order == 0 ? a : b, second = order == 0 ? b : a;
          host.firstPick(first);
          host.clearLog();
          host.secondPick(second);
          takenInOrder[order] = tookSomething(host);
          if (takenInOrder[order]) {
            EXPECT_EQ(host.redraws.size(), 2u);
            EXPECT_EQ(host.redraws.at(0).board[a], 55);
            EXPECT_EQ(host.redraws.at(0).board[b], 55);
            EXPECT_EQ(host.cardsleft, 52);
          } else {
            EXPECT_TRUE(host.log.empty()) << host.logText();
            EXPECT_EQ(host.pickstate, 1);
            EXPECT_EQ(host.table(), codes);
            EXPECT_EQ(host.cardsleft, 54);
          }
          EXPECT_EQ(host.pickcell[0], first);
          EXPECT_EQ(host.pickcell[1], second);
          EXPECT_EQ(host.pickvalue[1], host.pickvalue[0]);
        }
        EXPECT_EQ(takenInOrder[0], takenInOrder[1]) << a << "/" << b;
        EXPECT_EQ(takenInOrder[0], touching(a, b)) << a << "/" << b;
        taken += takenInOrder[0] ? 1 : 0;
      }
    }
    EXPECT_EQ(taken, 342) << "pair " << cardsOfPair.first << "/" << cardsOfPair.second;
  }
}

// The table after a joker at j has brought the card at c into its cell: the
// card in the joker's place, its own cell gone.
Codes afterJokerMove(Codes codes, int j, int c) {
  codes[j] = codes[c];
  codes.erase(codes.begin() + c);
  return codes;
}

TEST(Rules, JokerBringsAnyCardIntoItsCellInEitherOrder) {
  for (std::int16_t joker : {52, 53}) {
    for (int j = 0; j < cards::kCells; ++j) {
      for (int c = 0; c < cards::kCells; ++c) {
        if (j == c) continue;
        for (bool jokerFirst : {true, false}) {
          auto codes = quietTable();
          codes[j] = joker;
          codes[c] = kKingOfHearts;
          RulesHost host;
          host.lay(codes);
          host.firstPick(jokerFirst ? j : c);
          host.clearLog();
          host.secondPick(jokerFirst ? c : j);
          const std::string where = std::to_string(j) + "/" + std::to_string(c) + (jokerFirst ? " joker first" : " card first");
          ASSERT_EQ(host.redraws.size(), 2u) << where;
          // First redraw: the card in the joker's cell, its old cell empty.
          auto shown = codes;
          shown[j] = kKingOfHearts;
          shown[c] = 55;
          EXPECT_TRUE(std::equal(shown.begin(), shown.end(), host.redraws[0].board.begin())) << where;
          EXPECT_EQ(host.redraws[0].cardsleft, 55) << where;
          // Second redraw: closed up, the card at the joker's address or one below.
          const auto closed = afterJokerMove(codes, j, c);
          EXPECT_TRUE(std::equal(closed.begin(), closed.end(), host.redraws[1].board.begin())) << where;
          EXPECT_EQ(host.redraws[1].board[c > j ? j : j - 1], kKingOfHearts) << where;
          EXPECT_EQ(host.redraws[1].board[53], 55) << where;
          EXPECT_EQ(host.cardsleft, 53) << where;
          EXPECT_EQ(host.pickstate, 0) << where;
        }
      }
    }
  }
}

TEST(Rules, JokerMoveExamples) {
  struct Case {
    int joker, card, firstPick, endsAt;
  };
  for (const Case c : {Case{6, 2, 6, 5}, Case{6, 2, 2, 5}, Case{2, 6, 2, 2}, Case{2, 6, 6, 2}}) {
    auto codes = quietTable();
    codes[c.joker] = 52;
    codes[c.card] = 32;  // the seven of hearts keeps its suit when it moves
    RulesHost host;
    host.lay(codes);
    host.firstPick(c.firstPick);
    host.secondPick(c.firstPick == c.joker ? c.card : c.joker);
    EXPECT_EQ(host.redraws.at(1).board[c.endsAt], 32);
    EXPECT_EQ(host.cardsleft, 53);
  }
}

TEST(Rules, RefusedSecondPicksChangeNothing) {
  struct Case {
    const char* what;
    Codes cards;
    int first, second;
    std::int16_t recordedRank;  // pickvalue(1) afterwards; 55 when the click was not even looked at
  };
  const Case cases[] = {
      {"pointer off the table", {12, 25, 3}, 0, 55, 55},
      {"empty cell", {12, 25, 3}, 0, 7, 55},
      {"the picked card again", {12, 25, 3}, 1, 1, 12},
      {"the picked joker again", {52, 25, 3}, 0, 0, 52},
      {"different ranks side by side", {12, 24, 3}, 0, 1, 11},
      {"equal ranks not touching", {12, 1, 25}, 0, 2, 12},
      {"0 and 10", {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 25, 11}, 0, 10, 12},
      {"45 and 52", {}, 45, 52, 12},
      {"50 and 47", {}, 50, 47, 12},
      {"two jokers apart", {52, 1, 53}, 0, 2, 52},
  };
  for (const Case& c : cases) {
    auto codes = c.cards;
    if (codes.empty()) {  // a full table with kings at the two cells
      codes = quietTable();
      codes[c.first] = 12;
      codes[c.second] = 51;
    }
    RulesHost host;
    host.lay(codes);
    host.firstPick(c.first);
    const std::int16_t firstRank = host.pickvalue[0], firstCode = host.pickvalue[2];
    host.clearLog();
    host.loopindex = 54;
    host.secondPick(c.second);
    EXPECT_TRUE(host.log.empty()) << c.what << ": " << host.logText();
    EXPECT_EQ(host.loopindex, 54) << c.what;
    EXPECT_EQ(host.pickstate, 1) << c.what;
    EXPECT_EQ(host.table(), codes) << c.what;
    EXPECT_EQ(host.cardsleft, static_cast<std::int16_t>(codes.size())) << c.what;
    EXPECT_EQ(host.pickvalue[0], firstRank) << c.what;
    EXPECT_EQ(host.pickvalue[2], firstCode) << c.what;
    EXPECT_EQ(host.pickcell[0], c.first) << c.what;
    EXPECT_EQ(host.pickvalue[1], c.recordedRank) << c.what;
    EXPECT_EQ(host.pickcell[1], c.recordedRank == 55 ? 55 : c.second) << c.what;
  }
}

TEST(Rules, TakeAtTheTurnsOfTheZigzag) {
  for (int a : {4, 9, 49}) {
    auto codes = quietTable();
    codes[a] = 0;
    codes[a + 1] = 39;
    RulesHost host;
    host.lay(codes);
    host.firstPick(a + 1);
    host.secondPick(a);
    EXPECT_TRUE(tookSomething(host)) << a;
    EXPECT_EQ(host.pickvalue[0], 0);
    EXPECT_EQ(host.pickvalue[1], 0);
    EXPECT_EQ(host.pickcell[0], a + 1);
    EXPECT_EQ(host.pickcell[1], a);
  }
}

}  // namespace
