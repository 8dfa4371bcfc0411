// The help and record panels: opening from HELP and RECORD, their OK areas, the pick, the game-over OK.
#include "support/probed_window.h"

namespace {

// Chooses which panel a case opens: Help through HELP, Record through RECORD.
enum class Panel { Help, Record };

// One press given in panel coordinates, with the button used and whether the press must dismiss
// the panel.
struct OkPress {
  Panel panel;
  int x, y;
  Qt::MouseButton button;
  bool closes;
};

// Lets GoogleTest print a failing case readably, e.g. "help (337, 440) button 1 stays", instead of
// dumping the struct's bytes.
void PrintTo(const OkPress& p, std::ostream* os) {
  *os << (p.panel == Panel::Help ? "help" : "record") << " (" << p.x << ", " << p.y << ") button "
      << p.button << (p.closes ? " closes" : " stays");
}

}  // namespace

class WindowPanels : public ProbedWindowTest {
protected:
  // The panels hide the four bottom buttons while open, so all four are checked together for the
  // state the test expects.
  void expectButtonsShown(bool shown) {
    EXPECT_EQ(form->Picture5->isVisible(), shown);
    EXPECT_EQ(form->Picture6->isVisible(), shown);
    EXPECT_EQ(form->Picture7->isVisible(), shown);
    EXPECT_EQ(form->Picture8->isVisible(), shown);
  }
};

class WindowOkArea : public WindowPanels, public ::testing::WithParamInterface<OkPress> {};

TEST_P(WindowOkArea, APressClosesThePanelOnlyInsideItsOkArea) {
  const OkPress p = GetParam();
  const bool help = p.panel == Panel::Help;
  systemClick(help ? helpButton() : recordButton());
  PictureBox* panel = help ? form->Picture14 : form->Picture13;
  ASSERT_TRUE(panel->isVisible());
  // Raw gamestate values: 3 while the help panel is open, 2 for the record panel; a press that
  // closes either one returns it to 0.
  const int openState = help ? 3 : 2;
  ASSERT_EQ(form->gamestate, openState);

  // The helpers turn the panel-relative point into a window pixel, so the case table needs no
  // knowledge of where each panel sits.
  pressAndRelease(help ? helpPanelPixel(p.x, p.y) : recordPanelPixel(p.x, p.y), p.button);

  EXPECT_EQ(panel->isVisible(), !p.closes);
  EXPECT_EQ(form->gamestate, p.closes ? 0 : openState);
  expectButtonsShown(p.closes);
  // Timer1 is off before the panel opens, and no press here may start it.
  EXPECT_FALSE(form->Timer1.enabled());
}

// For each panel the four corners of the OK rectangle close and one pixel beyond each edge stays,
// so the bounds are inclusive: help x 338..395, y 427..452; record x 94..151, y 142..167. Right
// and middle presses inside also close, but not outside it.
INSTANTIATE_TEST_SUITE_P(
    Bounds, WindowOkArea,
    ::testing::Values(
        OkPress{Panel::Help, 338, 427, Qt::LeftButton, true},
        OkPress{Panel::Help, 395, 452, Qt::LeftButton, true},
        OkPress{Panel::Help, 395, 427, Qt::LeftButton, true},
        OkPress{Panel::Help, 338, 452, Qt::LeftButton, true},
        OkPress{Panel::Help, 337, 440, Qt::LeftButton, false},
        OkPress{Panel::Help, 396, 440, Qt::LeftButton, false},
        OkPress{Panel::Help, 360, 426, Qt::LeftButton, false},
        OkPress{Panel::Help, 360, 453, Qt::LeftButton, false},
        OkPress{Panel::Help, 360, 440, Qt::RightButton, true},
        OkPress{Panel::Help, 360, 440, Qt::MiddleButton, true},
        OkPress{Panel::Help, 100, 100, Qt::RightButton, false},
        OkPress{Panel::Record, 94, 142, Qt::LeftButton, true},
        OkPress{Panel::Record, 151, 167, Qt::LeftButton, true},
        OkPress{Panel::Record, 151, 142, Qt::LeftButton, true},
        OkPress{Panel::Record, 94, 167, Qt::LeftButton, true},
        OkPress{Panel::Record, 93, 150, Qt::LeftButton, false},
        OkPress{Panel::Record, 152, 150, Qt::LeftButton, false},
        OkPress{Panel::Record, 120, 141, Qt::LeftButton, false},
        OkPress{Panel::Record, 120, 168, Qt::LeftButton, false},
        OkPress{Panel::Record, 120, 155, Qt::RightButton, true},
        OkPress{Panel::Record, 120, 155, Qt::MiddleButton, true},
        OkPress{Panel::Record, 40, 60, Qt::RightButton, false}));

// HELP during play keeps kPlaying in savedstate, and OK restores it and resets savedstate to kIdle
// without touching the pending first pick.
TEST_F(WindowPanels, HelpDuringPlayKeepsAPendingPick) {
  dealFixed(rankOrderDeal());
  systemClick(cellCentre(0));
  ASSERT_EQ(form->pickstate, pick::kFirstPicked);
  systemClick(helpButton());
  EXPECT_EQ(form->gamestate, state::kHelpPanel);
  EXPECT_EQ(form->savedstate, state::kPlaying);
  EXPECT_TRUE(form->Picture14->isVisible());
  expectButtonsShown(false);
  EXPECT_FALSE(form->Timer1.enabled());

  helpOk();
  EXPECT_EQ(form->gamestate, state::kPlaying);
  EXPECT_EQ(form->savedstate, state::kIdle);
  EXPECT_FALSE(form->Picture14->isVisible());
  expectButtonsShown(true);
  EXPECT_TRUE(form->Timer1.enabled());
  EXPECT_EQ(form->pickstate, pick::kFirstPicked);
  // Cell 0 must still be drawn with its card 0 in the picked look after the panel closes.
  EXPECT_TRUE(cellShows(0, 0, /*picked=*/true));

  // The touching ace is the second pick: the two go.
  systemClick(cellCentre(1));
  EXPECT_EQ(form->cardsleft, 52);
  EXPECT_EQ(form->pickstate, pick::kNone);
  ASSERT_FALSE(media.effects.empty());
  EXPECT_NE(media.effects.back().find("toru.wav"), std::string::npos);
}

// RECORD during play moves the real cards into boardsave and shows every one of the first 52 cells
// face down. OK puts them back, empties boardsave and, unlike HELP, drops the pending pick.
TEST_F(WindowPanels, RecordDuringPlayCoversTheCardsAndDropsThePick) {
  dealFixed(rankOrderDeal());
  systemClick(cellCentre(0));
  systemClick(cellCentre(1));
  ASSERT_EQ(form->cardsleft, 52);
  systemClick(cellCentre(0));
  ASSERT_EQ(form->pickstate, pick::kFirstPicked);
  // The snapshot is taken after one pair has gone and a new first pick is pending, so it includes
  // the removed cells.
  const std::array<std::int16_t, cards::kCells> cards = boardNow();

  systemClick(recordButton());
  EXPECT_EQ(form->gamestate, state::kRecordPanel);
  EXPECT_EQ(form->savedstate, state::kPlaying);
  EXPECT_TRUE(form->Picture13->isVisible());
  expectButtonsShown(false);
  EXPECT_FALSE(form->Timer1.enabled());
  for (int a = 0; a < 52; ++a) {
    EXPECT_EQ(form->board[a], cards::kFaceDown) << a;
    EXPECT_EQ(form->boardsave[a], cards[a]) << a;
    EXPECT_TRUE(cellShows(a, cards::kFaceDown)) << a;
  }
  // Cells from 52 up to kCells are not part of the covering and must show empty.
  for (int a = 52; a < cards::kCells; ++a) EXPECT_TRUE(cellShows(a, cards::kEmpty)) << a;

  recordOk();
  EXPECT_EQ(form->gamestate, state::kPlaying);
  // After the record panel, savedstate still reads kPlaying, unlike after help, where it becomes
  // kIdle.
  EXPECT_EQ(form->savedstate, state::kPlaying);
  EXPECT_FALSE(form->Picture13->isVisible());
  expectButtonsShown(true);
  EXPECT_TRUE(form->Timer1.enabled());
  EXPECT_EQ(form->pickstate, pick::kNone);
  for (int a = 0; a < cards::kCells; ++a) {
    EXPECT_EQ(form->board[a], cards[a]) << a;
    EXPECT_TRUE(cellShows(a, cards[a])) << a;
  }
  for (int a = 0; a < 52; ++a) EXPECT_EQ(form->boardsave[a], cards::kEmpty) << a;

  // The touching card is a first pick now.
  const std::size_t effects = media.effects.size();
  // With the pick dropped, cell 1 becomes a first pick instead of completing a pair, so exactly
  // one new effect plays, sentaku.wav, and no cards go.
  systemClick(cellCentre(1));
  EXPECT_EQ(form->pickstate, pick::kFirstPicked);
  EXPECT_EQ(form->pickcell[0], 1);
  EXPECT_EQ(form->cardsleft, 52);
  ASSERT_EQ(media.effects.size(), effects + 1);
  EXPECT_NE(media.effects.back().find("sentaku.wav"), std::string::npos);
}

// At start-up no cards are dealt. RECORD must neither redraw the table nor overwrite boardsave,
// and OK must send no media commands and leave both timers off.
TEST_F(WindowPanels, RecordOnTheIdleTableRightAfterStartUp) {
  ASSERT_EQ(form->cardsleft, 0);
  const QImage table = windowImage();
  std::array<std::int16_t, cards::kCells> kept{};
  // The start-up contents of boardsave are copied so the test can prove RECORD leaves them alone.
  for (int a = 0; a < cards::kCells; ++a) kept[a] = form->boardsave[a];

  systemClick(recordButton());
  EXPECT_EQ(form->gamestate, state::kRecordPanel);
  EXPECT_EQ(form->savedstate, state::kIdle);
  EXPECT_TRUE(form->Picture13->isVisible());
  // The table's image is the same before and after opening the panel.
  EXPECT_EQ(windowImage(), table);
  for (int a = 0; a < cards::kCells; ++a) {
    EXPECT_EQ(form->board[a], cards::kFaceDown) << a;
    EXPECT_EQ(form->boardsave[a], kept[a]) << a;
  }

  recordOk();
  EXPECT_EQ(form->gamestate, state::kIdle);
  EXPECT_EQ(form->savedstate, state::kIdle);
  EXPECT_FALSE(form->Picture13->isVisible());
  expectButtonsShown(true);
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_FALSE(form->Timer2.enabled());
  EXPECT_EQ(windowImage(), table);
  for (int a = 0; a < cards::kCells; ++a) EXPECT_EQ(form->board[a], cards::kFaceDown) << a;
  EXPECT_TRUE(media.commands.empty());
}

// HELP on the idle table returns to kIdle with the table image untouched and Timer1 still off.
TEST_F(WindowPanels, HelpOnTheIdleTableReturnsToIt) {
  const QImage table = windowImage();
  systemClick(helpButton());
  EXPECT_EQ(form->gamestate, state::kHelpPanel);
  EXPECT_EQ(form->savedstate, state::kIdle);
  helpOk();
  EXPECT_EQ(form->gamestate, state::kIdle);
  EXPECT_EQ(form->savedstate, state::kIdle);
  expectButtonsShown(true);
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_EQ(windowImage(), table);
}

// Winning opens the record panel with Timer2 on and background music playing. OK must stop and
// close the music, stop both timers and rerun the start-up steps.
TEST_F(WindowPanels, GameOverOkStopsTheMusicAndRunsTheStartUpSteps) {
  dealFixed(rankOrderDeal());
  winTheGame();
  EXPECT_TRUE(form->Picture13->isVisible());
  expectButtonsShown(false);
  EXPECT_TRUE(form->Timer2.enabled());
  EXPECT_EQ(musicCommands().back(), "play bgm");
  // The start-up steps read the record file again.
  std::ofstream(MatchRecords::kRecordFile, std::ios::binary) << recordLine(7, 1, 5, 5, 100);
  const std::size_t before = musicCommands().size();

  recordOk();

  const std::vector<std::string> all = musicCommands();
  // Only commands sent after `before` are compared, which leaves out the music commands from the
  // game itself.
  const std::vector<std::string> after(all.begin() + static_cast<long>(before), all.end());
  EXPECT_EQ(after, (std::vector<std::string>{"stop bgm", "close bgm"}));
  EXPECT_FALSE(form->Timer2.enabled());
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_EQ(form->gamestate, state::kIdle);
  EXPECT_EQ(form->savedstate, state::kIdle);
  EXPECT_FALSE(form->Picture13->isVisible());
  expectButtonsShown(true);
  for (int a = 0; a < cards::kCells; ++a) {
    EXPECT_EQ(form->board[a], cards::kFaceDown) << a;
    EXPECT_TRUE(cellShows(a, cards::kFaceDown)) << a;
  }
  EXPECT_EQ(form->wins, 7);
  EXPECT_EQ(form->streak, 5);
  // The call rfind(..., 0) == 0 checks that the first record line begins with the win/loss text.
  EXPECT_EQ(form->recordLine(0).rfind("7勝1敗", 0), 0u) << form->recordLine(0);

  // START deals a new game from here.
  systemClick(startButton());
  EXPECT_EQ(form->gamestate, state::kPlaying);
  EXPECT_EQ(musicCommands().back(), "play bgm");
  EXPECT_TRUE(form->Timer2.enabled());
}
