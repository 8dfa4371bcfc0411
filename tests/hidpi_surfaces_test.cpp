// Kept images on a screen of ratio 2: twice the device pixels, copies in logical places, edges drawn finer than a logical pixel.
//
// This program runs with QT_SCALE_FACTOR=2 (see tests/CMakeLists.txt).
#include <QSet>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "support/window_fixture.h"
#include "window/art/art.h"

namespace {

constexpr int kRatio = 2;

// The device block of a logical rectangle.
QRect deviceRect(const QRect& logical) { return {logical.topLeft() * kRatio, logical.size() * kRatio}; }

// Device pixels of rectangle a in x that differ from those of b in y (same logical size).
int differingDevicePixels(const QImage& x, QPoint a, const QImage& y, QPoint b, QSize size) {
  return WindowTest::differingPixels(x, a * kRatio, y, b * kRatio, size * kRatio);
}

// Logical pixels inside rect whose ratio x ratio device square holds more than one
// colour: none at all in a picture that was drawn at ratio 1 and blown up.
int finerThanLogical(const QImage& image, const QRect& logical) {
  int squares = 0;
  for (int y = logical.top(); y <= logical.bottom(); ++y)
    for (int x = logical.left(); x <= logical.right(); ++x) {
      const QRgb first = image.pixel(x * kRatio, y * kRatio);
      bool mixed = false;
      for (int dy = 0; dy < kRatio && !mixed; ++dy)
        for (int dx = 0; dx < kRatio && !mixed; ++dx) mixed = image.pixel(x * kRatio + dx, y * kRatio + dy) != first;
      squares += mixed;
    }
  return squares;
}

class HiDpiSurfaces : public WindowTest {
protected:
  void SetUp() override {
    ASSERT_EQ(keptImageRatio(), kRatio) << "this program must run on a screen of ratio 2";
    WindowTest::SetUp();
  }

  // A deal with every kind of picture: faces of all four suits, a court card, the jokers.
  void dealSample() {
    std::array<std::int16_t, 54> cards{};
    for (int a = 0; a < 54; ++a) cards[static_cast<size_t>(a)] = static_cast<std::int16_t>(a);
    dealFixed(cards);
  }
};

TEST_F(HiDpiSurfaces, EveryKeptImageHasTwiceTheDevicePixelsOfItsLogicalSize) {
  struct Case {
    std::string name;
    Surface* surface;
    QSize logical;
  };
  const std::vector<Case> cases = {
      {"window", form.get(), {792, 541}},        {"card sheet", form->Picture1, {819, 431}},
      {"highlighted table", form->Picture2, {802, 542}}, {"table", form->Picture3, {800, 546}},
      {"tinted sheet", form->Picture4, {819, 431}}, {"START", form->Picture5, {116, 32}},
      {"END", form->Picture8, {116, 32}},          {"scratch", form->Picture9, {116, 32}},
      {"clock", form->Picture12, {103, 32}},       {"record panel", form->Picture13, {244, 190}},
      {"help panel", form->Picture14, {729, 456}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage& image = c.surface->keptImage();
    EXPECT_EQ(image.size(), c.logical * kRatio);
    EXPECT_EQ(image.devicePixelRatio(), kRatio);
    EXPECT_EQ(image.deviceIndependentSize().toSize(), c.logical);
  }
}

// Each picture is drawn at the screen's ratio, not drawn at ratio 1 and scaled up.
TEST_F(HiDpiSurfaces, EveryPictureIsTheArtDrawnAtRatioTwo) {
  const QImage sheet = art::cardSheet(kRatio);
  struct Case {
    std::string name;
    PictureBox* box;
    QImage drawn;
  };
  const std::vector<Case> cases = {
      {"card sheet", form->Picture1, sheet},
      {"tinted sheet", form->Picture4, art::tintedSheet(sheet)},
      {"START", form->Picture5, art::buttonFace(art::ButtonWord::Start, kRatio)},
      {"RECORD", form->Picture7, art::buttonFace(art::ButtonWord::Record, kRatio)},
      {"blank clock", form->Picture11, art::clockPanel(kRatio)},
      {"record panel", form->Picture13, art::recordPanel(kRatio)},
      {"help panel", form->Picture14, art::helpPanel(kRatio)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.drawn.size(), c.box->keptImage().size());
    EXPECT_EQ(WindowTest::differingPixels(c.box->keptImage(), {0, 0}, c.drawn, {0, 0}, c.drawn.size()), 0);
  }
  // The table image holds the table artwork wherever no cell is drawn.
  const QImage table = art::tableArt(kRatio);
  EXPECT_EQ(differingDevicePixels(form->Picture3->keptImage(), {0, 0}, table, {0, 0}, {800, 30}), 0);
  EXPECT_EQ(differingDevicePixels(form->Picture3->keptImage(), {0, 460}, table, {0, 460}, {800, 86}), 0);
}

// The table is put together from the sheets by logical rectangles; each lands,
// device pixel for device pixel, at the same logical place.
TEST_F(HiDpiSurfaces, CopiesOfLogicalRectanglesLandAtTheSameLogicalPlace) {
  dealSample();
  struct Case {
    int address;
    QPoint sheetCell;  // column, row on the card sheets
  };
  const Case cases[] = {{0, {0, 0}}, {7, {7, 0}}, {25, {12, 1}}, {38, {12, 2}}, {51, {12, 3}}, {52, {0, 4}}, {53, {0, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const QPoint on = cellRect(c.address).topLeft(), from(c.sheetCell.x() * 63, c.sheetCell.y() * 86);
    EXPECT_EQ(differingDevicePixels(form->Picture3->keptImage(), on, form->Picture1->keptImage(), from, {63, 86}), 0);
    EXPECT_EQ(differingDevicePixels(form->Picture2->keptImage(), on, form->Picture4->keptImage(), from, {63, 86}), 0);
    EXPECT_EQ(differingDevicePixels(form->keptImage(), on, form->Picture1->keptImage(), from, {63, 86}), 0);
  }
  // Showing the table copies 804 x 544 from an 800 x 546 image onto 792 x 541:
  // all that fits, and nothing shifted.
  EXPECT_EQ(differingDevicePixels(form->keptImage(), {0, 0}, form->Picture3->keptImage(), {0, 0}, {792, 541}), 0);
}

TEST_F(HiDpiSurfaces, APickedCardIsCopiedHighlightedIntoItsOwnCellOnly) {
  dealSample();
  const QImage before = windowImage();
  systemClick(cellCentre(12));
  ASSERT_EQ(form->pickstate, 1);
  EXPECT_EQ(form->pickcell[0], 12) << "pointer positions stay logical";
  const QRect cell = cellRect(12);
  EXPECT_EQ(differingDevicePixels(form->keptImage(), cell.topLeft(), form->Picture2->keptImage(), cell.topLeft(),
                                  cell.size()),
            0);
  EXPECT_EQ(differingOutside(form->keptImage(), before, deviceRect(cell)), 0);
}

// A copy between surfaces of different ratios still keeps its logical place.
TEST_F(HiDpiSurfaces, ACopyFromAnImageOfRatioOneIsScaledIntoPlace) {
  struct Plain : Surface {
    QImage image;
    QImage& keptImage() override { return image; }
    void refresh() override {}
  } plain;
  plain.image = QImage(20, 10, QImage::Format_RGB32);
  plain.image.fill(qRgb(10, 200, 30));
  bitBlt(*form, 100, 50, 20, 10, plain, 0, 0);
  const QImage& window = form->keptImage();
  EXPECT_EQ(window.pixel(200, 100), qRgb(10, 200, 30));
  EXPECT_EQ(window.pixel(239, 119), qRgb(10, 200, 30));
  EXPECT_NE(window.pixel(240, 119), qRgb(10, 200, 30));
  EXPECT_NE(window.pixel(199, 100), qRgb(10, 200, 30));
}

// The pressed look's three outlines cover whole logical pixels: three logical
// rings are six device rings, and the release restores the face exactly.
TEST_F(HiDpiSurfaces, ThePressedLooksOutlinesCoverWholeLogicalPixels) {
  const QImage face = form->Picture5->keptImage().copy();
  systemMove(startButton());
  systemPress(startButton());
  const QImage& pressed = form->Picture5->keptImage();
  int notBlack = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 232; ++x) {
      const bool ring = x < 6 || y < 6 || x >= 226 || y >= 58;
      if (ring && pressed.pixel(x, y) != qRgb(0, 0, 0)) ++notBlack;
    }
  EXPECT_EQ(notBlack, 0);
  EXPECT_EQ(differingInside(pressed, face, QRect(6, 6, 220, 52)), 0) << "nothing inside the frame changed";
  systemRelease(startButton());
  EXPECT_EQ(form->Picture5->keptImage(), face);
}

// Edges and letters are drawn at the screen's pixels, not blown up from ratio 1:
// along a card's outline and in the words there are device squares of mixed
// colours, and in-between colours where the card meets the table.
TEST_F(HiDpiSurfaces, EdgesAndLettersAreDrawnFinerThanALogicalPixel) {
  dealSample();
  struct Case {
    std::string name;
    const QImage* image;
    QRect logical;
    int atLeast;
  };
  const QImage& window = form->keptImage();
  const QRect corner = QRect(cellRect(0).topLeft(), QSize(8, 8));  // the card's rounded top-left corner
  const std::vector<Case> cases = {
      {"card corner on the window", &window, corner, 4},
      {"card index on the window", &window, QRect(cellRect(0).topLeft() + QPoint(2, 3), QSize(13, 28)), 20},
      {"a court figure", &window, QRect(cellRect(10).topLeft() + QPoint(16, 8), QSize(31, 34)), 60},
      {"word on START", &form->Picture5->keptImage(), QRect(4, 4, 108, 24), 60},
      {"OK plate of the record panel", &form->Picture13->keptImage(), QRect(94, 144, 55, 23), 10},
      {"rules on the help panel", &form->Picture14->keptImage(), QRect(20, 60, 400, 340), 500},
  };
  for (const Case& c : cases) EXPECT_GE(finerThanLogical(*c.image, c.logical), c.atLeast) << c.name;

  QSet<QRgb> between;
  const QRect d = deviceRect(corner);
  for (int y = d.top(); y <= d.bottom(); ++y)
    for (int x = d.left(); x <= d.right(); ++x) {
      const QRgb c = window.pixel(x, y);
      if (c != qRgb(0, 0, 128) && c != qRgb(0, 0, 0) && c != qRgb(255, 255, 255)) between.insert(c);
    }
  EXPECT_GE(between.size(), 3) << "smoothed colours between the navy table, the black outline and the white card";
}

}  // namespace
