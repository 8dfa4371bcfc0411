// Tests of the table's zigzag addresses and of the neighbour relation in all the forms the rules use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "rules/column_tests.h"
#include "tests/support/rules_host.h"

namespace {

std::vector<int> neighbourList(int a) {
  std::vector<int> list;
  for (int b = 0; b < cards::kCells; ++b) {
    if (Game::neighbours(a, b)) list.push_back(b);
  }
  return list;
}

TEST(Rules, ColumnsAndRowsFollowTheZigzag) {
  const auto places = zigzagPlaces();
  std::set<std::pair<int, int>> seen;
  for (int a = 0; a < cards::kCells; ++a) {
    EXPECT_EQ(Game::columnOf(a), places[a].column) << a;
    EXPECT_EQ(Game::rowOf(a), places[a].row) << a;
    EXPECT_GE(Game::rowOf(a), 0);
    EXPECT_LE(Game::rowOf(a), 4);
    EXPECT_TRUE(seen.insert({Game::columnOf(a), Game::rowOf(a)}).second) << "two cells at the place of " << a;
    if (Game::columnOf(a) == 10) {
      EXPECT_NE(Game::rowOf(a), 4) << a;
    }
  }
  EXPECT_EQ(seen.size(), 54u);
  EXPECT_EQ(seen.count({10, 4}), 0u);
}

// The turns of the zigzag and the short last column, by column and row.
TEST(Rules, ColumnAndRowAtTheTurnsOfTheZigzag) {
  struct Place {
    int address, column, row;
  };
  for (const Place p : {Place{0, 0, 0}, Place{4, 0, 4}, Place{5, 1, 4}, Place{9, 1, 0}, Place{10, 2, 0},
                        Place{12, 2, 2}, Place{45, 9, 4}, Place{49, 9, 0}, Place{50, 10, 0}, Place{53, 10, 3}}) {
    EXPECT_EQ(Game::columnOf(p.address), p.column) << p.address;
    EXPECT_EQ(Game::rowOf(p.address), p.row) << p.address;
  }
}

TEST(Rules, NeighbourRelationIsSymmetricIrreflexiveAndHas171Pairs) {
  int pairs = 0;
  for (int a = 0; a < cards::kCells; ++a) {
    EXPECT_FALSE(Game::neighbours(a, a)) << a;
    for (int b = 0; b < cards::kCells; ++b) {
      EXPECT_EQ(Game::neighbours(a, b), Game::neighbours(b, a)) << a << "/" << b;
      EXPECT_EQ(Game::neighbours(a, b), touching(a, b)) << a << "/" << b;
      if (a < b && Game::neighbours(a, b)) ++pairs;
    }
  }
  EXPECT_EQ(pairs, 171);
}

TEST(Rules, ConsecutiveAddressesAreAlwaysNeighbours) {
  for (int a = 0; a < 53; ++a) EXPECT_TRUE(Game::neighbours(a, a + 1)) << a;
  // The turns of the zigzag: side by side in the same row.
  for (int a : {4, 9, 49}) {
    EXPECT_EQ(Game::rowOf(a), Game::rowOf(a + 1)) << a;
    EXPECT_EQ(Game::columnOf(a) + 1, Game::columnOf(a + 1)) << a;
  }
}

TEST(Rules, NeighbourCountsByAddress) {
  const std::set<int> three = {0, 4, 50}, four = {45, 53}, seven = {46};
  const std::set<int> eight = {6,  7,  8,  11, 12, 13, 16, 17, 18, 21, 22, 23, 26, 27,
                               28, 31, 32, 33, 36, 37, 38, 41, 42, 43, 47, 48};
  for (int a = 0; a < cards::kCells; ++a) {
    const int expected = three.count(a) ? 3 : four.count(a) ? 4 : seven.count(a) ? 7 : eight.count(a) ? 8 : 5;
    EXPECT_EQ(static_cast<int>(neighbourList(a).size()), expected) << a;
  }
}

TEST(Rules, NeighbourSetsOfTheFirstColumnsAndTheShortColumn) {
  const std::map<int, std::vector<int>> sets = {
      {0, {1, 8, 9}},
      {1, {0, 2, 7, 8, 9}},
      {2, {1, 3, 6, 7, 8}},
      {3, {2, 4, 5, 6, 7}},
      {4, {3, 5, 6}},
      {5, {3, 4, 6, 13, 14}},
      {6, {2, 3, 4, 5, 7, 12, 13, 14}},
      {7, {1, 2, 3, 6, 8, 11, 12, 13}},
      {8, {0, 1, 2, 7, 9, 10, 11, 12}},
      {9, {0, 1, 8, 10, 11}},
      {45, {43, 44, 46, 53}},
      {46, {42, 43, 44, 45, 47, 52, 53}},
      {47, {41, 42, 43, 46, 48, 51, 52, 53}},
      {48, {40, 41, 42, 47, 49, 50, 51, 52}},
      {49, {40, 41, 48, 50, 51}},
      {50, {48, 49, 51}},
      {51, {47, 48, 49, 50, 52}},
      {52, {46, 47, 48, 51, 53}},
      {53, {45, 46, 47, 52}},
  };
  for (const auto& [a, expected] : sets) EXPECT_EQ(neighbourList(a), expected) << a;
}

TEST(Rules, NamedPairsOfAddresses) {
  struct Pair {
    int a, b;
    bool neighbours;
  };
  for (const Pair p : {Pair{4, 5, true}, Pair{9, 10, true}, Pair{49, 50, true}, Pair{0, 5, false},
                       Pair{44, 50, false}, Pair{45, 53, true}, Pair{0, 9, true}, Pair{0, 10, false},
                       Pair{4, 14, false}, Pair{45, 52, false}, Pair{50, 47, false}}) {
    EXPECT_EQ(Game::neighbours(p.a, p.b), p.neighbours) << p.a << "/" << p.b;
  }
}

// The dead-end check's cells for each address: those in the columns either
// side, then the previous and the next address, make exactly its neighbours.
TEST(Rules, DeadEndCheckComparesEachCellWithExactlyItsNeighbours) {
  for (int i = 0; i < cards::kCells; ++i) {
    const auto beside = rules::columnTestCells(i);
    std::set<int> compared;
    for (int k = 0; k < beside.count; ++k) {
      const int cell = beside.cells[k];
      EXPECT_TRUE(compared.insert(cell).second) << i << " names " << cell << " twice";
      if (cell == 54) {
        EXPECT_TRUE(i == 45 || i == 46) << i << " names the cell beyond the table";
        continue;
      }
      ASSERT_GE(cell, 0) << i;
      ASSERT_LE(cell, 53) << i;
      EXPECT_EQ(std::abs(Game::columnOf(cell) - Game::columnOf(i)), 1) << i << " names " << cell;
    }
    compared.erase(54);
    if (i >= 1) compared.insert(i - 1);
    if (i <= 52) compared.insert(i + 1);
    const auto list = neighbourList(i);
    EXPECT_EQ(compared, std::set<int>(list.begin(), list.end())) << i;
  }
}

// A full table with no take on it except, when a and b touch, two kings at a
// and b; b may equal a (one king, no take).
std::vector<std::int16_t> kingsAt(int a, int b) {
  auto codes = quietTable();
  codes[a] = 12;
  codes[b] = 25;
  return codes;
}

// The three forms of the relation (columns and rows, the second pick's test,
// the dead-end detection's tables) agree on every ordered pair of addresses.
TEST(Rules, EveryFormOfTheNeighbourRelationAgrees) {
  int takenBySecondPick = 0;
  for (int a = 0; a < cards::kCells; ++a) {
    for (int b = 0; b < cards::kCells; ++b) {
      const bool expected = touching(a, b);
      EXPECT_EQ(Game::neighbours(a, b), expected) << a << "/" << b;

      RulesHost detection;
      detection.lay(kingsAt(a, b));
      detection.tezumari();
      EXPECT_EQ(detection.count("nokuria") == 0, expected)
          << "dead-end detection, kings at " << a << " and " << b << ": " << detection.logText();

      RulesHost play;
      play.lay(kingsAt(a, b));
      play.firstPick(a);
      play.secondPick(b);
      const bool taken = play.count("sound toru.wav 0") == 1;
      EXPECT_EQ(taken, expected) << "second pick, kings at " << a << " then " << b;
      takenBySecondPick += taken ? 1 : 0;
    }
  }
  EXPECT_EQ(takenBySecondPick, 342);
}

}  // namespace
