// The record file write of a finished game comes after the record panel is on the screen, and never after the program's end.
#include <QEvent>
#include <QObject>

#include <string>
#include <vector>

#include "records/record_format.h"
#include "support/file_bytes.h"
#include "support/window_fixture.h"

namespace {

// What the record file and the first record line held each time the record
// panel was painted.
struct PanelPaints : QObject {
  struct Seen {
    std::string file;
    std::string firstLine;
  };
  explicit PanelPaints(Form1& form) : form_(form) { form.Picture13->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      seen.push_back({fileBytes(MatchRecords::kRecordFile).value_or(""), form_.Label1[0]->caption()});
    return false;
  }
  std::vector<Seen> seen;

private:
  Form1& form_;
};

class WindowResultWrite : public WindowTest {
protected:
  const std::string before_ = formatRecordLine({3, 2, 3, 1, 120});
  const std::string afterWin_ = formatRecordLine({4, 2, 3, 2, 120});
  const std::string afterLoss_ = formatRecordLine({3, 3, 3, 0, 120});

  // A game in play with the given two cards left on the table, in addresses 0 and 1.
  void twoCardsLeft(std::int16_t first, std::int16_t second) {
    putFile(MatchRecords::kRecordFile, before_);
    form->startupSteps();
    systemClick(startButton());
    ASSERT_EQ(form->gamestate, state::kPlaying);
    for (int a = 0; a < cards::kCells; ++a) form->board[a] = cards::kEmpty;
    form->board[0] = first;
    form->board[1] = second;
    form->cardsleft = 2;
    form->elapsed = 500;
    form->redrawTable();
  }
};

}  // namespace

TEST_F(WindowResultWrite, TheWinningTakeShowsThePanelBeforeTheFileIsWritten) {
  twoCardsLeft(0, 13);  // two aces
  PanelPaints paints(*form);
  systemClick(cellCentre(0));
  systemClick(cellCentre(1));

  ASSERT_EQ(form->gamestate, state::kGameOver);
  ASSERT_FALSE(paints.seen.empty()) << "the record panel was never painted";
  // At its first paint the panel already shows the win, and the file does not
  // hold it yet: the write waited for the screen.
  EXPECT_EQ(paints.seen.front().firstLine.rfind("4勝2敗", 0), 0u) << paints.seen.front().firstLine;
  EXPECT_EQ(paints.seen.front().file, before_);
  // Once the window has had its turn the file holds the win.
  QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(fileBytes(MatchRecords::kRecordFile).value_or("")),
                            QString::fromStdString(afterWin_), 10000);
  EXPECT_FALSE(form->resultsWaiting());
  EXPECT_EQ(form->recordLine(0), form->Label1[0]->caption());
  // The write that read back the lines it had shown paints nothing again: the
  // panel's last paint came before the write.
  QTest::qWait(100);
  for (const PanelPaints::Seen& seen : paints.seen) EXPECT_EQ(seen.file, before_) << paints.seen.size() << " paints";
}

TEST_F(WindowResultWrite, AResultNotYetWrittenIsWrittenByTheExitPath) {
  struct Case {
    const char* name;
    void (Form1::*book)();
    std::string expected;
  };
  const Case cases[] = {
      {"win", &Form1::kuria, afterWin_},
      {"loss", &Form1::nokuria, afterLoss_},
  };
  for (const Case& c : cases) {
    twoCardsLeft(0, 13);
    // Booked straight from the rules' hook, with no turn of the event loop after it.
    (form.get()->*c.book)();
    EXPECT_TRUE(form->resultsWaiting()) << c.name;
    EXPECT_TRUE(form->writeBeforeExit()) << c.name;
    EXPECT_EQ(fileBytes(MatchRecords::kRecordFile).value_or(""), c.expected) << c.name;
    EXPECT_FALSE(form->resultsWaiting()) << c.name;
    // Back to the idle table for the next case.
    systemClick(form->Picture13->pos() + QPoint(1 + 120, 1 + 155));
    ASSERT_EQ(form->gamestate, state::kIdle) << c.name;
  }
}
