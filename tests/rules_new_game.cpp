// Tests of setting up a new game (syokika) and of the random deal (itikettei).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/random.h"
#include "tests/support/rules_host.h"

namespace {

// Every field that a new game sets, filled with values it must overwrite.
void dirty(RulesHost& host) {
  host.loopindex = -7;
  host.sheetx = 126;
  host.sheety = 344;
  host.passcount = 42;
  host.elapsed = 321;
  host.gamestate = 1;
  host.savedstate = 2;
  host.pickstate = 1;
  host.hovercell = 12;
  for (int i = 0; i < 3; ++i) {
    host.pickvalue[i] = static_cast<std::int16_t>(i + 1);
    host.pickcell[i] = static_cast<std::int16_t>(i + 4);
  }
  for (int i = 0; i < cards::kArraySize; ++i) {
    host.board[i] = static_cast<std::int16_t>(i % 54);
    host.dealtflag[i] = 1;
    host.boardsave[i] = 54;
  }
  host.movecount = 9;
  host.cardsleft = 3;
}

TEST(Rules, NewGameSetsEveryGameFieldAndNothingElse) {
  RulesHost host;
  dirty(host);
  host.wins = 5;
  host.losses = 6;
  host.beststreak = 3;
  host.streak = 2;
  host.besttime = 88;
  host.syokika();

  EXPECT_EQ(host.loopindex, 56);
  EXPECT_EQ(host.sheetx, 0);
  EXPECT_EQ(host.sheety, 0);
  EXPECT_EQ(host.passcount, 0);
  EXPECT_EQ(host.elapsed, 0);
  EXPECT_EQ(host.gamestate, 0);
  EXPECT_EQ(host.savedstate, 0);
  EXPECT_EQ(host.pickstate, 0);
  EXPECT_EQ(host.hovercell, 55);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(host.pickvalue[i], 55) << i;
    EXPECT_EQ(host.pickcell[i], 55) << i;
  }
  for (int i = 0; i < cards::kArraySize; ++i) {
    EXPECT_EQ(host.board[i], 55) << i;
    EXPECT_EQ(host.dealtflag[i], 0) << i;
    EXPECT_EQ(host.boardsave[i], 55) << i;
  }
  EXPECT_EQ(host.movecount, 0);
  EXPECT_EQ(host.cardsleft, 54);
  // The record counters belong to the records and stay as they were.
  EXPECT_EQ(host.wins, 5);
  EXPECT_EQ(host.losses, 6);
  EXPECT_EQ(host.beststreak, 3);
  EXPECT_EQ(host.streak, 2);
  EXPECT_EQ(host.besttime, 88);
  EXPECT_TRUE(host.log.empty());
  EXPECT_TRUE(host.randomTrace.empty());
}

void expectDealtTable(const RulesHost& host) {
  std::vector<std::int16_t> codes(host.board, host.board + 54);
  std::sort(codes.begin(), codes.end());
  for (int code = 0; code < 54; ++code) EXPECT_EQ(codes[code], code) << "the deal is not a whole pack";
  EXPECT_EQ(host.board[54], 55);
  EXPECT_EQ(host.board[55], 55);
  for (int i = 0; i < cards::kArraySize; ++i) EXPECT_EQ(host.dealtflag[i], i < 54 ? 1 : 0) << i;
  EXPECT_EQ(host.loopindex, 54);
  EXPECT_EQ(host.cardsleft, 54);
}

// Every draw is preceded by its own re-seeding.
void expectReseededBeforeEveryDraw(const RulesHost& host, std::size_t draws) {
  std::string expected;
  for (std::size_t i = 0; i < draws; ++i) expected += "rd";
  EXPECT_EQ(host.randomTrace, expected);
}

TEST(Rules, DealPutsTheDrawnCodesInOrderAndRedrawsCodesAlreadyDealt) {
  // Fractions for the codes 5, 5, 5, 0, 0, 1, 2, 3, 4, 6, 7, ..., 53: cell 0
  // takes 5, cell 1 draws 5 twice more before it takes 0, cell 2 draws 0 once
  // more before it takes 1, and so on in order.
  std::vector<int> drawn = {5, 5, 5, 0, 0, 1, 2, 3, 4};
  for (int code = 6; code < 54; ++code) drawn.push_back(code);
  std::size_t next = 0;
  RulesHost host;
  host.fractionSource = [&] { return (drawn.at(next++) + 0.25) / 54.0; };
  host.syokika();
  host.itikettei();

  EXPECT_EQ(next, drawn.size());
  expectReseededBeforeEveryDraw(host, drawn.size());
  std::vector<std::int16_t> expected = {5, 0, 1, 2, 3, 4};
  for (int code = 6; code < 54; ++code) expected.push_back(static_cast<std::int16_t>(code));
  EXPECT_EQ(host.table(), expected);
  expectDealtTable(host);
  EXPECT_TRUE(host.log.empty()) << "the deal shows nothing: " << host.logText();
}

// The whole part of 54 times the fraction, at both ends of [0, 1).
TEST(Rules, DealTakesTheWholePartOfTheFractionTimes54) {
  struct Case {
    double first;
    std::int16_t code;
  };
  const double justBelowOne = std::nextafter(1.0, 0.0);
  for (const Case c : {Case{0.0, 0}, Case{justBelowOne, 53}, Case{53.5 / 54.0, 53}, Case{0.5, 27}}) {
    // The first draw decides cell 0; the rest fill up with the other codes in order.
    std::vector<double> fractions = {c.first};
    for (int code = 0; code < 54; ++code) {
      if (code != c.code) fractions.push_back((code + 0.5) / 54.0);
    }
    std::size_t next = 0;
    RulesHost host;
    host.fractionSource = [&] { return fractions.at(next++); };
    host.syokika();
    host.itikettei();
    EXPECT_EQ(host.board[0], c.code) << "fraction " << c.first;
    EXPECT_EQ(next, fractions.size());
    expectDealtTable(host);
  }
}

TEST(Rules, TwoQuickDealsWithTheRealGeneratorBothCompleteAndDiffer) {
  Random random;
  RulesHost first, second;
  for (RulesHost* host : {&first, &second}) {
    host->reseedSource = [&] { random.randomize(); };
    host->fractionSource = [&] { return random.rnd(); };
  }
  first.syokika();
  first.itikettei();
  second.syokika();
  second.itikettei();
  expectDealtTable(first);
  expectDealtTable(second);
  EXPECT_NE(first.table(), second.table());
  EXPECT_GE(first.randomTrace.size(), 2u * 54u);
  EXPECT_EQ(first.randomTrace.find("dd"), std::string::npos) << "a draw without its re-seeding";
}

// The game's own generator and deal, played many times: each cell must take
// each code equally often. Codes and cells are grouped in sixes of nine (codes
// 0..8, 9..17, ...; cells 0..8, 9..17, ...), and the count of each group of
// codes in each group of cells is compared with its expectation, 1.5 per deal,
// by Pearson's chi-square. Within one deal the 36 counts are hypergeometric, so
// for a fair deal the sum behaves like 0.71 times a chi-square with 25 degrees of
// freedom: mean about 25, and above 90 with a probability below 1e-18 whatever
// the seed. A deal that, after a run of refused draws, takes the lowest code
// still free puts low codes too early into the last cells and scores some 300
// over 2000 deals; so does any rule that favours codes by their number.
TEST(Rules, DealWithTheGamesGeneratorPutsEveryCodeAnywhereAlike) {
  constexpr int kDeals = 2000;
  constexpr int kGroups = 6;  // of nine codes, and of nine cells
  Random random;
  RulesHost host;
  host.reseedSource = [&] { random.randomize(); };
  host.fractionSource = [&] { return random.rnd(); };
  std::array<std::array<int, kGroups>, kGroups> counts{};
  for (int deal = 0; deal < kDeals; ++deal) {
    host.syokika();
    host.itikettei();
    for (int cell = 0; cell < cards::kCells; ++cell) {
      const int code = host.board[cell];
      ASSERT_GE(code, 0);
      ASSERT_LT(code, cards::kCells);
      ++counts[code / 9][cell / 9];
    }
  }
  expectDealtTable(host);
  const double expected = kDeals * 9.0 * 9.0 / cards::kCells;
  double chiSquare = 0;
  std::string table;
  for (int codes = 0; codes < kGroups; ++codes) {
    for (int cells = 0; cells < kGroups; ++cells) {
      const double d = counts[codes][cells] - expected;
      chiSquare += d * d / expected;
      table += std::to_string(counts[codes][cells]) + (cells + 1 < kGroups ? " " : "\n");
    }
  }
  EXPECT_LT(chiSquare, 90.0) << "codes by nine (rows) in cells by nine (columns), " << expected
                             << " expected in each:\n" << table;
}

// Where a code lands must not depend on where the codes next to it in the pack
// landed. The statistic: the number of touching cells (the 171 pairs of the
// neighbour relation) that hold two consecutive codes, c and c + 1, in either
// order. For a fair deal each pair does so with probability 2/54, so a deal has
// 19/3 such pairs on average, with a variance of 5.47 (exact, over all orders of
// the pack). Over 2000 deals the total has mean 12667 and standard deviation 105;
// the limit, 14500 (7.25 a deal), lies 17 standard deviations above, and since a
// deal cannot have more than 53 such pairs (one per pair of consecutive codes),
// Bernstein's inequality puts the chance that a fair deal reaches it below 1e-18
// whatever the seed. A deal that takes the next free code after a refused draw
// puts the next code beside the one just dealt whenever a cell redraws the code
// of the cell before it, and scores about 10.8 a deal, some 21500 in all.
TEST(Rules, DealWithTheGamesGeneratorPutsConsecutiveCodesSideBySideNoMoreThanByChance) {
  constexpr int kDeals = 2000;
  constexpr int kLimit = 14500;
  std::vector<std::pair<int, int>> touching;
  for (int a = 0; a < cards::kCells; ++a) {
    for (int b = a + 1; b < cards::kCells; ++b) {
      if (Game::neighbours(a, b)) touching.emplace_back(a, b);
    }
  }
  ASSERT_EQ(touching.size(), 171u);
  Random random;
  RulesHost host;
  host.reseedSource = [&] { random.randomize(); };
  host.fractionSource = [&] { return random.rnd(); };
  int total = 0;
  for (int deal = 0; deal < kDeals; ++deal) {
    host.syokika();
    host.itikettei();
    for (const auto& [a, b] : touching) {
      if (std::abs(host.board[a] - host.board[b]) == 1) ++total;
    }
  }
  expectDealtTable(host);
  EXPECT_LT(total, kLimit) << "consecutive codes in touching cells over " << kDeals << " deals; "
                           << kDeals * 19 / 3 << " expected";
}

// The deal scales a fraction by 54, so the generator must give far more than 54
// levels, or some codes come up twice as often as others; ours gives 53 bits.
// Over 4096 draws of 53-bit fractions, two that agree in their first 32 bits, or
// one with nothing beyond its first 32 bits, each come up far less than once in
// a hundred runs, and six of either some 1e-19 of the time. A generator with
// 2^32 levels or fewer has nothing beyond them in every draw; one with 64 levels
// also repeats itself thousands of times.
TEST(Rules, GeneratorGivesFinelySpreadFractions) {
  constexpr int kDraws = 4096;
  Random random;
  std::set<double> leadingBits;
  int coarse = 0;
  double lowest = 1.0, highest = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    random.randomize();
    const double r = random.rnd();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    lowest = std::min(lowest, r);
    highest = std::max(highest, r);
    const double scaled = std::ldexp(r, 32);
    leadingBits.insert(std::floor(scaled));
    if (scaled == std::floor(scaled)) ++coarse;
  }
  EXPECT_GE(leadingBits.size(), static_cast<std::size_t>(kDraws - 5)) << "draws that agree in their first 32 bits";
  EXPECT_LE(coarse, 5) << "draws with no bits beyond the first 32";
  // The draws reach both ends of [0, 1): all stay away from one end 1e-28 of the time.
  EXPECT_LT(lowest, 1.0 / 64);
  EXPECT_GT(highest, 1.0 - 1.0 / 64);
}

TEST(Rules, DealAfterAnAbandonedGameStartsFromAFreshBoard) {
  // A game in progress: cards taken, picks recorded, clock running.
  RulesHost host;
  host.syokika();
  host.itikettei();
  host.gamestate = 1;
  host.elapsed = 75;
  host.cardsleft = 20;
  host.pickstate = 1;
  host.wins = 4;
  host.syokika();
  EXPECT_EQ(host.elapsed, 0);
  EXPECT_EQ(host.wins, 4);
  host.itikettei();
  expectDealtTable(host);
}

}  // namespace
