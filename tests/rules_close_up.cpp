// Tests of the close-up after a take (cardidou): the passes, the two redraws and how the game goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/rules_host.h"

namespace {

using Codes = std::vector<std::int16_t>;
using Log = std::vector<std::string>;

enum class Outcome { GoesOn, Won, Lost };

Codes packInOrder(int count = 54) {
  Codes codes;
  for (int code = 0; code < count; ++code) codes.push_back(static_cast<std::int16_t>(code));
  return codes;
}

// What the second pick hands over to the close-up.
struct Handover {
  bool jokerMove;
  int a, b;  // a pair's two cells, or the joker's cell and the moved card's cell
};

struct Case {
  const char* what;
  Codes before;  // the table before the take
  Handover take;
  Outcome outcome;
};

// The table after the take, closed up: the cards in their former order.
Codes closedUp(Codes codes, const Handover& take) {
  if (take.jokerMove) {
    codes[take.a] = codes[take.b];
    codes.erase(codes.begin() + take.b);
  } else {
    codes.erase(codes.begin() + std::max(take.a, take.b));
    codes.erase(codes.begin() + std::min(take.a, take.b));
  }
  return codes;
}

// Lays the table, does to the board what the second pick does, and runs the close-up.
void takeAndCloseUp(RulesHost& host, const Codes& before, const Handover& take) {
  host.lay(before);
  host.pickstate = 1;
  host.pickvalue[0] = 11;
  host.pickvalue[1] = 22;
  host.pickvalue[2] = 33;
  host.pickcell[0] = static_cast<std::int16_t>(take.a);
  host.pickcell[1] = static_cast<std::int16_t>(take.b);
  if (take.jokerMove) {
    host.board[take.a] = host.board[take.b];
    host.board[take.b] = 55;
    ++host.cardsleft;
  } else {
    host.board[take.b] = 55;
    host.board[take.a] = 55;
  }
  host.cardidou();
}

// Cases print as their description, and name their test after it.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

std::string testName(const std::string& what) {
  std::string name;
  for (char ch : what) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

class CloseUp : public ::testing::TestWithParam<Case> {};

TEST_P(CloseUp, ClosesTheGapsBetweenTwoRedrawsAndDecidesHowTheGameGoesOn) {
  const Case& c = GetParam();
  RulesHost host;
  takeAndCloseUp(host, c.before, c.take);
  const Codes expected = closedUp(c.before, c.take);
  const auto left = static_cast<std::int16_t>(expected.size());
  const std::int16_t handedOverCount = static_cast<std::int16_t>(c.before.size() + (c.take.jokerMove ? 1 : 0));

  Log expectedLog = {"sound toru.wav 0", "redraw", "redraw"};
  if (c.outcome == Outcome::Won) expectedLog.push_back("kuria");
  if (c.outcome == Outcome::Lost) {
    expectedLog.insert(expectedLog.end(), {"music dameda.mid", "message もう取れません", "nokuria"});
  }
  EXPECT_EQ(host.log, expectedLog);
  ASSERT_EQ(host.redraws.size(), 2u);

  // First redraw: the table with its gaps, exactly as handed over.
  const auto& gaps = host.redraws[0];
  for (int i = 0; i < cards::kArraySize; ++i) {
    const bool emptied = (!c.take.jokerMove && (i == c.take.a || i == c.take.b)) || (c.take.jokerMove && i == c.take.b);
    const std::int16_t want = emptied ? 55
                              : c.take.jokerMove && i == c.take.a ? c.before[c.take.b]
                              : i < static_cast<int>(c.before.size()) ? c.before[i]
                                                                     : 55;
    EXPECT_EQ(gaps.board[i], want) << "first redraw, cell " << i;
  }
  EXPECT_EQ(gaps.pickstate, 1);
  EXPECT_EQ(gaps.cardsleft, handedOverCount);

  // Second redraw: closed up, before the pick ends.
  const auto& closed = host.redraws[1];
  for (int i = 0; i < cards::kArraySize; ++i) {
    EXPECT_EQ(closed.board[i], i < left ? expected[i] : 55) << "second redraw, cell " << i;
  }
  EXPECT_EQ(closed.pickstate, 1);
  EXPECT_EQ(closed.cardsleft, handedOverCount);

  // After the close-up. (That one close-up after another works from what the
  // last one left is played out in rules_dead_end's whole random games.)
  EXPECT_EQ(host.cardsleft, left);
  EXPECT_EQ(host.pickstate, 0);
  EXPECT_EQ(host.board[54], 55);
  EXPECT_EQ(host.board[55], 55);
  EXPECT_EQ(host.pickvalue[0], 11);
  EXPECT_EQ(host.pickvalue[1], 22);
  EXPECT_EQ(host.pickvalue[2], 33);
  EXPECT_EQ(host.pickcell[0], c.take.a);
  EXPECT_EQ(host.pickcell[1], c.take.b);
  if (c.outcome == Outcome::GoesOn) {
    EXPECT_EQ(host.table(), expected) << "the board is given back after the check";
  }
  // The dead-end detection ran exactly when cards are left: it keeps their codes in boardsave.
  for (int i = 0; i < cards::kArraySize; ++i) {
    EXPECT_EQ(host.boardsave[i], i < left ? expected[i] : 55) << "boardsave cell " << i;
  }
}

Codes withJokerAt(Codes codes, int cell) {
  codes[cell] = 52;
  return codes;
}

Codes fullPackWithJokerAt(int cell) {
  Codes codes = packInOrder(52);
  codes.insert(codes.begin() + cell, 52);
  codes.push_back(53);
  return codes;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CloseUp,
    ::testing::Values(
        Case{"pair at 0 and 1 of a full table", packInOrder(), {false, 0, 1}, Outcome::GoesOn},
        Case{"pair at 1 and 0 of a full table", packInOrder(), {false, 1, 0}, Outcome::GoesOn},
        // Without the jokers the pack in order has no equal ranks side by side.
        Case{"the jokers at 52 and 53 of a full table", packInOrder(), {false, 52, 53}, Outcome::Lost},
        Case{"pair at 10 and 30 of 40 cards", withJokerAt(packInOrder(40), 39), {false, 10, 30}, Outcome::GoesOn},
        Case{"pair at 30 and 10 of 40 cards, no joker", packInOrder(40), {false, 30, 10}, Outcome::Lost},
        Case{"joker at 52 brings the card from 0", packInOrder(), {true, 52, 0}, Outcome::GoesOn},
        Case{"joker at 30 brings the card from 0", fullPackWithJokerAt(30), {true, 30, 0}, Outcome::GoesOn},
        Case{"joker at 6 brings the card from 2", fullPackWithJokerAt(6), {true, 6, 2}, Outcome::GoesOn},
        Case{"joker at 2 brings the card from 6", fullPackWithJokerAt(2), {true, 2, 6}, Outcome::GoesOn},
        Case{"joker at 0 brings the card from 51", fullPackWithJokerAt(0), {true, 0, 51}, Outcome::GoesOn},
        Case{"the last two cards", Codes{12, 25}, {false, 1, 0}, Outcome::Won},
        Case{"the last two cards are the jokers", Codes{53, 52}, {false, 0, 1}, Outcome::Won},
        Case{"a joker moves the last card", Codes{52, 7}, {true, 0, 1}, Outcome::Lost},
        Case{"the last card moves onto a joker", Codes{7, 53}, {true, 1, 0}, Outcome::Lost},
        Case{"three cards, a pair leaves a lone joker", Codes{4, 17, 52}, {false, 0, 1}, Outcome::Lost},
        Case{"three cards, a pair leaves one card", Codes{9, 4, 17}, {false, 1, 2}, Outcome::Lost},
        Case{"four cards, a pair leaves two jokers", Codes{53, 4, 17, 52}, {false, 1, 2}, Outcome::GoesOn}),
    [](const ::testing::TestParamInfo<Case>& info) { return testName(info.param.what); });

// Any take anywhere on a table of any size closes up to the cards in order.
TEST(Rules, CloseUpPacksTheCardsInOrderForAnyGaps) {
  std::mt19937 engine(7);
  for (int round = 0; round < 2000; ++round) {
    Codes codes = packInOrder();
    std::shuffle(codes.begin(), codes.end(), engine);
    const int count = std::uniform_int_distribution<int>(2, 54)(engine);
    codes.resize(count);
    std::uniform_int_distribution<int> cell(0, count - 1);
    Handover take{round % 2 == 1, cell(engine), cell(engine)};
    while (take.b == take.a) take.b = cell(engine);
    RulesHost host;
    takeAndCloseUp(host, codes, take);
    const Codes expected = closedUp(codes, take);
    ASSERT_EQ(host.redraws.size(), 2u);
    for (int i = 0; i < cards::kArraySize; ++i) {
      ASSERT_EQ(host.redraws[1].board[i], i < static_cast<int>(expected.size()) ? expected[i] : 55)
          << "round " << round << ", cell " << i;
    }
    EXPECT_EQ(host.cardsleft, static_cast<std::int16_t>(expected.size()));
  }
}

}  // namespace
