// Whole games played with real clicks through the window's own handlers: one to a win, one to a dead end.
#include <algorithm>
#include <optional>
#include <sstream>

#include "records/record_format.h"
#include "support/file_bytes.h"
#include "support/window_fixture.h"

namespace {

int columnOnScreen(int address) { return (layout::cellLeft(address) - layout::kTableOrigin.x) / layout::kCell.width; }
int rowOnScreen(int address) { return (layout::cellTop(address) - layout::kTableOrigin.y) / layout::kCell.height; }
bool touching(int a, int b) {
  return a != b && std::abs(columnOnScreen(a) - columnOnScreen(b)) <= 1 && std::abs(rowOnScreen(a) - rowOnScreen(b)) <= 1;
}

// Pairs of one rank at addresses 2k and 2k + 1, the jokers last: taking the
// cards at 0 and 1 again and again clears the table, since every take closes
// the table up by two.
std::array<std::int16_t, cards::kCells> pairsDeal() {
  std::array<std::int16_t, cards::kCells> cards{};
  int a = 0;
  for (int rank = 0; rank < 13; ++rank) {
    for (const int suit : {0, 1, 2, 3}) cards[a++] = static_cast<std::int16_t>(suit * 13 + rank);
  }
  cards[52] = 52;
  cards[53] = 53;
  return cards;
}

// The two jokers at 0 and 1, then 52 cards of which no two of one rank touch
// once the jokers are gone and the table has closed up.
std::optional<std::array<std::int16_t, cards::kCells>> deadEndDeal() {
  int left[13];
  std::fill(left, left + 13, 4);
  int rankAt[52];
  for (int a = 0; a < 52; ++a) {
    int best = -1;
    for (int r = 0; r < 13; ++r) {
      if (left[r] == 0) continue;
      bool clash = false;
      for (int b = 0; b < a; ++b) clash = clash || (touching(a, b) && rankAt[b] == r);
      if (!clash && (best < 0 || left[r] > left[best])) best = r;
    }
    if (best < 0) return std::nullopt;
    rankAt[a] = best;
    --left[best];
  }
  std::array<std::int16_t, cards::kCells> cards{};
  cards[0] = 52;
  cards[1] = 53;
  int suitsUsed[13] = {};
  for (int a = 0; a < 52; ++a) cards[a + 2] = static_cast<std::int16_t>(13 * suitsUsed[rankAt[a]]++ + rankAt[a]);
  return cards;
}

// The music commands from the given one on, without the loop check's status
// queries (Timer2 runs for real and may tick during a long test).
std::vector<std::string> commandsFrom(const std::vector<std::string>& log, std::size_t first) {
  std::vector<std::string> out;
  for (std::size_t i = first; i < log.size(); ++i) {
    if (log[i] != "status bgm mode") out.push_back(log[i]);
  }
  return out;
}

// The index of the last command in the log equal to the given one, or -1.
int lastIndexOf(const std::vector<std::string>& log, const std::string& command) {
  for (int i = static_cast<int>(log.size()) - 1; i >= 0; --i) {
    if (log[i] == command) return i;
  }
  return -1;
}

}  // namespace

class WindowPlay : public WindowTest {
protected:
  int offTheTable() {
    return differingPixels(form->keptImage(), {0, 0}, form->Picture3->keptImage(), {0, 0}, kClientSize);
  }
  // A click on the OK plate of the record panel.
  QPoint recordPanelOk() { return form->Picture13->pos() + QPoint(1 + 120, 1 + 155); }
  RecordCounters countersInTheFile() {
    std::istringstream file(fileBytes(MatchRecords::kRecordFile).value_or(""));
    const std::optional<RecordCounters> read = parseRecordText(file);
    EXPECT_TRUE(read.has_value());
    return read.value_or(RecordCounters{});
  }
};

TEST_F(WindowPlay, AGameClearedToAWin) {
  dealFixed(pairsDeal());
  for (int second = 0; second < 7; ++second) form->Timer1.fire();
  ASSERT_EQ(form->elapsed, 7);
  const std::size_t commandsBefore = media.commands.size();

  for (int take = 0; take < 27; ++take) {
    ASSERT_EQ(form->cardsleft, 54 - 2 * take);
    systemClick(cellCentre(0));
    ASSERT_EQ(form->pickstate, pick::kFirstPicked) << take;
    systemClick(cellCentre(1));
    ASSERT_EQ(form->pickstate, pick::kNone) << take;
    if (take < 26) {
      ASSERT_EQ(form->gamestate, state::kPlaying) << take;
      EXPECT_EQ(form->board[0], pairsDeal()[2 * take + 2]) << take;
      EXPECT_EQ(form->board[53 - 2 * take], cards::kEmpty) << take;
      EXPECT_EQ(offTheTable(), 0) << take;
    }
  }
  EXPECT_EQ(form->cardsleft, 0);
  EXPECT_EQ(std::count(form->board, form->board + 54, cards::kEmpty), 54);
  EXPECT_EQ(std::count(media.effects.begin(), media.effects.end(), form->sound.apppath + "toru.wav"), 27);
  EXPECT_EQ(std::count(media.effects.begin(), media.effects.end(), form->sound.apppath + "sentaku.wav"), 27);

  // The game is over: the win tune, the record panel, the buttons gone, the clock stopped.
  EXPECT_EQ(form->gamestate, state::kGameOver);
  EXPECT_EQ(form->savedstate, state::kGameOver);
  EXPECT_TRUE(form->Picture13->isVisible());
  for (PictureBox* b : {form->Picture5, form->Picture6, form->Picture7, form->Picture8}) EXPECT_FALSE(b->isVisible());
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_TRUE(form->Timer2.enabled());
  EXPECT_EQ(commandsFrom(media.commands, commandsBefore),
            (std::vector<std::string>{"stop bgm", "close bgm", "open \"yatta.mid\" alias bgm", "play bgm"}));
  EXPECT_TRUE(boxes.empty());

  // The clock ran for real too, so the time is whatever it shows now, 7 or more.
  EXPECT_GE(form->elapsed, 7);
  const RecordCounters file = countersInTheFile();
  EXPECT_EQ(file, (RecordCounters{1, 0, 1, 1, form->elapsed}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form->Label1[i]->caption(), form->recordLine(i)) << i;

  // The table no longer follows the pointer; a press on the panel's OK ends it all.
  const std::int16_t hover = form->hovercell;
  systemMove(cellCentre(2));
  EXPECT_EQ(form->hovercell, hover);
  systemClick(recordPanelOk());
  EXPECT_EQ(form->gamestate, state::kIdle);
  EXPECT_EQ(form->savedstate, state::kIdle);
  EXPECT_FALSE(form->Picture13->isVisible());
  EXPECT_TRUE(form->Picture5->isVisible());
  EXPECT_FALSE(form->Timer2.enabled());
  ASSERT_GE(media.commands.size(), 2u);
  EXPECT_EQ(media.commands[media.commands.size() - 2], "stop bgm");
  EXPECT_EQ(media.commands.back(), "close bgm");
  EXPECT_EQ(std::count(form->board, form->board + 54, cards::kFaceDown), 54);
  EXPECT_EQ(offTheTable(), 0);
  EXPECT_EQ(form->wins, 1);
}

TEST_F(WindowPlay, AGameThatRunsIntoADeadEnd) {
  const auto deal = deadEndDeal();
  ASSERT_TRUE(deal.has_value()) << "no such layout found";
  putFile(MatchRecords::kRecordFile, formatRecordLine({3, 2, 3, 3, 120}));
  form->startupSteps();
  dealFixed(*deal);
  const std::size_t commandsBefore = media.commands.size();

  // The two jokers are a pair; after them no take is left.
  systemClick(cellCentre(0));
  systemClick(cellCentre(1));

  EXPECT_EQ(form->cardsleft, 52);
  // The cards as the close-up left them wait in boardsave (the board itself holds rank values now).
  for (int a = 0; a < 52; ++a) EXPECT_EQ(form->boardsave[a], (*deal)[a + 2]) << a;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("もう取れません"));
  EXPECT_EQ(boxes[0].title, QStringLiteral("Rimbelo"));
  EXPECT_EQ(form->gamestate, state::kGameOver);
  EXPECT_TRUE(form->Picture13->isVisible());
  EXPECT_FALSE(form->Picture6->isVisible());
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_EQ(commandsFrom(media.commands, commandsBefore),
            (std::vector<std::string>{"stop bgm", "close bgm", "open \"dameda.mid\" alias bgm", "play bgm"}));
  EXPECT_GT(lastIndexOf(media.commands, "open \"dameda.mid\" alias bgm"), lastIndexOf(media.commands, "open \"rimbelo.mid\" alias bgm"));

  EXPECT_EQ(countersInTheFile(), (RecordCounters{3, 3, 3, 0, 120}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form->Label1[i]->caption(), form->recordLine(i)) << i;
  // The cards stay face up under the panel, as the last take left them.
  EXPECT_EQ(offTheTable(), 0);

  // Clicks on the table now do nothing.
  const QImage before = windowImage();
  systemClick({60, 60});
  EXPECT_EQ(form->pickstate, pick::kNone);
  EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, before, {0, 0}, kClientSize), 0);

  systemClick(recordPanelOk());
  EXPECT_EQ(form->gamestate, state::kIdle);
  EXPECT_EQ(form->losses, 3);
  EXPECT_EQ(std::count(form->board, form->board + 54, cards::kFaceDown), 54);

  // And the next game starts from the idle table.
  systemClick(startButton());
  EXPECT_EQ(form->gamestate, state::kPlaying);
  EXPECT_EQ(form->cardsleft, cards::kCells);
  EXPECT_EQ(media.commands.back(), "play bgm");
}
