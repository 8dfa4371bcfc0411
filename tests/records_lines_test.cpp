// Tests of the win rate and the four record panel lines.
#include <gtest/gtest.h>

#include <cmath>

#include "records/record_lines.h"
#include "support/records_host.h"

namespace {

struct RateCase {
  std::int16_t wins;
  std::int16_t losses;
  const char* text;
};
// Prints the two counts, so a failing case is identified by its inputs.
void PrintTo(const RateCase& c, std::ostream* out) { *out << c.wins << " wins, " << c.losses << " losses"; }


class RecordsWinRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(RecordsWinRate, Text) {
  const RateCase& c = GetParam();
  // The text is two blanks, 勝率 and the rate to three decimals, truncated rather than rounded. For
  // example, 2 wins and 1 loss give 0.6666…, shown as 0.666, and 1 win and 199 losses give
  // 0.005025, shown as 0.005.
  EXPECT_EQ(winRateText(c.wins, c.losses), c.text) << c.wins << " wins, " << c.losses << " losses";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsWinRate,
    ::testing::Values(RateCase{0, 0, "  勝率0.000"}, RateCase{0, 1, "  勝率0.000"},
                      RateCase{0, 32767, "  勝率0.000"}, RateCase{1, 0, "  勝率1.000"},
                      RateCase{5, 0, "  勝率1.000"}, RateCase{32767, 0, "  勝率1.000"},
                      RateCase{3, 2, "  勝率0.600"}, RateCase{2, 1, "  勝率0.666"},
                      RateCase{1, 29, "  勝率0.033"}, RateCase{1, 1000, "  勝率0.000"},
                      RateCase{1, 199, "  勝率0.005"}, RateCase{5, 95, "  勝率0.050"},
                      RateCase{251, 249, "  勝率0.501"}, RateCase{999, 1, "  勝率0.999"},
                      // Totals above the 16-bit range still divide right.
                      RateCase{20000, 20000, "  勝率0.500"}, RateCase{32767, 32767, "  勝率0.500"},
                      RateCase{32767, 1, "  勝率0.999"}, RateCase{1, 32767, "  勝率0.000"},
                      // Hand-edited negative counters: a zero sum is the first test's
                      // 0.000; beyond the first two tests they count as none.
                      RateCase{5, -5, "  勝率0.000"}, RateCase{-5, 5, "  勝率0.000"},
                      RateCase{1, -1, "  勝率0.000"}, RateCase{5, -4, "  勝率1.000"},
                      RateCase{5, -6, "  勝率1.000"}, RateCase{-5, 0, "  勝率0.000"},
                      RateCase{-3, 5, "  勝率0.000"}, RateCase{5, -3, "  勝率1.000"},
                      RateCase{-1, -1, "  勝率0.000"}, RateCase{-32768, -32768, "  勝率0.000"},
                      RateCase{32767, -32768, "  勝率1.000"}));

// 251 / (251 + 249) is exactly 0.502. The expected 501 from winRateThousandths shows its
// arithmetic lands just below 502 before flooring.
TEST(RecordsWinRate, SinglePrecisionDropsJustBelowTheNextThousandth) {
  // In double the product is 502 on the dot; in float it lies just below.
  EXPECT_EQ(std::floor(251.0 / 500.0 * 1000.0), 502.0);
  EXPECT_EQ(winRateThousandths(251, 249), 501);
}

TEST(RecordsLines, TextsOfTheFourLabels) {
  // The five counters are, in order, wins, losses, best streak, current streak and best clear time
  // in seconds, as the four lines produced from them show.
  const std::array<std::string, 4> lines = composeRecordLines({3, 2, 4, 0, 250});
  EXPECT_EQ(lines[0], "3勝2敗  勝率0.600");
  EXPECT_EQ(lines[1], "最高4連勝");
  EXPECT_EQ(lines[2], "只今0連勝中");
  EXPECT_EQ(lines[3], "最速クリア250秒");
}

TEST(RecordsLines, NegativeCountersKeepTheirSign) {
  // Each line prints its value with its sign; only the rate is clamped, to 0.000 here because the
  // wins are negative.
  const std::array<std::string, 4> lines = composeRecordLines({-3, 5, -1, -2, -7});
  EXPECT_EQ(lines[0], "-3勝5敗  勝率0.000");
  EXPECT_EQ(lines[1], "最高-1連勝");
  EXPECT_EQ(lines[2], "只今-2連勝中");
  EXPECT_EQ(lines[3], "最速クリア-7秒");
}

// Uses the RecordsFolder fixture so putFile and the record file are available to these tests.
class RecordsLabels : public RecordsFolder {};

TEST_F(RecordsLabels, SabeSetsTheFourCaptionsInOrder) {
  RecordsHost host;
  host.setRecords({1, 29, 7, 2, 123});
  host.sabe();
  EXPECT_EQ(host.callNames(),
            (std::vector<std::string>{"setLabel 0", "setLabel 1", "setLabel 2", "setLabel 3"}));
  const std::array<std::string, 4> expected{"1勝29敗  勝率0.033", "最高7連勝", "只今2連勝中",
                                            "最速クリア123秒"};
  EXPECT_EQ(host.labels, expected);
  // recordLine(i) must agree with what was last passed to label i.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(host.recordLine(i), expected[static_cast<std::size_t>(i)]);
}

TEST_F(RecordsLabels, LoodSetsTheCaptionsFromTheFile) {
  // The file is in the comma form with CR LF, not the padded form, so lood must accept any form
  // the reader does.
  putFile("kiroku.rbl", "5,0,5,5,61\r\n");
  RecordsHost host;
  host.lood();
  EXPECT_EQ(host.callNames(),
            (std::vector<std::string>{"setLabel 0", "setLabel 1", "setLabel 2", "setLabel 3"}));
  EXPECT_EQ(host.labels,
            (std::array<std::string, 4>{"5勝0敗  勝率1.000", "最高5連勝", "只今5連勝中",
                                        "最速クリア61秒"}));
}

}  // namespace
