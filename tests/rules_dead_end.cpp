// Tests of the dead-end detection (tezumari) against a search over every pair of picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <array>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "tests/support/rules_host.h"

namespace {

using Codes = std::vector<std::int16_t>;
using Log = std::vector<std::string>;

// This is exactly what the detection must log on a dead end, in this order: the music, then the
// message, then nokuria.
const Log kDeadEndLog = {"music dameda.mid", "message もう取れません", "nokuria"};

// Whether some first and second pick would take on this table: every pair of
// clicks is played on a fresh copy of the table.
bool takePossibleByPlay(const Codes& table) {
  // All n × n ordered pairs are tried, including a == b. Each pair gets a fresh host because a
  // take changes the table.
  const int n = static_cast<int>(table.size());
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      RulesHost host;
      host.lay(table);
      host.firstPick(a);
      host.secondPick(b);
      // A take is recognised by the take sound appearing exactly once.
      if (host.count("sound toru.wav 0") == 1) return true;
    }
  }
  return false;
}

// Unlike expectedRank, every code from 52 up folds to 52. The tables here only hold codes 0 to 53.
int rankOf(int code) { return code >= 52 ? 52 : code % 13; }

// The take rule and the joker rule written out for the test.
bool takes(const Codes& table, int a, int b) {
  if (a == b) return false;
  const bool jokerA = table[a] >= 52, jokerB = table[b] >= 52;
  // A joker takes with any non-joker wherever the two lie. Two jokers fall through to the rank
  // test with rank 52, so they take only when touching.
  if (jokerA != jokerB) return true;
  // Equal ranks take only on touching cells. For example, codes 12 and 51 (both rank 12) take at 4
  // and 5 but not at 0 and 10.
  return rankOf(table[a]) == rankOf(table[b]) && touching(a, b);
}

// Runs the detection on the table and checks what it leaves behind; returns
// whether it found a dead end.
bool detectAndCheck(const Codes& table, const std::string& what) {
  RulesHost host;
  host.lay(table);
  // After lay, cardsleft is the number of laid cards. The detection must leave it unchanged.
  const std::int16_t n = host.cardsleft;
  std::array<std::int16_t, cards::kArraySize> before{};
  // The board is copied beforehand so that a verdict of "goes on" can be checked against the
  // untouched board.
  std::copy(host.board, host.board + cards::kArraySize, before.begin());
  host.tezumari();
  const bool deadEnd = host.count("nokuria") == 1;

  EXPECT_EQ(host.movecount, 0) << what;
  EXPECT_EQ(host.loopindex, n) << what << ": every loop runs up to the last card";
  EXPECT_EQ(host.cardsleft, n) << what;
  for (int i = 0; i < cards::kArraySize; ++i) {
    // In both outcomes, boardsave keeps the laid codes up to n and holds 55 beyond.
    EXPECT_EQ(host.boardsave[i], i < n ? table[i] : 55) << what << ", boardsave cell " << i;
  }
  if (deadEnd) {
    EXPECT_EQ(host.log, kDeadEndLog) << what;
    for (int i = 0; i < cards::kArraySize; ++i) {
      // A dead end leaves the board holding ranks rather than codes, for example 51 as 12 and
      // either joker as 52.
      EXPECT_EQ(host.board[i], i < n ? rankOf(table[i]) : 55) << what << ", cell " << i << " after a dead end";
    }
  } else {
    EXPECT_TRUE(host.log.empty()) << what << ": " << host.logText();
    for (int i = 0; i < cards::kArraySize; ++i) {
      EXPECT_EQ(host.board[i], before[i]) << what << ", cell " << i << " is not given back";
    }
  }
  return deadEnd;
}

// The function cuts the table that has no take on it to count cells and then overwrites the given
// cells. For example, {{4, 12}, {5, 51}} puts two kings on touching cells 4 and 5.
Codes quietWith(int count, std::initializer_list<std::pair<int, std::int16_t>> placed) {
  Codes codes = quietTable();
  codes.resize(count);
  for (const auto& [cell, code] : placed) codes[cell] = code;
  return codes;
}

struct Case {
  const char* what;
  Codes table;
  bool deadEnd;
};

// Cases print as their description, and name their test after it.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

std::string testName(const std::string& what) {
  std::string name;
  for (char ch : what) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

class DeadEnd : public ::testing::TestWithParam<Case> {};

TEST_P(DeadEnd, AgreesWithEveryPairOfPicks) {
  const Case& c = GetParam();
  // The case is first checked against real play, so a wrong expectation is reported as such
  // instead of as a detection failure.
  EXPECT_EQ(takePossibleByPlay(c.table), !c.deadEnd) << "the case itself is wrong: " << c.what;
  EXPECT_EQ(detectAndCheck(c.table, c.what), c.deadEnd) << c.what;
}

// Several cases sit on the edges of the relation: 0 and 9 touch but 0 and 10 do not; 45 and 53
// touch but 45 and 52 do not.
INSTANTIATE_TEST_SUITE_P(
    Rules, DeadEnd,
    ::testing::Values(
        Case{"a lone joker", {52}, true},
        Case{"the other lone joker", {53}, true},
        Case{"one card", {12}, true},
        Case{"the two jokers at 0 and 1", {53, 52}, false},
        Case{"a joker and a card", {40, 52}, false},
        Case{"a joker among cards without matches", quietWith(30, {{17, 53}}), false},
        Case{"a joker last among 53 cards", quietWith(53, {{52, 52}}), false},
        Case{"a joker at 0 and a card", {52, 40}, false},
        Case{"the other joker at 0 and a card", {53, 7}, false},
        Case{"a joker at 0 and two cards without a match", {52, 5, 19}, false},
        Case{"a joker at 0 among cards without matches", quietWith(30, {{0, 52}}), false},
        Case{"the other joker at 0 of a full table without matches", quietWith(54, {{0, 53}}), false},
        Case{"a joker at 0, the other far off, no matches", quietWith(40, {{0, 52}, {39, 53}}), false},
        Case{"no matches among 53 cards", quietWith(53, {}), true},
        Case{"equal ranks at 4 and 5", quietWith(20, {{4, 12}, {5, 51}}), false},
        Case{"equal ranks at 0 and 9", quietWith(20, {{0, 12}, {9, 51}}), false},
        Case{"equal ranks at 49 and 50", quietWith(51, {{49, 12}, {50, 51}}), false},
        Case{"equal ranks at 45 and 53 of a full table", quietWith(54, {{45, 12}, {53, 51}}), false},
        Case{"equal ranks at 45 and 52", quietWith(53, {{45, 12}, {52, 51}}), true},
        Case{"equal ranks at 0 and 10", quietWith(11, {{0, 12}, {10, 51}}), true},
        Case{"equal ranks at 4 and 14", quietWith(15, {{4, 12}, {14, 51}}), true},
        Case{"equal ranks at 0 and 2", {12, 0, 25}, true},
        Case{"ace, two, ace, two down column 0", {0, 1, 13, 14}, true},
        Case{"a king below a king", {3, 12, 25}, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return testName(info.param.what); });

TEST(Rules, DeadEndAgreesWithEveryPairOfPicksOnRandomTables) {
  std::mt19937 engine(11);
  int deadEnds = 0, goesOn = 0;
  for (int round = 0; round < 400; ++round) {
    // Half the tables are small and joker-free, where dead ends are common.
    const bool small = round % 2 == 0;
    Codes pack;
    for (int code = 0; code < (small ? 52 : 54); ++code) pack.push_back(static_cast<std::int16_t>(code));
    std::shuffle(pack.begin(), pack.end(), engine);
    // Table sizes run from 1 to 12 for small tables and from 1 to 53 for the others.
    pack.resize(std::uniform_int_distribution<int>(1, small ? 12 : 53)(engine));
    const std::string what = "random table " + std::to_string(round);
    const bool expectedDeadEnd = !takePossibleByPlay(pack);
    const bool deadEnd = detectAndCheck(pack, what);
    EXPECT_EQ(deadEnd, expectedDeadEnd) << what;
    (deadEnd ? deadEnds : goesOn) += 1;
  }
  // Of the 400 rounds, each outcome must come up at least 50 times, so that both verdicts are
  // really exercised.
  EXPECT_GE(deadEnds, 50);
  EXPECT_GE(goesOn, 50);
}

TEST(Rules, DeadEndCountStartsAfreshAtEveryCall) {
  RulesHost host;
  // The joker makes a take possible, so nothing is logged. Then {5, 6} (ranks 5 and 6) is a dead
  // end, and movecount must be back at 0.
  host.lay({52, 5, 18});
  host.tezumari();
  EXPECT_TRUE(host.log.empty());
  host.lay({5, 6});
  host.tezumari();
  EXPECT_EQ(host.log, kDeadEndLog);
  EXPECT_EQ(host.movecount, 0);
}

// Random games played through the picks: after every take the detection's
// verdict matches the rules applied to every pair of cells of the closed-up table.
TEST(Rules, DeadEndAgreesWithTheRulesThroughoutRandomGames) {
  std::mt19937 engine(5);
  int games = 0, lost = 0, won = 0, takesChecked = 0;
  for (; games < 60; ++games) {
    Codes deal;
    for (int code = 0; code < 54; ++code) deal.push_back(static_cast<std::int16_t>(code));
    std::shuffle(deal.begin(), deal.end(), engine);
    RulesHost host;
    host.dealInOrder(deal);
    ASSERT_EQ(host.table(), deal);
    for (;;) {
      const Codes table = host.table();
      std::vector<std::pair<int, int>> moves;
      for (int a = 0; a < static_cast<int>(table.size()); ++a) {
        for (int b = 0; b < static_cast<int>(table.size()); ++b) {
          // Every ordered pair the rules allow is collected, and one of them is played at random.
          if (takes(table, a, b)) moves.emplace_back(a, b);
        }
      }
      ASSERT_FALSE(moves.empty()) << "game " << games << ": the game went on without a take";
      const auto [a, b] = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(engine)];
      // The log is cleared before each pick, so after secondPick it holds this take's effects
      // alone. log.back() and the nokuria count then refer only to this take.
      host.clearLog();
      host.firstPick(a);
      host.clearLog();
      host.secondPick(b);
      ASSERT_EQ(host.redraws.size(), 2u) << "game " << games << ": " << a << " then " << b << " was not taken";
      ++takesChecked;
      // The second redraw holds the closed-up board. Its first cardsleft cells are the table the
      // verdict is checked against.
      const auto& closed = host.redraws[1].board;
      const int left = host.cardsleft;
      Codes after(closed.begin(), closed.begin() + left);
      bool anyTake = false;
      for (int x = 0; x < left && !anyTake; ++x) {
        for (int y = 0; y < left && !anyTake; ++y) anyTake = takes(after, x, y);
      }
      // With no cards left the game is won, and kuria must be the last entry logged.
      if (left == 0) {
        EXPECT_EQ(host.log.back(), "kuria");
        ++won;
        break;
      }
      if (!anyTake) {
        EXPECT_EQ(host.count("nokuria"), 1) << "game " << games << ": " << host.logText();
        ++lost;
        break;
      }
      ASSERT_EQ(host.count("nokuria"), 0) << "game " << games << " ended with a take left";
      // When the game goes on, the live table must equal the closed-up one, so the next round
      // starts from it.
      ASSERT_EQ(host.table(), after);
    }
  }
  EXPECT_EQ(won + lost, games);
  EXPECT_GE(lost, 1);
  // Each game must average more than five takes.
  EXPECT_GT(takesChecked, games * 5);
}

}  // namespace
