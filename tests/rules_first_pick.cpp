// Tests of the first pick (ikkaime): the guard, the recorded pick and the order of its effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/rules_host.h"

namespace {

using Log = std::vector<std::string>;

// A new game with the pack in code order on the table.
RulesHost packInOrder() {
  // Cell k holds code k, so cell 3 holds 3 and cell 20 holds 20, which is rank 7.
  std::vector<std::int16_t> codes;
  for (int code = 0; code < 54; ++code) codes.push_back(static_cast<std::int16_t>(code));
  RulesHost host;
  host.lay(codes);
  return host;
}

TEST(Rules, FirstPickOfNothingOnlyRefreshes) {
  struct Case {
    const char* what;
    int cardsOnTable;
    std::int16_t hovercell;
  };
  // hovercell 55 lies off the table. Cells 10 and 53 are empty once only 10 cards are laid.
  for (const Case c : {Case{"pointer off the table", 54, 55}, Case{"pointer off, table thinned", 10, 55},
                       Case{"empty cell", 10, 10}, Case{"highest empty cell", 10, 53}}) {
    std::vector<std::int16_t> codes;
    for (int i = 0; i < c.cardsOnTable; ++i) codes.push_back(static_cast<std::int16_t>(i));
    RulesHost host;
    host.lay(codes);
    // pickvalue[1] and loopindex get sentinel values that a pick of nothing must leave as they
    // are.
    host.pickvalue[1] = 4;
    host.loopindex = 54;
    host.hovercell = c.hovercell;
    host.ikkaime();
    EXPECT_EQ(host.loopindex, 54) << c.what;
    EXPECT_EQ(host.log, Log{"refresh"}) << c.what;
    EXPECT_EQ(host.pickstate, 0) << c.what;
    EXPECT_EQ(host.pickvalue[0], 55) << c.what;
    EXPECT_EQ(host.pickvalue[1], 4) << c.what;
    EXPECT_EQ(host.pickvalue[2], 55) << c.what;
    EXPECT_EQ(host.pickcell[0], 55) << c.what;
    EXPECT_EQ(host.hovercell, c.hovercell) << c.what;
    EXPECT_EQ(host.table(), codes) << c.what;
  }
}

TEST(Rules, FirstPickRecordsTheCardAndHighlightsItBeforeTheSound) {
  struct Case {
    std::int16_t address, code, rank;
  };
  // The cases place code 51 (rank 12), both jokers (rank 52) at cells 0 and 53, 13 (rank 0) and 30
  // (rank 4).
  for (const Case c : {Case{12, 51, 12}, Case{0, 53, 52}, Case{53, 52, 52}, Case{4, 13, 0}, Case{50, 30, 4}}) {
    auto codes = quietTable();
    codes[c.address] = c.code;
    RulesHost host;
    host.lay(codes);
    host.loopindex = 54;
    host.firstPick(c.address);
    EXPECT_EQ(host.loopindex, 54) << "a pick runs no loop";
    // The order is fixed: the highlight comes before the sound, and the sound before the refresh.
    const Log expected = {"highlight " + std::to_string(c.address), "sound sentaku.wav 0", "refresh"};
    EXPECT_EQ(host.log, expected) << c.address;
    EXPECT_EQ(host.pickstate, 1);
    EXPECT_EQ(host.pickvalue[0], c.rank);
    // pickvalue[2] keeps the raw code while pickvalue[0] holds its rank.
    EXPECT_EQ(host.pickvalue[2], c.code);
    EXPECT_EQ(host.pickvalue[1], 55) << "the first pick of a new game leaves the second entry at 55";
    EXPECT_EQ(host.pickcell[0], c.address);
    EXPECT_EQ(host.pickcell[1], 55);
    EXPECT_EQ(host.pickcell[2], 55);
    EXPECT_EQ(host.table(), codes) << "a pick changes no card";
  }
}

TEST(Rules, FirstPickKeepsTheRankOfAnEarlierSecondPick) {
  RulesHost host = packInOrder();
  host.firstPick(3);      // four of clubs
  host.secondPick(20);    // eight of diamonds: refused, recorded as rank 7
  ASSERT_EQ(host.pickvalue[1], 7);
  // pickstate is set back to 0 by hand, so that the next click counts as a first pick again.
  host.pickstate = 0;     // a right click cancels the pick
  host.clearLog();
  host.firstPick(40);     // two of spades
  EXPECT_EQ(host.pickvalue[0], 1);
  // The refused second pick's rank and cell (7 and 20) survive the new first pick.
  EXPECT_EQ(host.pickvalue[1], 7);
  EXPECT_EQ(host.pickvalue[2], 40);
  EXPECT_EQ(host.pickcell[0], 40);
  EXPECT_EQ(host.pickcell[1], 20);
  EXPECT_EQ(host.log, (Log{"highlight 40", "sound sentaku.wav 0", "refresh"}));
}

}  // namespace
