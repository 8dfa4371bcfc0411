// What is on the screen when a message box opens, how many repaints a pick and a take cost, and the surfaces made ready before the first click.
//
// The window's picture on the screen is read back from the platform (the
// backing store that the window system shows), not from the window's kept
// image: a copy that was only scheduled for a later repaint is not there yet.
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <vector>

#include "window/art/baked/baked_art.h"

#include "support/window_fixture.h"

namespace {

constexpr std::int16_t kBack = cards::kFaceDown;
constexpr std::int16_t kNone = cards::kEmpty;

// Counts the window's own paint events and keeps their rectangles.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget* watched) : watched_(watched) { watched_->installEventFilter(this); }
  ~PaintCounter() override { watched_->removeEventFilter(this); }
  std::vector<QRect> rects;

protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == watched_ && event->type() == QEvent::Paint) {
      rects.push_back(static_cast<QPaintEvent*>(event)->rect());
    }
    return false;
  }

private:
  QWidget* watched_;
};

}  // namespace

class WindowScreen : public WindowTest {
protected:
  // The window's picture as the window system shows it now.
  QImage onScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Cells of the screen picture that do not show the given codes; empty when all do.
  std::string wrongCells(const QImage& screen, const std::vector<std::int16_t>& codes) {
    std::string wrong;
    const QImage& sheet = form->Picture1->keptImage();
    for (int a = 0; a < static_cast<int>(codes.size()); ++a) {
      if (differingPixels(screen, cellRect(a).topLeft(), sheet, expectedSheetCorner(codes[a]), kCellSize) != 0) {
        wrong += " " + std::to_string(a);
      }
    }
    return wrong;
  }

  // A game with only these cards on the table, at addresses 0 up, drawn.
  void layCards(const std::vector<std::int16_t>& cardsOnTable) {
    dealFixed({});
    for (int a = 0; a < cards::kCells; ++a) {
      form->board[a] = a < static_cast<int>(cardsOnTable.size()) ? cardsOnTable[a] : kNone;
    }
    form->cardsleft = static_cast<std::int16_t>(cardsOnTable.size());
    form->redrawTable();
  }

  // Answers every box, grabbing the screen as each one opens.
  void grabAtEveryBox(std::vector<QImage>& shots, int answer) {
    setMessageBoxResponder([this, &shots, answer](const MessageBoxRequest& request) {
      boxes.push_back(request);
      shots.push_back(onScreen());
      return answer;
    });
  }
};

// The last take leaves two cards of different ranks: the closed-up table must
// be on the screen when "もう取れません" opens, not only in the kept image.
TEST_F(WindowScreen, TheClosedUpTableIsOnTheScreenWhenTheNoMovesMessageOpens) {
  // Two aces at 0 and 1, then the two and the three of clubs.
  layCards({0, 13, 1, 2});
  ASSERT_EQ(wrongCells(onScreen(), {0, 13, 1, 2, kNone}), "");
  std::vector<QImage> shots;
  grabAtEveryBox(shots, msgbox::kOk);

  systemClick(cellCentre(0));
  systemClick(cellCentre(1));

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("もう取れません"));
  EXPECT_EQ(wrongCells(shots[0], {1, 2, kNone, kNone, kNone}), "")
      << "cells not yet closed up on the screen when the box opened";
  EXPECT_EQ(differingPixels(shots[0], {0, 0}, form->Picture3->keptImage(), {0, 0}, {792, 470}), 0)
      << "the screen behind the box is not the table as last drawn";
}

// Every way of asking the abandon question: the face-down cards are on the
// screen when the question opens, and the face-up cards again once it is answered No.
enum class Asker { Start, End, CloseRequest };

class WindowScreenAsking : public WindowScreen, public ::testing::WithParamInterface<Asker> {};

TEST_P(WindowScreenAsking, TheFaceDownTableIsOnTheScreenWhenTheQuestionOpens) {
  const std::vector<std::int16_t> cardsOnTable = {0, 14, 28, 42, 52, 5, 19};
  layCards(cardsOnTable);
  systemClick(cellCentre(2));  // a pending first pick, shown highlighted
  ASSERT_EQ(form->pickstate, 1);
  std::vector<QImage> shots;
  grabAtEveryBox(shots, msgbox::kNo);

  switch (GetParam()) {
    case Asker::Start: systemClick(startButton()); break;
    case Asker::End: systemClick(endButton()); break;
    case Asker::CloseRequest: EXPECT_FALSE(form->close()); break;
  }

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("確認"));
  std::vector<std::int16_t> backs(cardsOnTable.size(), kBack);
  backs.push_back(kNone);
  EXPECT_EQ(wrongCells(shots[0], backs), "") << "cards not face down on the screen when the question opens";
  std::vector<std::int16_t> faces = cardsOnTable;
  faces.push_back(kNone);
  EXPECT_EQ(wrongCells(onScreen(), faces), "") << "cards not face up again after No";
}

INSTANTIATE_TEST_SUITE_P(AbandonQuestion, WindowScreenAsking,
                         ::testing::Values(Asker::Start, Asker::End, Asker::CloseRequest),
                         [](const ::testing::TestParamInfo<Asker>& info) {
                           switch (info.param) {
                             case Asker::Start: return std::string("Start");
                             case Asker::End: return std::string("End");
                             case Asker::CloseRequest: break;
                           }
                           return std::string("CloseRequest");
                         });

// The clock's last second is on the screen when the time-up message opens.
TEST_F(WindowScreen, TheLastSecondIsOnTheScreenWhenTheTimeUpMessageOpens) {
  layCards({0, 14, 28});
  form->elapsed = 998;
  std::vector<QImage> shots;
  grabAtEveryBox(shots, msgbox::kOk);

  form->Timer1.fire();

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("時間切れだよ！"));
  const QRect clock = form->Picture12->geometry();
  EXPECT_EQ(differingPixels(shots[0], clock.topLeft(), form->Picture10->keptImage(), {0, 0}, clock.size()), 0)
      << "the clock on the screen does not show 999 when the box opens";
}

// A first pick repaints its one cell; a take repaints the table twice (with
// its gaps, then closed up), each time before the click's handler returns,
// and leaves nothing to paint afterwards.
TEST_F(WindowScreen, APickAndATakeRepaintOnlyWhatTheyChange) {
  // A pair of aces at 0 and 1, and cards of other ranks that keep a take possible.
  layCards({0, 13, 1, 14, 2, 15});
  QApplication::processEvents();
  const QRect table = QRect(0, 0, 804, 544) & form->rect();
  {
    PaintCounter paints(form.get());
    systemClick(cellCentre(0));
    ASSERT_EQ(form->pickstate, 1);
    EXPECT_EQ(paints.rects, std::vector<QRect>{cellRect(0)});
    QApplication::processEvents();
    EXPECT_EQ(paints.rects.size(), 1u) << "the pick left a repaint for later";
  }
  {
    PaintCounter paints(form.get());
    systemClick(cellCentre(1));
    ASSERT_EQ(form->cardsleft, 4);
    // Two copies of the table, each repainting the rows it changed (a
    // card's edge row may match the bare table): first the emptied pair,
    // then the cells the close-up moved. The screen is checked below.
    ASSERT_EQ(paints.rects.size(), 2u);
    for (const QRect& painted : paints.rects) {
      EXPECT_TRUE(table.contains(painted));
      EXPECT_EQ(painted.width(), table.width()) << "whole rows";
    }
    for (const int a : {0, 1}) EXPECT_TRUE(paints.rects[0].intersects(cellRect(a))) << a;
    EXPECT_FALSE(paints.rects[0].intersects(cellRect(2))) << "rows that did not change are not repainted";
    for (const int a : {0, 5}) EXPECT_TRUE(paints.rects[1].intersects(cellRect(a))) << a;
    QApplication::processEvents();
    EXPECT_EQ(paints.rects.size(), 2u) << "the take left a repaint for later";
  }
  EXPECT_EQ(wrongCells(onScreen(), {1, 14, 2, 15, kNone, kNone}), "");
}

// Once the first frame is on the screen, every picture that the game draws on
// is the control's own: none is still shared with the program's baked pixels,
// to be copied at the first click.
TEST_F(WindowScreen, AfterTheFirstFrameNoPictureDrawnOnIsStillShared) {
  QApplication::processEvents();
  const struct {
    const char* name;
    PictureBox* picture;
    QImage baked;
  } cases[] = {
      {"Picture5", form->Picture5, art::baked::buttonFace(art::ButtonWord::Start)},
      {"Picture6", form->Picture6, art::baked::buttonFace(art::ButtonWord::Help)},
      {"Picture7", form->Picture7, art::baked::buttonFace(art::ButtonWord::Record)},
      {"Picture8", form->Picture8, art::baked::buttonFace(art::ButtonWord::End)},
      {"Picture10", form->Picture10, art::baked::clockPanel()},
      {"Picture12", form->Picture12, art::baked::clockPanel()},
  };
  for (const auto& c : cases) {
    EXPECT_NE(c.picture->keptImage().constBits(), c.baked.constBits()) << c.name;
    EXPECT_EQ(c.picture->keptImage(), c.baked) << c.name << ": the picture itself changed";
  }
  // The card sheets are only read from and stay shared.
  EXPECT_EQ(form->Picture1->keptImage().constBits(), art::baked::cardSheet().constBits());
}
