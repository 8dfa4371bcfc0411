// Tests of booking a win, a loss and an abandoned game.
#include <gtest/gtest.h>

#include "records/record_format.h"
#include "support/records_host.h"

namespace {

// The file name that lood and every booking read and write.
const std::string kFile = "kiroku.rbl";

class RecordsResults : public RecordsFolder {
protected:
  // A host in the middle of a game, its records read from the file.
  void startPlaying(const RecordCounters& before, std::int16_t elapsed = 0) {
    // The starting counters are written in the padded form and read back through lood. The calls
    // list is then cleared, so the expected sequences in the tests start at the booking itself.
    putFile(kFile, formatRecordLine(before));
    host.lood();
    host.calls.clear();
    host.gamestate = 1;
    host.savedstate = 0;
    // elapsed is the clear time that a win compares against the best time.
    host.elapsed = elapsed;
  }
  RecordsHost host;
};

struct WinCase {
  const char* name;
  RecordCounters before;
  std::int16_t elapsed;
  RecordCounters after;
};
void PrintTo(const WinCase& c, std::ostream* out) { *out << c.name; }


class RecordsWin : public RecordsResults, public ::testing::WithParamInterface<WinCase> {};

TEST_P(RecordsWin, Counters) {
  const WinCase& c = GetParam();
  startPlaying(c.before, c.elapsed);
  host.kuria();
  // Memory and the file must both hold the new counters, and the file is compared byte for byte
  // with the padded line.
  EXPECT_EQ(host.records(), c.after);
  EXPECT_EQ(fileBytes(kFile), formatRecordLine(c.after));
}

// Traced from FasterTimeIsBest, {4,1,5,2,100} won in 99 seconds: wins go 4 → 5, the current streak
// goes 2 → 3, the best streak stays at 5 because 3 does not exceed it, and the time becomes 99
// because 99 < 100. In CountersAtTheTopStay, values already at 32767 stay there instead of
// wrapping, and the slower time of 60 keeps the best of 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsWin,
    ::testing::Values(
        WinCase{"EqualTimeKeepsBest", {4, 1, 5, 2, 100}, 100, {5, 1, 5, 3, 100}},
        WinCase{"FasterTimeIsBest", {4, 1, 5, 2, 100}, 99, {5, 1, 5, 3, 99}},
        WinCase{"SlowerTimeKeepsBest", {4, 1, 5, 2, 100}, 101, {5, 1, 5, 3, 100}},
        WinCase{"LevelWithBestStreakKeepsIt", {4, 1, 5, 4, 100}, 300, {5, 1, 5, 5, 100}},
        WinCase{"AboveBestStreakRaisesIt", {5, 1, 5, 5, 100}, 300, {6, 1, 6, 6, 100}},
        WinCase{"FirstWinAfterALoss", {4, 3, 5, 0, 100}, 300, {5, 3, 5, 1, 100}},
        WinCase{"FirstWinEverSetsTheTime", {0, 0, 0, 0, 9999}, 999, {1, 0, 1, 1, 999}},
        WinCase{"CountersAtTheTopStay", {32767, 0, 32767, 32767, 50}, 60, {32767, 0, 32767, 32767, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LossCase {
  const char* name;
  RecordCounters before;
  RecordCounters after;
};
void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }


class RecordsLoss : public RecordsResults, public ::testing::WithParamInterface<LossCase> {};

// A loss adds one to the losses and sets the current streak to 0; the wins, best streak and best
// time are kept.
TEST_P(RecordsLoss, NoMovesLeft) {
  startPlaying(GetParam().before, 12);
  host.nokuria();
  EXPECT_EQ(host.records(), GetParam().after);
  EXPECT_EQ(fileBytes(kFile), formatRecordLine(GetParam().after));
}

TEST_P(RecordsLoss, Abandoned) {
  startPlaying(GetParam().before, 12);
  // An abandoned game is counted exactly like a loss.
  host.bookAbandoned();
  EXPECT_EQ(host.records(), GetParam().after);
  EXPECT_EQ(fileBytes(kFile), formatRecordLine(GetParam().after));
  // Only the lines change: no game-over state, clock, panel or buttons.
  EXPECT_EQ(host.callNames(),
            (std::vector<std::string>{"setLabel 0", "setLabel 1", "setLabel 2", "setLabel 3"}));
  // Unlike nokuria, bookAbandoned leaves gamestate and savedstate as they were.
  EXPECT_EQ(host.gamestate, 1);
  EXPECT_EQ(host.savedstate, 0);
}

// Losses already at 32767 stay at 32767; the current streak still drops to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsLoss,
    ::testing::Values(LossCase{"EndsTheRunOnly", {4, 1, 5, 3, 100}, {4, 2, 5, 0, 100}},
                      LossCase{"FirstGame", {0, 0, 0, 0, 9999}, {0, 1, 0, 0, 9999}},
                      LossCase{"LossesAtTheTopStay", {1, 32767, 1, 1, 100}, {1, 32767, 1, 0, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// The required order is: music first, while the counters still hold the old values; then the four
// labels, with the new counters but gamestate still 1; then disableTimer1, once gamestate and
// savedstate are both 4.
TEST_F(RecordsResults, WinSwitchesTheMusicFirstThenBooksThenEndsTheGame) {
  const RecordCounters before{3, 2, 1, 1, 250};
  startPlaying(before, 200);
  host.kuria();
  EXPECT_EQ(host.callNames(),
            (std::vector<std::string>{"switchMusic yatta.mid", "setLabel 0", "setLabel 1",
                                      "setLabel 2", "setLabel 3", "disableTimer1",
                                      "showRecordPanel", "hideButtons"}));
  const HookCall* music = host.firstCall("switchMusic yatta.mid");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->counters, before);
  const HookCall* label = host.firstCall("setLabel 0");
  ASSERT_NE(label, nullptr);
  // From {3,2,1,1,250}, a win in 200 seconds gives 4 wins. The current streak of 2 beats the best
  // of 1, so both become 2, and 200 < 250 replaces the time.
  EXPECT_EQ(label->counters, (RecordCounters{4, 2, 2, 2, 200}));
  EXPECT_EQ(label->gamestate, 1);  // written before the game-over state
  const HookCall* timer = host.firstCall("disableTimer1");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->gamestate, 4);
  EXPECT_EQ(timer->savedstate, 4);
}

// A loss follows the same sequence without the music call, with losses 2 → 3 and the current
// streak reset to 0.
TEST_F(RecordsResults, LossBooksThenEndsTheGameWithoutMusic) {
  startPlaying({3, 2, 1, 1, 250}, 200);
  host.nokuria();
  EXPECT_EQ(host.callNames(),
            (std::vector<std::string>{"setLabel 0", "setLabel 1", "setLabel 2", "setLabel 3",
                                      "disableTimer1", "showRecordPanel", "hideButtons"}));
  const HookCall* label = host.firstCall("setLabel 0");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->counters, (RecordCounters{3, 3, 1, 0, 250}));
  EXPECT_EQ(label->gamestate, 1);
  EXPECT_EQ(host.gamestate, 4);
  EXPECT_EQ(host.savedstate, 4);
}

struct PanelCase {
  const char* name;
  // A pointer to a member function, so that one test body runs both kuria and nokuria.
  void (RecordsHost::*book)();
  RecordCounters after;
  std::array<std::string, 4> lines;
};
void PrintTo(const PanelCase& c, std::ostream* out) { *out << c.name; }

class RecordsPanelAfterResult : public RecordsResults,
                                public ::testing::WithParamInterface<PanelCase> {};

TEST_P(RecordsPanelAfterResult, OpensOnFileAndLinesThatIncludeIt) {
  startPlaying({3, 2, 1, 1, 250}, 200);
  (host.*GetParam().book)();
  // fileAtRecordPanel and labelsAtRecordPanel are captured when the panel opens. The result must
  // already be in the file and in the labels by then.
  EXPECT_EQ(host.fileAtRecordPanel, formatRecordLine(GetParam().after));
  EXPECT_EQ(host.labelsAtRecordPanel, GetParam().lines);
}

// 4 wins out of 6 games gives 0.666…, truncated to 0.666; 3 out of 6 gives exactly 0.500.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsPanelAfterResult,
    ::testing::Values(
        PanelCase{"Win", &RecordsHost::kuria, {4, 2, 2, 2, 200},
                  {"4勝2敗  勝率0.666", "最高2連勝", "只今2連勝中", "最速クリア200秒"}},
        PanelCase{"Loss", &RecordsHost::nokuria, {3, 3, 1, 0, 250},
                  {"3勝3敗  勝率0.500", "最高1連勝", "只今0連勝中", "最速クリア250秒"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Booking a result, even a win followed by a loss on the same host, touches only the record
// counters. The cards left, the board, the pick state and the elapsed time stay unchanged.
TEST_F(RecordsResults, ResultsLeaveTheTableAndThePicksAlone) {
  startPlaying({3, 2, 1, 1, 250}, 200);
  host.cardsleft = 7;
  host.board[3] = 17;
  host.pickstate = 1;
  host.pickcell[0] = 3;
  host.kuria();
  host.nokuria();
  EXPECT_EQ(host.cardsleft, 7);
  EXPECT_EQ(host.board[3], 17);
  EXPECT_EQ(host.pickstate, 1);
  EXPECT_EQ(host.pickcell[0], 3);
  EXPECT_EQ(host.elapsed, 200);
}

}  // namespace
