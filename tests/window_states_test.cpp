// Game states: START, END and the close request in every state, the abandon question, covering the table.
#include "support/probed_window.h"

namespace {

// The exact text every abandon question must carry, compared against each message box request.
const QString kAbandonText = QStringLiteral("途中放棄は負けになりますがよろしいですか？");

// How a game in progress is left or restarted.
enum class Leave { End, Close };

// A state with a game in progress: (gamestate, savedstate).
struct InProgress {
  // In the cases used: 1 while playing, 2 with the record panel up, 3 with the help panel up.
  int gamestate;
  // 0 for a game dealt from the idle table; 1 after the record panel was opened from play and
  // closed, or while a panel opened from play is up.
  int savedstate;
};

// Prints a case such as "(2, 1)" for the record panel over play.
std::string describe(InProgress s) {
  return "(" + std::to_string(s.gamestate) + ", " + std::to_string(s.savedstate) + ")";
}

// Lets gtest name a Leave parameter END or close in its messages.
void PrintTo(Leave how, std::ostream* os) { *os << (how == Leave::End ? "END" : "close"); }

}  // namespace

// Adds to the probed window fixture the helpers that bring a game into each state and check the
// table before, during and after a question.
class WindowStates : public ProbedWindowTest {
protected:
  // A game dealt in rank order, with the record file at 3 wins, 2 losses, a
  // best run of 2 and a current run of 1, fastest 250 seconds.
  void playKnownGame() {
    seedRecords(3, 2, 2, 1, 250);
    // A rank-order deal gives a known layout, so cards can be saved and compared cell by cell.
    dealFixed(rankOrderDeal());
    ASSERT_EQ(form->gamestate, state::kPlaying);
  }
  // Brings a game into (1, 1): the record panel opened from play and closed.
  void playWithSavedStateOne() {
    // Opening the panel by a real click from play stores kPlaying as the state to return to; OK
    // then closes it and keeps that value.
    systemClick(recordButton());
    ASSERT_EQ(form->gamestate, state::kRecordPanel);
    recordOk();
    ASSERT_EQ(form->gamestate, state::kPlaying);
    ASSERT_EQ(form->savedstate, state::kPlaying);
  }
  // From a game being played, into one of the states of a game in progress.
  void enter(InProgress s) {
    // A fresh deal already is (1, 0) and needs no step; (1, 1) goes through the record panel and
    // back; (2, 1) and (3, 1) open a panel from play.
    if (s.gamestate == state::kPlaying && s.savedstate == state::kPlaying) playWithSavedStateOne();
    if (s.gamestate == state::kRecordPanel) systemClick(recordButton());
    if (s.gamestate == state::kHelpPanel) systemClick(helpButton());
    ASSERT_EQ(form->gamestate, s.gamestate);
    ASSERT_EQ(form->savedstate, s.savedstate);
  }
  // END by a real click where the button is showing, by its handler elsewhere.
  void pressEnd() {
    // Clicked on screen when the button is shown; when it is hidden the handler is called directly
    // so END can still be tested.
    if (form->Picture8->isVisible()) {
      systemClick(endButton());
    } else {
      form->Picture8_Click();
    }
  }
  // END or the close request; true when the window let itself be closed.
  bool leave(Leave how) {
    if (how == Leave::End) {
      pressEnd();
      // END reports leaving through the fixture's ended flag rather than a return value.
      return ended;
    }
    // close() returns false when the window refuses, e.g. after a No to the abandon question.
    return form->close();
  }
  void expectAbandonQuestion(const MessageBoxRequest& box) {
    EXPECT_EQ(box.text, kAbandonText);
    EXPECT_EQ(box.title, QStringLiteral("確認"));
    EXPECT_EQ(box.style, 36);
  }
  // The table is covered: the first n cells face down, the real cards kept.
  void expectCovered(const std::array<std::int16_t, cards::kCells>& cards, int n) {
    // Each covered cell is checked in three places: the board, the kept copy and the pixels on
    // screen.
    for (int a = 0; a < n; ++a) {
      EXPECT_EQ(form->board[a], cards::kFaceDown) << a;
      EXPECT_EQ(form->boardsave[a], cards[a]) << a;
      EXPECT_TRUE(cellShows(a, cards::kFaceDown)) << a;
    }
    for (int a = n; a < cards::kCells; ++a) EXPECT_EQ(form->board[a], cards[a]) << a;
  }
  // The same cards face up in the same cells, nothing kept, nothing highlighted.
  void expectUncovered(const std::array<std::int16_t, cards::kCells>& cards) {
    for (int a = 0; a < cards::kCells; ++a) {
      EXPECT_EQ(form->board[a], cards[a]) << a;
      EXPECT_TRUE(cellShows(a, cards[a])) << a;
    }
    // Only cells below cardsleft are checked for an emptied boardsave, the cards still in play.
    for (int a = 0; a < form->cardsleft; ++a) EXPECT_EQ(form->boardsave[a], cards::kEmpty) << a;
  }
  // After the end: hidden, both timers off, and nothing more reacts.
  void expectEndedForGood() {
    EXPECT_TRUE(ended);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Timer1.enabled());
    EXPECT_FALSE(form->Timer2.enabled());
    // Snapshots boxes, commands, the record file and the state, then presses every button by click
    // and by handler and closes again; none of these may change anything.
    const std::size_t boxesBefore = boxes.size();
    const std::size_t commandsBefore = media.commands.size();
    const std::string fileBefore = recordFile();
    const int stateBefore = form->gamestate;
    // Two Yes answers are queued so any question asked after the end would be answered and leave a
    // trace in the checks below.
    answers = {msgbox::kYes, msgbox::kYes};
    for (QPoint button : {startButton(), helpButton(), recordButton(), endButton()}) systemClick(button);
    form->Picture5_Click();
    form->Picture6_Click();
    form->Picture7_Click();
    form->Picture8_Click();
    // A window that has ended must accept a further close at once.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(boxes.size(), boxesBefore) << "a question after the end";
    EXPECT_EQ(media.commands.size(), commandsBefore);
    EXPECT_EQ(recordFile(), fileBefore);
    EXPECT_EQ(form->gamestate, stateBefore);
    EXPECT_FALSE(form->Picture13->isVisible());
    EXPECT_FALSE(form->Picture14->isVisible());
  }
};

// ---- START ----

TEST_F(WindowStates, StartOnTheIdleTableStartsTheMusicAndDeals) {
  // The first deal must leave the record file as it found it.
  const std::string fileBefore = recordFile();
  systemClick(startButton());
  EXPECT_EQ(form->gamestate, state::kPlaying);
  EXPECT_EQ(form->savedstate, state::kIdle);
  // The first game of the session opens the tune as bgm and plays it, and nothing else is sent.
  EXPECT_EQ(musicCommands(), (std::vector<std::string>{"open \"rimbelo.mid\" alias bgm", "play bgm"}));
  EXPECT_TRUE(form->Timer1.enabled());
  EXPECT_TRUE(form->Timer2.enabled());
  EXPECT_EQ(form->cardsleft, cards::kCells);
  EXPECT_EQ(form->elapsed, 0);
  // One flag per code 0 to 53; the range asserts come first so the array is never indexed out of
  // bounds, and a code dealt twice fails.
  bool dealt[54] = {};
  for (int a = 0; a < cards::kCells; ++a) {
    ASSERT_GE(form->board[a], 0);
    ASSERT_LE(form->board[a], 53);
    EXPECT_FALSE(dealt[form->board[a]]) << "code dealt twice: " << form->board[a];
    dealt[form->board[a]] = true;
    EXPECT_TRUE(cellShows(a, form->board[a])) << a;
    EXPECT_EQ(form->boardsave[a], cards::kEmpty) << a;
  }
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(recordFile(), fileBefore);
}

// The parameter is the savedstate when START is pressed: 0 straight after the deal, 1 after a trip
// through the record panel.
class WindowStartDuringPlay : public WindowStates, public ::testing::WithParamInterface<int> {};

TEST_P(WindowStartDuringPlay, YesBooksALossFirstThenDealsWithoutTouchingTheMusic) {
  playKnownGame();
  if (GetParam() == 1) playWithSavedStateOne();
  // A pick is made first so the restart can be seen to drop it.
  systemClick(cellCentre(0));
  ASSERT_EQ(form->pickstate, pick::kFirstPicked);
  // A non-zero elapsed makes its reset to 0 by the new deal visible.
  form->elapsed = 321;
  const std::array<std::int16_t, cards::kCells> before = boardNow();
  const std::size_t commandsBefore = musicCommands().size();
  // While the question is up every cell must already be covered, with the real cards kept.
  inBox = [&](const MessageBoxRequest&) { expectCovered(before, cards::kCells); };
  probe->redraws.clear();
  answers = {msgbox::kYes};
  systemClick(startButton());

  ASSERT_EQ(boxes.size(), 1u);
  expectAbandonQuestion(boxes[0]);
  // The seed was 3 wins, 2 losses, best run 2, run 1, 250 s; the abandoned game adds one loss and
  // resets the run, giving 3, 3, 2, 0, 250.
  const std::string booked = recordLine(3, 3, 2, 0, 250);
  EXPECT_EQ(recordFile(), booked);
  EXPECT_EQ(form->losses, 3);
  EXPECT_EQ(form->streak, 0);
  // Redraws: the cover before the question, then the new deal, by which time
  // the loss is in the file.
  ASSERT_EQ(probe->redraws.size(), 2u);
  // The cover redraw still sees the unbooked file, so the loss is written after the answer and
  // before the new deal is drawn.
  EXPECT_EQ(probe->redraws[0].recordFile, recordLine(3, 2, 2, 1, 250));
  EXPECT_EQ(probe->redraws[1].recordFile, booked);
  // The second redraw shows a new table, not the covered cards put back.
  EXPECT_NE(probe->redraws[1].table(), before);

  EXPECT_EQ(form->gamestate, state::kPlaying);
  EXPECT_EQ(form->savedstate, state::kIdle);
  EXPECT_EQ(form->pickstate, pick::kNone);
  EXPECT_EQ(form->elapsed, 0);
  EXPECT_EQ(form->cardsleft, cards::kCells);
  EXPECT_TRUE(form->Timer1.enabled());
  EXPECT_TRUE(form->Timer2.enabled());
  EXPECT_EQ(musicCommands().size(), commandsBefore) << "the game tune plays on";
  for (int a = 0; a < cards::kCells; ++a) {
    EXPECT_TRUE(cellShows(a, form->board[a])) << a;
    EXPECT_EQ(form->boardsave[a], cards::kEmpty) << a;
  }
}

TEST_P(WindowStartDuringPlay, NoPutsTheSameCardsBackAndDropsThePick) {
  playKnownGame();
  if (GetParam() == 1) playWithSavedStateOne();
  systemClick(cellCentre(5));
  ASSERT_EQ(form->pickstate, pick::kFirstPicked);
  // The picked card shows highlighted before START, so the uncovered table after No proves the
  // highlight was dropped.
  ASSERT_TRUE(cellShows(5, form->board[5], /*picked=*/true));
  form->elapsed = 42;
  const std::array<std::int16_t, cards::kCells> before = boardNow();
  const std::string fileBefore = recordFile();
  const std::size_t commandsBefore = musicCommands().size();
  bool coveredInBox = false;
  inBox = [&](const MessageBoxRequest&) {
    expectCovered(before, cards::kCells);
    coveredInBox = true;
  };
  answers = {msgbox::kNo};
  systemClick(startButton());

  ASSERT_EQ(boxes.size(), 1u);
  expectAbandonQuestion(boxes[0]);
  EXPECT_TRUE(coveredInBox);
  // No turns the kept cards face up in the same cells and empties boardsave.
  expectUncovered(before);
  EXPECT_EQ(form->gamestate, state::kPlaying);
  // savedstate keeps the parameter's value, and elapsed, timers, file and music are as before the
  // question.
  EXPECT_EQ(form->savedstate, GetParam());
  EXPECT_EQ(form->pickstate, pick::kNone);
  EXPECT_EQ(form->elapsed, 42);
  EXPECT_TRUE(form->Timer1.enabled());
  EXPECT_TRUE(form->Timer2.enabled());
  EXPECT_EQ(recordFile(), fileBefore);
  EXPECT_EQ(musicCommands().size(), commandsBefore);

  // The next left click on the table is a first pick again.
  const std::size_t effects = media.effects.size();
  systemClick(cellCentre(6));
  EXPECT_EQ(form->pickstate, pick::kFirstPicked);
  EXPECT_EQ(form->pickcell[0], 6);
  EXPECT_EQ(form->cardsleft, cards::kCells);
  // Exactly one effect, the selection sound, so the click was a fresh first pick.
  ASSERT_EQ(media.effects.size(), effects + 1);
  EXPECT_NE(media.effects.back().find("sentaku.wav"), std::string::npos);
}

// Runs both tests once for savedstate 0 and once for 1.
INSTANTIATE_TEST_SUITE_P(SavedState, WindowStartDuringPlay, ::testing::Values(0, 1));

TEST_F(WindowStates, CoveringOneCardLeftTouchesOnlyCellZero) {
  playKnownGame();
  // Card 7 in cell 0 and every later cell empty, so the cover must stop after one cell.
  layCards({7});
  const std::array<std::int16_t, cards::kCells> before = boardNow();
  // Only cell 0 turns face down; empty cells stay empty, gain no kept card, and cell 1 is drawn as
  // a gap.
  inBox = [&](const MessageBoxRequest&) {
    EXPECT_EQ(form->board[0], cards::kFaceDown);
    EXPECT_EQ(form->boardsave[0], 7);
    for (int a = 1; a < cards::kCells; ++a) {
      EXPECT_EQ(form->board[a], cards::kEmpty) << a;
      EXPECT_EQ(form->boardsave[a], cards::kEmpty) << a;
    }
    EXPECT_TRUE(cellShows(0, cards::kFaceDown));
    EXPECT_TRUE(cellShows(1, cards::kEmpty));
  };
  answers = {msgbox::kNo};
  systemClick(startButton());
  ASSERT_EQ(boxes.size(), 1u);
  expectUncovered(before);
}

// START, HELP and RECORD by their handlers while a panel shows or the game is over.
enum class Pressed { Start, Help, Record };

struct IgnoredCase {
  int state;  // state::kRecordPanel or kHelpPanel opened from play, or kGameOver
  Pressed button;
};

void PrintTo(const IgnoredCase& c, std::ostream* os) {
  // Indexed by the enum's value, so this order must follow Start, Help, Record.
  const char* names[] = {"START", "HELP", "RECORD"};
  *os << "state " << c.state << ' ' << names[static_cast<int>(c.button)];
}

class WindowButtonsIgnored : public WindowStates, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(WindowButtonsIgnored, WithAPanelShowingOrAfterTheGameNothingChanges) {
  const IgnoredCase c = GetParam();
  dealFixed(rankOrderDeal());
  if (c.state == state::kRecordPanel) systemClick(recordButton());
  if (c.state == state::kHelpPanel) systemClick(helpButton());
  // winTheGame brings the deal to the game-over state, which the assert below confirms.
  if (c.state == state::kGameOver) winTheGame();
  ASSERT_EQ(form->gamestate, c.state);
  const int saved = form->savedstate;
  // Panels, board, commands, timers and savedstate are snapshotted; the handler must change none
  // of them, redraw nothing and ask nothing.
  const bool helpShown = form->Picture14->isVisible(), recordShown = form->Picture13->isVisible();
  const std::array<std::int16_t, cards::kCells> board = boardNow();
  const std::size_t commands = media.commands.size();
  const bool t1 = form->Timer1.enabled(), t2 = form->Timer2.enabled();
  probe->redraws.clear();
  // A Yes is queued so a question, if asked, would be answered and its effects would show.
  answers = {msgbox::kYes};

  switch (c.button) {
    // Handlers are called directly rather than by clicks, so each is reached in every state
    // whatever is on screen.
    case Pressed::Start: form->Picture5_Click(); break;
    case Pressed::Help: form->Picture6_Click(); break;
    case Pressed::Record: form->Picture7_Click(); break;
  }

  EXPECT_EQ(form->gamestate, c.state);
  EXPECT_EQ(form->savedstate, saved);
  EXPECT_EQ(form->Picture14->isVisible(), helpShown);
  EXPECT_EQ(form->Picture13->isVisible(), recordShown);
  EXPECT_EQ(boardNow(), board);
  EXPECT_TRUE(probe->redraws.empty());
  EXPECT_EQ(media.commands.size(), commands);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form->Timer1.enabled(), t1);
  EXPECT_EQ(form->Timer2.enabled(), t2);
}

// The three states crossed with the three buttons, nine cases.
INSTANTIATE_TEST_SUITE_P(
    States, WindowButtonsIgnored,
    ::testing::Values(IgnoredCase{state::kRecordPanel, Pressed::Start}, IgnoredCase{state::kHelpPanel, Pressed::Start},
                      IgnoredCase{state::kGameOver, Pressed::Start}, IgnoredCase{state::kRecordPanel, Pressed::Help},
                      IgnoredCase{state::kHelpPanel, Pressed::Help}, IgnoredCase{state::kGameOver, Pressed::Help},
                      IgnoredCase{state::kRecordPanel, Pressed::Record},
                      IgnoredCase{state::kHelpPanel, Pressed::Record},
                      IgnoredCase{state::kGameOver, Pressed::Record}));

// ---- END and the close request with a game in progress ----

struct LeaveCase {
  InProgress state;
  Leave how;
};

// Prints e.g. "(2, 1) close".
void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << describe(c.state) << ' ';
  PrintTo(c.how, os);
}

class WindowLeaveDuringGame : public WindowStates, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(WindowLeaveDuringGame, YesBooksTheLossStopsTheMusicAndEnds) {
  const LeaveCase c = GetParam();
  SCOPED_TRACE(describe(c.state) + (c.how == Leave::End ? " END" : " close"));
  playKnownGame();
  const std::array<std::int16_t, cards::kCells> cards = boardNow();
  enter(c.state);
  // The question must come with every cell covered and the real cards kept, whichever state the
  // game was left from.
  inBox = [&](const MessageBoxRequest&) { expectCovered(cards, cards::kCells); };
  // Cleared so only what happens from the leave onward is counted.
  sent.clear();
  probe->redraws.clear();
  answers = {msgbox::kYes};

  const bool closed = leave(c.how);

  EXPECT_TRUE(closed);
  ASSERT_EQ(boxes.size(), 1u);
  expectAbandonQuestion(boxes[0]);
  const std::string booked = recordLine(3, 3, 2, 0, 250);
  EXPECT_EQ(recordFile(), booked);
  // The loss is written before the music is stopped, and nothing is drawn after the answer.
  std::vector<std::string> afterAnswer;
  // Status queries from the loop check are skipped; every other command sent must find the loss
  // already in the file.
  for (const auto& s : sent) {
    if (s.command == "status bgm mode") continue;
    afterAnswer.push_back(s.command);
    EXPECT_EQ(s.recordFile, booked) << s.command;
  }
  EXPECT_EQ(afterAnswer, (std::vector<std::string>{"stop bgm", "close bgm"}));
  // With the record panel up the cards are already covered, so no cover redraw happens; from play
  // or the help panel one redraw covers them.
  const std::size_t coverRedraws = c.state.gamestate == state::kRecordPanel ? 0u : 1u;
  EXPECT_EQ(probe->redraws.size(), coverRedraws);
  expectEndedForGood();
}

TEST_P(WindowLeaveDuringGame, NoLeavesTheGameAsItWas) {
  const LeaveCase c = GetParam();
  SCOPED_TRACE(describe(c.state) + (c.how == Leave::End ? " END" : " close"));
  playKnownGame();
  // A non-zero elapsed shows that No keeps the clock's value.
  form->elapsed = 77;
  const std::array<std::int16_t, cards::kCells> cards = boardNow();
  enter(c.state);
  const std::string fileBefore = recordFile();
  const std::size_t commandsBefore = musicCommands().size();
  // Read after entering the state; No must leave Timer1 as it was then.
  const bool timer1 = form->Timer1.enabled();
  inBox = [&](const MessageBoxRequest&) { expectCovered(cards, cards::kCells); };
  answers = {msgbox::kNo};

  const bool closed = leave(c.how);

  EXPECT_FALSE(closed);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(boxes.size(), 1u);
  expectAbandonQuestion(boxes[0]);
  EXPECT_EQ(form->gamestate, c.state.gamestate);
  EXPECT_EQ(form->savedstate, c.state.savedstate);
  EXPECT_EQ(recordFile(), fileBefore);
  EXPECT_EQ(musicCommands().size(), commandsBefore);
  EXPECT_EQ(form->Timer1.enabled(), timer1);
  EXPECT_TRUE(form->Timer2.enabled());
  EXPECT_EQ(form->elapsed, 77);
  if (c.state.gamestate == state::kRecordPanel) {
    // The record panel stays open over the face-down cards; its OK turns them up.
    expectCovered(cards, cards::kCells);
    EXPECT_TRUE(form->Picture13->isVisible());
    recordOk();
    EXPECT_EQ(form->gamestate, state::kPlaying);
  } else {
    // From play or the help panel, No drops any pick.
    EXPECT_EQ(form->pickstate, pick::kNone);
    if (c.state.gamestate == state::kHelpPanel) {
      EXPECT_TRUE(form->Picture14->isVisible());
      // Under the help panel the board holds the real cards again after No, while the panel stays
      // up.
      for (int a = 0; a < cards::kCells; ++a) EXPECT_EQ(form->board[a], cards[a]) << a;
      helpOk();
      EXPECT_EQ(form->gamestate, state::kPlaying);
    }
  }
  // Every path ends with the cards face up and Timer1 running once any panel is closed.
  expectUncovered(cards);
  EXPECT_EQ(form->pickstate, pick::kNone);
  EXPECT_TRUE(form->Timer1.enabled());
}

// The four in-progress states (1, 0), (1, 1), (2, 1) and (3, 1), each left by END and by the close
// request.
INSTANTIATE_TEST_SUITE_P(
    States, WindowLeaveDuringGame,
    ::testing::Values(LeaveCase{{1, 0}, Leave::End}, LeaveCase{{1, 1}, Leave::End},
                      LeaveCase{{2, 1}, Leave::End}, LeaveCase{{3, 1}, Leave::End},
                      LeaveCase{{1, 0}, Leave::Close}, LeaveCase{{1, 1}, Leave::Close},
                      LeaveCase{{2, 1}, Leave::Close}, LeaveCase{{3, 1}, Leave::Close}));

TEST_F(WindowStates, CloseNoDuringPlayDropsThePendingPick) {
  playKnownGame();
  const std::array<std::int16_t, cards::kCells> cards = boardNow();
  systemClick(cellCentre(0));
  ASSERT_EQ(form->pickstate, pick::kFirstPicked);
  answers = {msgbox::kNo};
  EXPECT_FALSE(form->close());
  expectUncovered(cards);
  EXPECT_EQ(form->pickstate, pick::kNone);
  // Play goes on: the touching ace at 1 is now a first pick, not a take.
  systemClick(cellCentre(1));
  EXPECT_EQ(form->pickstate, pick::kFirstPicked);
  // cardsleft is unchanged, so no pair was taken.
  EXPECT_EQ(form->cardsleft, cards::kCells);
}

TEST_F(WindowStates, CloseOverTheRecordPanelFromPlayDoesNotCoverTwice) {
  playKnownGame();
  systemClick(cellCentre(0));
  const std::array<std::int16_t, cards::kCells> cards = boardNow();
  systemClick(recordButton());
  ASSERT_EQ(form->gamestate, state::kRecordPanel);
  probe->redraws.clear();
  // Twice refused: the real cards must still be kept afterwards.
  answers = {msgbox::kNo, msgbox::kNo};
  EXPECT_FALSE(form->close());
  EXPECT_FALSE(form->close());
  EXPECT_EQ(boxes.size(), 2u);
  // The record panel already covers the table, so neither refusal redraws it.
  EXPECT_TRUE(probe->redraws.empty());
  // After two refusals boardsave must still hold the real cards, not the face-down code a second
  // cover would copy into it.
  expectCovered(cards, cards::kCells);
  EXPECT_TRUE(form->Picture13->isVisible());
  recordOk();
  expectUncovered(cards);
  // OK on the record panel drops the pick made before it opened.
  EXPECT_EQ(form->pickstate, pick::kNone);
}

// ---- END and the close request with no game in progress ----

TEST_F(WindowStates, EndOnTheIdleTableEndsAtOnce) {
  const std::string fileBefore = recordFile();
  // On the idle table END asks nothing, writes no record and sends no music command.
  systemClick(endButton());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(recordFile(), fileBefore);
  EXPECT_TRUE(media.commands.empty());
  expectEndedForGood();
}

class WindowLeaveWithoutGame : public WindowStates,
                               public ::testing::WithParamInterface<std::tuple<int, Leave>> {};

TEST_P(WindowLeaveWithoutGame, EndsAtOnceWithNothingBookedOrSent) {
  const auto [which, how] = GetParam();
  // 0: idle table; 20: record panel from idle; 30: help panel from idle; 44: game over.
  if (which == 20) systemClick(recordButton());
  if (which == 30) systemClick(helpButton());
  if (which == 44) {
    dealFixed(rankOrderDeal());
    winTheGame();
  }
  // The state is encoded as gamestate*10+savedstate; e.g. the record panel from idle is 2*10+0 =
  // 20, so one number names each case.
  ASSERT_EQ(form->gamestate * 10 + form->savedstate, which);
  const std::string fileBefore = recordFile();
  const std::size_t commandsBefore = media.commands.size();
  // A Yes is queued; the checks require that no question is asked at all.
  answers = {msgbox::kYes};

  const bool closed = leave(how);

  EXPECT_TRUE(closed);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(recordFile(), fileBefore);
  EXPECT_EQ(media.commands.size(), commandsBefore);
  expectEndedForGood();
}

// Four states crossed with END and close, eight cases.
INSTANTIATE_TEST_SUITE_P(States, WindowLeaveWithoutGame,
                         ::testing::Combine(::testing::Values(0, 20, 30, 44),
                                            ::testing::Values(Leave::End, Leave::Close)));
