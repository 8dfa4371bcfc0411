// Button faces: the black frame while a mouse button is held, the face restored on release, the clock stopped by HELP and RECORD.
#include "support/window_fixture.h"
#include "window/art/art.h"

namespace {

// One row per button: the art it should show, the form member holding it (read through
// form.get()->*control), and where to press it.
struct ButtonCase {
  const char* name;
  art::ButtonWord word;
  PictureBox* Form1::*control;
  // A function rather than a point, so the centre is computed from the layout each time it is
  // needed.
  QPoint (*centre)();
  bool looksInEveryState;  // else only in states 0 and 1
  bool stopsTheClock;      // in the states in which its look changes
};

// The rows give HELP and END the pressed look in every state, and START and RECORD only in states
// 0 and 1; only HELP and RECORD stop the clock.
const ButtonCase kButtons[] = {
    {"START", art::ButtonWord::Start, &Form1::Picture5, [] { return layout::qt(layout::kStartButton.centre()); }, false, false},
    {"HELP", art::ButtonWord::Help, &Form1::Picture6, [] { return layout::qt(layout::kHelpButton.centre()); }, true, true},
    {"RECORD", art::ButtonWord::Record, &Form1::Picture7, [] { return layout::qt(layout::kRecordButton.centre()); }, false, true},
    {"END", art::ButtonWord::End, &Form1::Picture8, [] { return layout::qt(layout::kEndButton.centre()); }, true, false},
};

// The art is converted once to a fixed format so its pixel() values compare directly with the
// button's kept image.
QImage artOf(art::ButtonWord word) { return art::buttonFace(word).convertToFormat(QImage::Format_RGB32); }

}  // namespace

class WindowButtons : public WindowTest {
protected:
  // Pixels of a button that are not what the pressed look wants: the three
  // outer rings black, everything inside them the artwork.
  int offThePressedLook(PictureBox* button, const QImage& art) {
    int wrong = 0;
    const QImage& face = button->keptImage();
    const int width = layout::kButtonFace.width, height = layout::kButtonFace.height;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The ring is three pixels thick on each side; for a face 100 wide, columns 0 to 2 and 97
        // to 99 count as ring.
        const bool ring = x < 3 || y < 3 || x > width - 4 || y > height - 4;
        const QRgb want = ring ? qRgb(0, 0, 0) : art.pixel(x, y);
        if (face.pixel(x, y) != want) ++wrong;
      }
    }
    return wrong;
  }
  int offTheArt(PictureBox* button, const QImage& art) {
    // Counts the pixels of the whole face that differ from the art, with no ring excluded.
    return differingPixels(button->keptImage(), {0, 0}, art, {0, 0}, layout::qt(layout::kButtonFace));
  }
  // Buttons whose Click does nothing, so that only their faces are at work.
  void withoutClicks() {
    // Clearing onClick keeps a release from running any game action, so only the look and the
    // clock change.
    for (PictureBox* b : {form->Picture5, form->Picture6, form->Picture7, form->Picture8}) b->onClick = nullptr;
  }
};

TEST_F(WindowButtons, TheButtonsStartWithTheirArt) {
  // Each button is read through its member pointer, so a row naming the wrong Picture fails here.
  for (const ButtonCase& b : kButtons) EXPECT_EQ(offTheArt(form.get()->*b.control, artOf(b.word)), 0) << b.name;
}

TEST_F(WindowButtons, PressAndReleaseCyclesRestoreEachButtonExactly) {
  withoutClicks();
  // Only states 0 and 1 are used, since these are the states in which every button takes the
  // pressed look.
  for (const int state : {0, 1}) {
    form->gamestate = static_cast<std::int16_t>(state);
    for (const ButtonCase& b : kButtons) {
      PictureBox* button = form.get()->*b.control;
      const QImage art = artOf(b.word);
      for (int cycle = 0; cycle < 3; ++cycle) {
        // The second of the three cycles uses the right button, so both mouse buttons must frame
        // and restore the face.
        const Qt::MouseButton mouse = cycle == 1 ? Qt::RightButton : Qt::LeftButton;
        systemMove(b.centre());
        systemPress(b.centre(), mouse);
        EXPECT_EQ(offThePressedLook(button, art), 0) << b.name << " held, state " << state << " cycle " << cycle;
        // While the button is held, Picture9 must hold the unframed art, which shows the face was
        // saved before the frame was drawn.
        EXPECT_EQ(differingPixels(form->Picture9->keptImage(), {0, 0}, art, {0, 0}, layout::qt(layout::kButtonFace)), 0) << b.name;
        systemRelease(b.centre(), mouse);
        EXPECT_EQ(offTheArt(button, art), 0) << b.name << " released, state " << state << " cycle " << cycle;
      }
      // After three press cycles, a double click must still leave the plain art.
      systemDoubleClick(b.centre());
      EXPECT_EQ(offTheArt(button, art), 0) << b.name << " after a double click, state " << state;
    }
  }
  // And the window shows the art inside each button's border.
  const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (const ButtonCase& b : kButtons) {
    PictureBox* button = form.get()->*b.control;
    // The grab is compared from each control's position plus one pixel on both axes, where the
    // face begins.
    EXPECT_EQ(differingPixels(shown, button->pos() + QPoint(1, 1), artOf(b.word), {0, 0}, layout::qt(layout::kButtonFace)), 0) << b.name;
  }
}

TEST_F(WindowButtons, LookAndClockByStateForEveryButton) {
  withoutClicks();
  for (const ButtonCase& b : kButtons) {
    PictureBox* button = form.get()->*b.control;
    const QImage art = artOf(b.word);
    // Every state 0 to 4 is tried with both mouse buttons, against the expectations from the
    // table.
    for (int state = 0; state <= 4; ++state) {
      for (const Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton}) {
        form->gamestate = static_cast<std::int16_t>(state);
        // The timer is re-enabled and Picture9 is filled with cyan before each press, so a stopped
        // timer or a changed pixel can only come from this press.
        form->Timer1.setEnabled(true);
        form->Picture9->keptImage().fill(Qt::cyan);
        // For example, START in state 2 gives false: its face must stay the art and Picture9 must
        // still be cyan at (5,5).
        const bool looks = b.looksInEveryState || state <= 1;
        const std::string what = std::string(b.name) + " state " + std::to_string(state) +
                                 (mouse == Qt::LeftButton ? " left" : " right");
        systemMove(b.centre());
        systemPress(b.centre(), mouse);
        if (looks) {
          EXPECT_EQ(offThePressedLook(button, art), 0) << what;
        } else {
          EXPECT_EQ(offTheArt(button, art), 0) << what;
          EXPECT_EQ(form->Picture9->keptImage().pixel(5, 5), QColor(Qt::cyan).rgb()) << what << ": nothing saved";
        }
        // The timer stops only for a clock-stopping button that takes the pressed look; RECORD in
        // state 3 does not take it, so the timer stays enabled.
        EXPECT_EQ(form->Timer1.enabled(), !(b.stopsTheClock && looks)) << what;
        systemRelease(b.centre(), mouse);
        EXPECT_EQ(offTheArt(button, art), 0) << what;
        EXPECT_EQ(form->Timer1.enabled(), !(b.stopsTheClock && looks)) << what << ", released";
        // With the clicks cleared, neither the press nor the release may change the state.
        EXPECT_EQ(form->gamestate, state) << what;
      }
    }
  }
  // The timer is disabled again so it does not stay enabled after the test.
  form->Timer1.setEnabled(false);
}

TEST_F(WindowButtons, TheArtIsBackBeforeStartsClickDeals) {
  QImage atClick;
  // The wrapper copies the face at the moment Click runs, then runs the real Click.
  form->Picture5->onClick = [this, &atClick] {
    atClick = form->Picture5->keptImage().copy();
    form->Picture5_Click();
  };
  systemMove(startButton());
  systemPress(startButton());
  EXPECT_EQ(offThePressedLook(form->Picture5, artOf(art::ButtonWord::Start)), 0);
  // The game is still idle while the button is held; the deal happens on release.
  EXPECT_EQ(form->gamestate, state::kIdle);
  systemRelease(startButton());
  EXPECT_EQ(form->gamestate, state::kPlaying);
  EXPECT_EQ(form->cardsleft, cards::kCells);
  ASSERT_FALSE(atClick.isNull());
  // The face copied when Click began is already the plain art, so the face was restored before the
  // deal.
  EXPECT_EQ(differingPixels(atClick, {0, 0}, artOf(art::ButtonWord::Start), {0, 0}, layout::qt(layout::kButtonFace)), 0);
}

TEST_F(WindowButtons, TheArtIsBackBeforeEndAsksItsQuestion) {
  systemClick(startButton());
  ASSERT_EQ(form->gamestate, state::kPlaying);
  QImage atQuestion;
  // The responder logs the box, copies End's face as the question opens, and answers No.
  setMessageBoxResponder([this, &atQuestion](const MessageBoxRequest& r) {
    boxes.push_back(r);
    atQuestion = form->Picture8->keptImage().copy();
    return msgbox::kNo;
  });
  systemMove(endButton());
  systemPress(endButton());
  EXPECT_EQ(offThePressedLook(form->Picture8, artOf(art::ButtonWord::End)), 0);
  systemRelease(endButton());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(differingPixels(atQuestion, {0, 0}, artOf(art::ButtonWord::End), {0, 0}, layout::qt(layout::kButtonFace)), 0);
  EXPECT_EQ(offTheArt(form->Picture8, artOf(art::ButtonWord::End)), 0);
  // Answering No means the game was not ended.
  EXPECT_FALSE(ended);
}

TEST_F(WindowButtons, PressingHelpOrRecordThenLeavingItStopsTheClockAndOpensNothing) {
  for (const ButtonCase& b : {kButtons[1], kButtons[2]}) {
    // The first pass starts from idle, so only the second pass finds a game in play that START
    // must give up.
    if (form->gamestate == state::kPlaying) answers.push_back(msgbox::kYes);  // give up the first round's game
    systemClick(startButton());
    ASSERT_EQ(form->gamestate, state::kPlaying);
    ASSERT_TRUE(form->Timer1.enabled());
    // The 54 board values are kept so the release away from the button can be shown to leave the
    // cards as they were.
    std::int16_t cards[54];
    std::copy(form->board, form->board + 54, cards);
    PictureBox* button = form.get()->*b.control;

    systemMove(b.centre());
    systemPress(b.centre());
    EXPECT_FALSE(form->Timer1.enabled()) << b.name << ": stopped at once";
    const std::int16_t atPress = form->elapsed;
    // The mouse moves off and releases at (300,300), so the button gets no Click and no panel
    // opens.
    systemMove({300, 300});
    systemRelease({300, 300});

    EXPECT_EQ(offTheArt(button, artOf(b.word)), 0) << b.name;
    EXPECT_FALSE(form->Picture13->isVisible()) << b.name;
    EXPECT_FALSE(form->Picture14->isVisible()) << b.name;
    EXPECT_TRUE(form->Picture5->isVisible()) << b.name;
    EXPECT_EQ(form->gamestate, state::kPlaying) << b.name;
    EXPECT_FALSE(form->Timer1.enabled()) << b.name << ": stays stopped";
    // The count is still the one read at the press, since the timer never ticked again.
    EXPECT_EQ(form->elapsed, atPress) << b.name;
    EXPECT_TRUE(std::equal(cards, cards + 54, form->board)) << b.name << ": the table is not covered";
    // Play goes on: the next move over the table is tracked.
    systemMove(cellCentre(7));
    // The move sets hovercell to 7, which shows the table still tracks the mouse after the
    // cancelled press.
    EXPECT_EQ(form->hovercell, 7) << b.name;
  }
}
