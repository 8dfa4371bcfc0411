// Tests of the record line's bytes and of reading the five numbers back.
#include <gtest/gtest.h>

#include <sstream>

#include "records/record_format.h"

namespace {

// Wraps the text in a stream so each test can hand a string straight to parseRecordText; an empty
// optional is how a refusal shows.
std::optional<RecordCounters> parse(const std::string& text) {
  std::istringstream in(text);
  return parseRecordText(in);
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Each of the first four fields is a sign column, blank when the value is not negative, then the
// digits, padded with blanks to 14 bytes. Four fields make 4 × 14 = 56 bytes, and the last field "
// 250 " plus CR LF adds 7, giving 63.
TEST(RecordsLine, ExampleIsSixtyThreeBytesAndReadsBack) {
  const RecordCounters counters{3, 2, 1, 0, 250};
  const std::string expected = " 3" + blanks(12) + " 2" + blanks(12) + " 1" + blanks(12) +
                               " 0" + blanks(12) + " 250 \r\n";
  const std::string line = formatRecordLine(counters);
  EXPECT_EQ(line.size(), 63u);
  EXPECT_EQ(line, expected);
  EXPECT_EQ(parse(line), counters);
}

TEST(RecordsLine, NegativeCounterTakesTheSignColumn) {
  const RecordCounters counters{-5, 2, 1, 0, -7};
  const std::string line = formatRecordLine(counters);
  // The minus sign takes the place of the leading blank, so "-5 " plus 11 blanks still fills
  // exactly 14 bytes.
  EXPECT_EQ(line.substr(0, 14), "-5 " + blanks(11));
  // Offset 56 is just past the four 14-byte fields. The last field is not padded; it only gets one
  // trailing blank before CR LF.
  EXPECT_EQ(line.substr(56), "-7 \r\n");
  EXPECT_EQ(parse(line), counters);
}

TEST(RecordsLine, EveryFieldStartsInItsColumnAtTheEndsOfTheRange) {
  // These are the ends of the 16-bit range. Even "-32768 " (7 bytes) plus 7 blanks fills 14 bytes,
  // so the fields start at 0, 14, 28, 42 and 56 whatever their width.
  const RecordCounters counters{-32768, 32767, -1, 0, -32768};
  const std::string line = formatRecordLine(counters);
  EXPECT_EQ(line, "-32768 " + blanks(7) + " 32767 " + blanks(7) + "-1 " + blanks(11) + " 0 " +
                      blanks(11) + "-32768 \r\n");
  EXPECT_EQ(parse(line), counters);
}

struct ReadCase {
  const char* name;
  std::string text;
};
// Makes gtest name the case in failure output instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }


class RecordsReaderAccepts : public ::testing::TestWithParam<ReadCase> {};

// Every accepted form, whatever its separators or trailing content, must read as the same five
// values.
TEST_P(RecordsReaderAccepts, ThreeTwoOneZeroTwoFifty) {
  EXPECT_EQ(parse(GetParam().text), (RecordCounters{3, 2, 1, 0, 250}));
}

// The name generator turns each case's name into the test's suffix, so names must be unique and
// valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Forms, RecordsReaderAccepts,
    ::testing::Values(
        ReadCase{"Commas", "3,2,1,0,250"},
        ReadCase{"SingleBlanks", "3 2 1 0 250"},
        ReadCase{"CrLfLines", "3\r\n2\r\n1\r\n0\r\n250\r\n"},
        ReadCase{"LfLines", "3\n2\n1\n0\n250"},
        ReadCase{"BlanksAroundCommas", "  3 , 2 ,1,  0\r\n250"},
        ReadCase{"LeadingZerosAndPlus", "003 +2 01 -0 0250"},
        ReadCase{"TextAfterTheFifth", "3 2 1 0 250 and then some words"},
        ReadCase{"MoreNumbersAfterTheFifth", "3,2,1,0,250,7,8\r\n9 9 9 9 9\r\n"},
        ReadCase{"BinaryAfterTheFifth", std::string("3 2 1 0 250\r\n\0\xff\x01junk", 20)}),
    [](const auto& info) { return std::string(info.param.name); });

class RecordsReaderRefuses : public ::testing::TestWithParam<ReadCase> {};

// Any malformed input yields no counters at all, never a partial set.
TEST_P(RecordsReaderRefuses, GivesNothing) { EXPECT_EQ(parse(GetParam().text), std::nullopt); }

INSTANTIATE_TEST_SUITE_P(
    Malformed, RecordsReaderRefuses,
    ::testing::Values(
        ReadCase{"Empty", ""},
        ReadCase{"OnlyLineEnds", "\r\n\r\n"},
        ReadCase{"FourNumbers", "3 2 1 0\r\n"},
        ReadCase{"Words", "three two one zero"},
        ReadCase{"LetterInsideANumber", "3 2 1x 0 250"},
        ReadCase{"EmptyField", "3,,2,1,0,250"},
        ReadCase{"Semicolons", "3;2;1;0;250"},
        ReadCase{"TooLarge", "3 2 1 0 32768"},
        ReadCase{"TooSmall", "-32769 2 1 0 250"},
        ReadCase{"HugeNumber", "3 2 1 0 99999999999999999999"},
        ReadCase{"SignAlone", "3 2 - 0 250"},
        ReadCase{"BinaryJunk", std::string("\0\x01\x02\xfe\xff", 5)}),
    [](const auto& info) { return std::string(info.param.name); });

// Both 16-bit ends are accepted, while the TooLarge and TooSmall cases, one past each end, are
// refused.
TEST(RecordsReader, RangeEndsAreAccepted) {
  EXPECT_EQ(parse("-32768 32767 0 0 0"), (RecordCounters{-32768, 32767, 0, 0, 0}));
}

}  // namespace
