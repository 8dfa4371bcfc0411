// Tests of the conversion from card codes to rank values: henkan on the picks, henkanni on one board cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "tests/support/rules_host.h"

namespace {

// The rank value of a card code, from its meaning: an ordinary card's rank
// whatever its suit, 52 for both jokers, anything else as it is.
std::int16_t expectedRank(int value) {
  // Codes 0 to 51 are four runs of 13, so value % 13 gives the rank whatever the suit: 38 gives 12
  // and 39 gives 0.
  if (value >= 0 && value <= 51) return static_cast<std::int16_t>(value % 13);
  // Both jokers fold to 52. That lies outside 0 to 51, so mapping it again keeps 52, which the
  // idempotence test relies on.
  if (value == 52 || value == 53) return 52;
  // Codes past the jokers and negative codes pass unchanged, for example 55, 100 or -1.
  return static_cast<std::int16_t>(value);
}

// in0 and in1 go into pickvalue[0] and pickvalue[1]; out0 and out1 are what those entries must
// hold after henkan.
struct PickCase {
  std::int16_t in0, in1;
  std::int16_t out0, out1;
};

// gtest prints a failing case as its two input codes instead of raw bytes.
void PrintTo(const PickCase& c, std::ostream* os) { *os << "(" << c.in0 << ", " << c.in1 << ")"; }

class HenkanTable : public ::testing::TestWithParam<PickCase> {};

TEST_P(HenkanTable, ConvertsBothEntriesAndLeavesTheThirdAlone) {
  const PickCase c = GetParam();
  RulesHost host;
  host.pickvalue[0] = c.in0;
  host.pickvalue[1] = c.in1;
  // 777 is a sentinel: if henkan converted the third entry, 777 would become 777 % 13 or be
  // otherwise changed.
  host.pickvalue[2] = 777;
  host.henkan();
  EXPECT_EQ(host.pickvalue[0], c.out0);
  EXPECT_EQ(host.pickvalue[1], c.out1);
  EXPECT_EQ(host.pickvalue[2], 777);
  EXPECT_TRUE(host.log.empty());
}

// The cases sit on each suit's boundaries (12/13, 25/26, 38/39), the jokers, and codes beyond
// them. For example, {25, 26} gives {12, 0} and {51, 52} gives {12, 52}.
INSTANTIATE_TEST_SUITE_P(Rules, HenkanTable,
                         ::testing::Values(PickCase{13, 25, 0, 12}, PickCase{26, 38, 0, 12},
                                           PickCase{39, 51, 0, 12}, PickCase{52, 53, 52, 52},
                                           PickCase{54, 55, 54, 55}, PickCase{0, 12, 0, 12},
                                           PickCase{12, 13, 12, 0}, PickCase{25, 26, 12, 0},
                                           PickCase{38, 39, 12, 0}, PickCase{51, 52, 12, 52},
                                           PickCase{-1, 56, -1, 56}, PickCase{100, 53, 100, 52}));

TEST(Rules, HenkanMatchesTheRankOfEveryValueAndIsIdempotent) {
  for (int value = -3; value <= 60; ++value) {
    for (int other : {0, 20, 53, 55}) {
      RulesHost host;
      host.pickvalue[0] = static_cast<std::int16_t>(value);
      host.pickvalue[1] = static_cast<std::int16_t>(other);
      // Entry 2 gets the same value as entry 0, so an unconverted entry 2 shows that henkan skips
      // it even when it holds a convertible code.
      host.pickvalue[2] = static_cast<std::int16_t>(value);
      host.henkan();
      EXPECT_EQ(host.pickvalue[0], expectedRank(value)) << value;
      EXPECT_EQ(host.pickvalue[1], expectedRank(other)) << other;
      const std::int16_t once0 = host.pickvalue[0], once1 = host.pickvalue[1];
      // A second call must change nothing, because ranks 0 to 12 and 52 map to themselves.
      host.henkan();
      EXPECT_EQ(host.pickvalue[0], once0) << value;
      EXPECT_EQ(host.pickvalue[1], once1) << other;
      EXPECT_EQ(host.pickvalue[2], value) << "entry 2 is never converted";
    }
  }
}

TEST(Rules, HenkanniConvertsOnlyTheCellThatLoopindexNames) {
  for (int cell = 0; cell <= 55; ++cell) {
    for (int value : {0, 7, 13, 20, 33, 46, 51, 52, 53, 54, 55}) {
      RulesHost host;
      // Each other cell holds a convertible code: cell 20 holds 20, which would read 7 if it were
      // touched by mistake.
      for (int i = 0; i < cards::kArraySize; ++i) host.board[i] = static_cast<std::int16_t>(i % 54);
      host.board[cell] = static_cast<std::int16_t>(value);
      host.loopindex = static_cast<std::int16_t>(cell);
      host.henkanni();
      EXPECT_EQ(host.loopindex, cell);
      for (int i = 0; i < cards::kArraySize; ++i) {
        const int before = i == cell ? value : i % 54;
        EXPECT_EQ(host.board[i], i == cell ? expectedRank(value) : before)
            << "cell " << i << " with loopindex " << cell << " holding " << value;
      }
    }
  }
}

TEST(Rules, HenkanniOnCellSevenAsTheRulesDescribe) {
  struct Case {
    std::int16_t before, after;
  };
  // 46 becomes 7 (46 % 13), joker 53 becomes 52, and 55 stays 55.
  for (const Case c : {Case{46, 7}, Case{53, 52}, Case{55, 55}}) {
    RulesHost host;
    host.syokika();
    // The neighbours hold convertible codes (19 and 46), so a conversion that spilled beside cell
    // 7 would show.
    host.board[6] = 19;
    host.board[7] = c.before;
    host.board[8] = 46;
    host.loopindex = 7;
    host.henkanni();
    EXPECT_EQ(host.board[7], c.after);
    EXPECT_EQ(host.board[6], 19);
    EXPECT_EQ(host.board[8], 46);
    EXPECT_EQ(host.loopindex, 7);
  }
}

}  // namespace
