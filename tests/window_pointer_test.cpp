// Pointer input on the table: the cell under the pointer, picks and highlights, the cancelling right click, double clicks.
#include <algorithm>

#include "support/window_fixture.h"

namespace {

// A fixed deal: address a holds the card (7a) mod 54, a permutation of 0..53
// (address 0 the ace of clubs, address 1 the eight of clubs).
std::array<std::int16_t, cards::kCells> spreadDeal() {
  // Multiplying by 7 modulo 54 gives a permutation because 7 and 54 share no factor; for example,
  // address 1 gets 7 and address 8 gets 56 − 54 = 2.
  std::array<std::int16_t, cards::kCells> cards{};
  for (int a = 0; a < cards::kCells; ++a) cards[a] = static_cast<std::int16_t>((a * 7) % 54);
  return cards;
}

}  // namespace

// Every test in this fixture starts from spreadDeal, so each address's card is known in advance.
class WindowPointer : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    dealFixed(spreadDeal());
  }
  // The window shows the table image everywhere, but for a highlighted cell.
  int offTheTable(QRect except = {}) {
    return differingOutside(form->keptImage(), form->Picture3->keptImage().copy(QRect(QPoint(0, 0), kClientSize)), except);
  }
  int offTheHighlight(int address) {
    // A result of zero means the cell's rectangle in the window matches the same rectangle of
    // Picture2.
    const QRect r = cellRect(address);
    return differingPixels(form->keptImage(), r.topLeft(), form->Picture2->keptImage(), r.topLeft(), r.size());
  }
};

TEST_F(WindowPointer, ThePixelsAtTheCellBoundaries) {
  struct Case {
    int x, y, cell;
  };
  // The expected cells show 63-pixel columns starting at x = 50 and 86-pixel rows starting at y =
  // 30. Even columns run downward and odd ones upward, the last column holds only 50 to 53, and
  // every pixel off a card gives 55. For example, (365, 202) lies in column (365 − 50) / 63 = 5
  // and row (202 − 30) / 86 = 2; column 5 climbs from 25 at the bottom row, giving 27.
  const Case cases[] = {
      {112, 100, 0},  {113, 100, 9},  {50, 30, 0},    {49, 100, 55},  {49, 30, 55},   {743, 100, 55},
      {742, 100, 50}, {60, 29, 55},   {680, 29, 55},  {60, 30, 0},    {60, 115, 0},   {60, 116, 1},
      {60, 459, 4},   {60, 460, 55},  {175, 459, 5},  {176, 459, 14}, {176, 30, 10},  {239, 30, 19},
      {679, 459, 45}, {679, 30, 49},  {680, 30, 50},  {742, 373, 53}, {700, 373, 53}, {700, 374, 55},
      {742, 374, 55}, {742, 459, 55}, {400, 470, 55}, {20, 480, 55},  {780, 20, 55},  {617, 374, 45},
      {616, 373, 43}, {365, 202, 27}, {428, 288, 33},
  };
  for (const Case& c : cases) {
    // Resetting to -1 makes each case prove its own result, even one whose expected cell is 55,
    // which a stale value could otherwise match.
    form->hovercell = -1;
    systemMove({c.x, c.y});
    EXPECT_EQ(form->hovercell, c.cell) << c.x << "," << c.y;
  }
}

TEST_F(WindowPointer, FractionsOfAPixelBelongToThePixel) {
  struct Case {
    float x, y;
    int cell;
  };
  for (const Case c : {Case{112.9f, 100, 0}, Case{113.0f, 100, 9}, Case{49.9f, 100, 55}, Case{742.9f, 373.9f, 53},
                       Case{742.9f, 374.0f, 55}, Case{60, 459.9f, 4}, Case{60, 29.9f, 55}}) {
    // Calling the handler directly with floats shows that a fraction is dropped rather than
    // rounded: 112.9 stays in column 0, whose last pixel is 112.
    MouseArgs a;
    a.x = c.x;
    a.y = c.y;
    form->Form_MouseMove(a);
    EXPECT_EQ(form->hovercell, c.cell) << c.x << "," << c.y;
  }
}

TEST_F(WindowPointer, EveryCellMapsToItsAddress) {
  for (int a = 0; a < cards::kCells; ++a) {
    const QRect r = cellRect(a);
    // Checking bottomRight confirms that the last pixel inside each rectangle still belongs to
    // that cell.
    for (const QPoint p : {r.topLeft(), r.bottomRight(), r.center()}) {
      systemMove(p);
      EXPECT_EQ(form->hovercell, a) << p.x() << "," << p.y();
    }
  }
}

TEST_F(WindowPointer, MovesOutsidePlayLeaveTheCellAlone) {
  // These are every state from 0 to 4 except 1; 17 serves as a marker that no move may overwrite.
  for (const int state : {0, 2, 3, 4}) {
    form->gamestate = static_cast<std::int16_t>(state);
    form->hovercell = 17;
    for (const QPoint p : {cellCentre(0), QPoint(20, 20), cellCentre(53)}) systemMove(p);
    EXPECT_EQ(form->hovercell, 17) << "state " << state;
    // And a click there does nothing either.
    const QImage before = windowImage();
    systemPress(cellCentre(53));
    systemRelease(cellCentre(53));
    EXPECT_EQ(form->pickstate, pick::kNone) << "state " << state;
    // Without a pick there is no sound effect, so an empty effects list shows that the press did
    // nothing.
    EXPECT_TRUE(media.effects.empty()) << "state " << state;
    EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, before, {0, 0}, kClientSize), 0) << "state " << state;
  }
}

TEST_F(WindowPointer, KeysAndHeldButtonsChangeNothingInTheMapping) {
  for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
                                           Qt::KeyboardModifiers(Qt::AltModifier),
                                           Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)}) {
    systemMove(cellCentre(12), keys);
    EXPECT_EQ(form->hovercell, 12);
    // (113, 100) is the first pixel of column 1 and must give 9 whatever keys are held.
    systemMove({113, 100}, keys);
    EXPECT_EQ(form->hovercell, 9);
  }
  // The middle button held from the frame of the table, dragged across the cells.
  systemMove({20, 20});
  // The hover cell still follows the pointer while the middle button is held down.
  systemPress({20, 20}, Qt::MiddleButton);
  for (const int a : {0, 9, 10, 53}) {
    systemMove(cellCentre(a));
    EXPECT_EQ(form->hovercell, a);
  }
  systemRelease(cellCentre(53), Qt::MiddleButton);
  // A left click with shift held picks as a plain one does.
  systemMove(cellCentre(3));
  systemPress(cellCentre(3), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
  systemRelease(cellCentre(3), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(form->pickstate, pick::kFirstPicked);
  EXPECT_EQ(form->pickcell[0], 3);
}

TEST_F(WindowPointer, TheMiddleButtonDoesNothingInAnyState) {
  for (const int state : {0, 1, 2, 3, 4}) {
    for (const int picked : {0, 1}) {
      form->gamestate = static_cast<std::int16_t>(state);
      // Outside play a pick cannot be made, so it is made while playing and then the state under
      // test is put back.
      if (picked) {
        form->gamestate = state::kPlaying;
        systemClick(cellCentre(20));
        ASSERT_EQ(form->pickstate, pick::kFirstPicked);
        form->gamestate = static_cast<std::int16_t>(state);
      }
      const std::size_t effects = media.effects.size();
      const QImage before = windowImage();
      std::int16_t board[56];
      std::copy(form->board, form->board + 56, board);
      systemClick(cellCentre(21), Qt::MiddleButton);
      // `picked` is 0 for no pick and 1 for a pending first pick, matching the pick states.
      EXPECT_EQ(form->pickstate, picked) << state;
      EXPECT_EQ(media.effects.size(), effects) << state;
      EXPECT_TRUE(std::equal(board, board + 56, form->board)) << state;
      EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, before, {0, 0}, kClientSize), 0) << state;
      // Leave nothing picked for the next round.
      form->gamestate = state::kPlaying;
      if (form->pickstate == pick::kFirstPicked) systemClick(cellCentre(21), Qt::RightButton);
    }
  }
}

TEST_F(WindowPointer, AClickBeforeAnyMoveSinceTheDealActsOnNoCell) {
  // The pointer rests on cell 0 from before the deal; the deal is made
  // without it moving (as a keyboard-answered question would leave it).
  systemMove(cellCentre(0));
  ASSERT_EQ(form->hovercell, 0);
  // START during play asks a question; the queued Yes lets it deal again, and the new deal resets
  // the hover cell to 55 without any pointer move.
  answers.push_back(msgbox::kYes);
  form->Picture5_Click();
  ASSERT_EQ(form->gamestate, state::kPlaying);
  ASSERT_EQ(form->hovercell, 55);
  const std::size_t effects = media.effects.size();
  systemPress(cellCentre(0));
  systemRelease(cellCentre(0));
  EXPECT_EQ(form->pickstate, pick::kNone);
  EXPECT_EQ(media.effects.size(), effects);
  EXPECT_EQ(offTheTable(), 0);
  // Once the pointer moves, the same click picks.
  systemMove(cellCentre(0) + QPoint(1, 0));
  systemPress(cellCentre(0) + QPoint(1, 0));
  // The pick happens on the press alone; no release is needed.
  EXPECT_EQ(form->pickstate, pick::kFirstPicked);
  EXPECT_EQ(form->pickcell[0], 0);
}

TEST_F(WindowPointer, PicksAtTheTurnsOfTheZigzagHighlightTheirCell) {
  // These are the cells where the zigzag changes direction, at the top and bottom of the columns,
  // plus two others.
  const struct {
    int address, x, y;
  } turns[] = {{4, 50, 374}, {5, 113, 374}, {9, 113, 30}, {10, 176, 30}, {45, 617, 374}, {49, 617, 30}, {50, 680, 30},
               {53, 680, 288}, {0, 50, 30}, {12, 176, 202}};
  for (const auto& t : turns) {
    const QRect cell(t.x, t.y, 63, 86);
    systemClick({t.x + 5, t.y + 5});
    ASSERT_EQ(form->pickstate, pick::kFirstPicked) << t.address;
    EXPECT_EQ(form->pickcell[0], t.address);
    // `pickvalue[2]` holds the card code of the first pick.
    EXPECT_EQ(form->pickvalue[2], spreadDeal()[t.address]);
    EXPECT_EQ(offTheHighlight(t.address), 0) << t.address;
    EXPECT_EQ(offTheTable(cell), 0) << t.address;
    // This check keeps the highlight tests from passing trivially: the highlighted cell must
    // actually differ from the bare table.
    EXPECT_GT(differingInside(form->keptImage(), form->Picture3->keptImage().copy(QRect(QPoint(0, 0), kClientSize)), cell), 0)
        << t.address << ": the highlight shows";
    EXPECT_EQ(media.effects.back(), form->sound.apppath + "sentaku.wav");
    // Cancelling here means every turn starts with nothing picked.
    systemClick({t.x + 5, t.y + 5}, Qt::RightButton);
    EXPECT_EQ(offTheTable(), 0) << t.address;
  }
}

TEST_F(WindowPointer, ARightClickCancelsThePick) {
  systemClick(cellCentre(22));
  ASSERT_EQ(form->pickstate, pick::kFirstPicked);
  const std::int16_t secondValue = form->pickvalue[1];
  const std::int16_t firstCode = form->pickvalue[2];
  const std::size_t effects = media.effects.size();
  form->loopindex = 7;  // the table is shown, not drawn again
  systemClick(cellCentre(40), Qt::RightButton);  // anywhere on the table
  EXPECT_EQ(form->loopindex, 7);
  EXPECT_EQ(form->pickstate, pick::kNone);
  // Only the first slots are reset to 55 (no cell); the second value and the first code keep their
  // old contents.
  EXPECT_EQ(form->pickvalue[0], 55);
  EXPECT_EQ(form->pickcell[0], 55);
  EXPECT_EQ(form->pickvalue[1], secondValue);
  EXPECT_EQ(form->pickvalue[2], firstCode);
  EXPECT_EQ(offTheTable(), 0);
  ASSERT_EQ(media.effects.size(), effects + 1);
  EXPECT_EQ(media.effects.back(), form->sound.apppath + "torikesi.wav");
  EXPECT_EQ(media.effectFlags.back(), 1u);

  // A second right click does nothing at all.
  const QImage before = windowImage();
  // With no pick pending there is nothing to cancel, so no sound plays and no pixel changes.
  systemClick(cellCentre(40), Qt::RightButton);
  EXPECT_EQ(media.effects.size(), effects + 1);
  EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, before, {0, 0}, kClientSize), 0);

  // The next left click is a first pick on another card.
  systemClick(cellCentre(31));
  EXPECT_EQ(form->pickstate, pick::kFirstPicked);
  EXPECT_EQ(form->pickcell[0], 31);
  EXPECT_EQ(media.effects.back(), form->sound.apppath + "sentaku.wav");
  EXPECT_EQ(offTheHighlight(31), 0);
  EXPECT_EQ(offTheTable(cellRect(31)), 0);
}

TEST_F(WindowPointer, ARightClickWithNothingPickedDoesNothing) {
  const QImage before = windowImage();
  systemClick(cellCentre(22), Qt::RightButton);
  EXPECT_EQ(form->pickstate, pick::kNone);
  EXPECT_TRUE(media.effects.empty());
  EXPECT_EQ(form->pickvalue[0], 55);
  EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, before, {0, 0}, kClientSize), 0);
}

TEST_F(WindowPointer, ARefusedSecondPickLeavesTheFirstHighlighted) {
  // Address 0 holds 0 (ace of clubs), address 1 holds 7: different ranks.
  systemClick(cellCentre(0));
  ASSERT_EQ(form->pickstate, pick::kFirstPicked);
  const std::size_t effects = media.effects.size();
  // Clicking cell 1 (a different rank), cell 0 itself, the frame, or the bare corner of the last
  // column each leaves the first pick in place, silently.
  for (const QPoint p : {cellCentre(1), cellCentre(0), QPoint(20, 20), QPoint(720, 420)}) {
    systemClick(p);
    EXPECT_EQ(form->pickstate, pick::kFirstPicked);
    EXPECT_EQ(form->pickcell[0], 0);
    EXPECT_EQ(offTheHighlight(0), 0);
    EXPECT_EQ(offTheTable(cellRect(0)), 0);
  }
  EXPECT_EQ(media.effects.size(), effects);
  systemClick(cellCentre(1), Qt::RightButton);
  EXPECT_EQ(form->pickstate, pick::kNone);
  EXPECT_EQ(offTheTable(), 0);
}

TEST_F(WindowPointer, ClicksOnTheEmptyPartOfTheTablePickNothing) {
  // These points lie on the frame, in the gap below the last column, and below the table; all give
  // 55.
  for (const QPoint p : {QPoint(700, 400), QPoint(40, 40), QPoint(400, 470), QPoint(770, 200)}) {
    systemClick(p);
    EXPECT_EQ(form->hovercell, 55);
    EXPECT_EQ(form->pickstate, pick::kNone);
  }
  EXPECT_TRUE(media.effects.empty());
  EXPECT_EQ(offTheTable(), 0);
}

TEST_F(WindowPointer, AfterAPanelFromPlayTheCellFromBeforeItHoldsUntilTheNextMove) {
  systemMove(cellCentre(12));
  ASSERT_EQ(form->hovercell, 12);
  systemClick(helpButton());
  ASSERT_EQ(form->gamestate, state::kHelpPanel);
  // The help panel's OK plate lies over cell 25 (column 5, bottom row).
  const QPoint ok(380, 450);
  systemClick(ok);
  ASSERT_EQ(form->gamestate, state::kPlaying);
  // The panel's OK click does not move the hover cell, so the value from before the panel is kept.
  EXPECT_EQ(form->hovercell, 12);
  // A press without a move acts on cell 12, not on the cell under the pointer.
  systemPress(ok);
  systemRelease(ok);
  // The press acts on the kept cell 12, not on cell 25 under the pointer; only the next move
  // updates the hover cell.
  EXPECT_EQ(form->pickstate, pick::kFirstPicked);
  EXPECT_EQ(form->pickcell[0], 12);
  EXPECT_EQ(offTheHighlight(12), 0);
  systemMove(ok + QPoint(1, 1));
  EXPECT_EQ(form->hovercell, 25);
}

TEST_F(WindowPointer, ADoubleClickOnACardIsOnePick) {
  // Addresses 0 and 1 are neighbours in column 0; each case gives them two aces.
  struct Case {
    const char* name;
    int firstPick;  // a card picked before the double click, or -1
    int target;
    int pickstate, pickcell, cardsleft;
    std::vector<std::string> effects;  // file names, in order
  };
  // In the refused case, address 20 holds 140 mod 54 = 32, of rank 32 mod 13 = 6, which cannot
  // pair with the ace at 0.
  const Case cases[] = {
      {"nothing picked", -1, 22, 1, 22, 54, {"sentaku.wav"}},
      {"completing a take", 0, 1, 0, -1, 52, {"sentaku.wav", "toru.wav"}},
      {"a refused second pick", 0, 20, 1, 0, 54, {"sentaku.wav"}},
  };
  for (const Case& c : cases) {
    form->gamestate = 0;  // START deals afresh
    dealFixed(spreadDeal());
    // Codes 0 and 13 are both aces, since a card's rank is its code mod 13.
    form->board[0] = 0;
    form->board[1] = 13;
    // Redrawing brings the screen in line with the edited board.
    form->redrawTable();
    media.effects.clear();
    if (c.firstPick >= 0) systemClick(cellCentre(c.firstPick));
    systemDoubleClick(cellCentre(c.target));
    EXPECT_EQ(form->pickstate, c.pickstate) << c.name;
    // A value of -1 leaves the first pick cell unchecked, since a completed take has no pick
    // pending.
    if (c.pickcell >= 0) {
      EXPECT_EQ(form->pickcell[0], c.pickcell) << c.name;
    }
    EXPECT_EQ(form->cardsleft, c.cardsleft) << c.name;
    std::vector<std::string> want;
    for (const std::string& e : c.effects) want.push_back(form->sound.apppath + e);
    // In every case the double click yields at most one sound beyond the first pick's, so its
    // second click adds no second action.
    EXPECT_EQ(media.effects, want) << c.name;
  }
}

using WindowDoubleClicks = WindowTest;

TEST_F(WindowDoubleClicks, ADoubleClickOnStartIsOneClick) {
  struct Case {
    const char* name;
    bool playing;
    int boxesAsked, losses;
  };
  const Case cases[] = {
      {"on the idle table: one deal, no question", false, 0, 0},
      {"during play: one question", true, 1, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh startup on the idle table; when playing, a single START click
    // begins the game first.
    form->startupSteps();
    form->gamestate = 0;
    if (c.playing) systemClick(startButton());
    boxes.clear();
    media.commands.clear();
    // Answering No to the abandon question keeps the game going, so losses stay at 0.
    answers = {msgbox::kNo};
    systemDoubleClick(startButton());
    EXPECT_EQ(form->gamestate, 1) << c.name;
    EXPECT_EQ(static_cast<int>(boxes.size()), c.boxesAsked) << c.name;
    EXPECT_EQ(form->losses, c.losses) << c.name;
    // The commands were cleared, so one "play bgm" means exactly one deal on the idle table, and
    // none means the declined question started nothing new.
    EXPECT_EQ(std::count(media.commands.begin(), media.commands.end(), "play bgm"), c.playing ? 0 : 1) << c.name;
  }
}
