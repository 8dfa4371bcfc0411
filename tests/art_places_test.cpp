// Tests of the stated colours at the stated places: table, frame, edges, buttons, clock, panels, icon.
#include <gtest/gtest.h>

#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

#include "window/art/art.h"

namespace {

const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);

// Places in rect whose colour is not colour, at most a few reported.
int countOther(const QImage& image, const QRect& rect, QRgb colour) {
  int wrong = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if ((image.pixel(x, y) | 0xff000000) != colour && wrong++ < 3)
        ADD_FAILURE() << "at " << x << "," << y << ": " << QColor(image.pixel(x, y)).name().toStdString()
                      << " instead of " << QColor(colour).name().toStdString();
  return wrong;
}

// A one-pixel line from (x0, y0) to (x1, y1), both ends included.
QRect line(int x0, int y0, int x1, int y1) { return QRect(QPoint(x0, y0), QPoint(x1, y1)); }

struct Mean {
  double red = 0, green = 0, blue = 0;
  int distinct = 0;
};

// Average colour of the pixels of rect outside hole, and how many colours it has.
Mean meanOf(const QImage& image, const QRect& rect, const QRect& hole = QRect()) {
  Mean mean;
  QSet<QRgb> colours;
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (hole.contains(x, y)) continue;
      const QRgb c = image.pixel(x, y);
      mean.red += qRed(c);
      mean.green += qGreen(c);
      mean.blue += qBlue(c);
      colours.insert(c);
      ++n;
    }
  mean.red /= n;
  mean.green /= n;
  mean.blue /= n;
  mean.distinct = static_cast<int>(colours.size());
  return mean;
}

void expectMottledAround(const Mean& mean, QRgb base, double tolerance) {
  EXPECT_NEAR(mean.red, qRed(base), tolerance);
  EXPECT_NEAR(mean.green, qGreen(base), tolerance);
  EXPECT_NEAR(mean.blue, qBlue(base), tolerance);
  EXPECT_GT(mean.distinct, 12) << "a mottle, not a flat colour";
}

// Sunken edge around inner: dark green and black above and left, pale green and white below and right.
void expectSunkenEdge(const QImage& image, const QRect& inner) {
  const int l = inner.left(), t = inner.top(), r = inner.right(), b = inner.bottom();
  EXPECT_EQ(countOther(image, line(l - 2, t - 2, r + 1, t - 2), art::darkGreen), 0) << "outer top";
  EXPECT_EQ(countOther(image, line(l - 2, t - 2, l - 2, b + 1), art::darkGreen), 0) << "outer left";
  EXPECT_EQ(countOther(image, line(l - 1, t - 1, r, t - 1), black), 0) << "inner top";
  EXPECT_EQ(countOther(image, line(l - 1, t - 1, l - 1, b), black), 0) << "inner left";
  EXPECT_EQ(countOther(image, line(l - 1, b + 1, r + 1, b + 1), art::paleGreen), 0) << "inner bottom";
  EXPECT_EQ(countOther(image, line(r + 1, t - 1, r + 1, b + 1), art::paleGreen), 0) << "inner right";
  EXPECT_EQ(countOther(image, line(l - 2, b + 2, r + 2, b + 2), white), 0) << "outer bottom";
  EXPECT_EQ(countOther(image, line(r + 2, t - 2, r + 2, b + 2), white), 0) << "outer right";
}

// Pixels near colour (each channel within 40).
int countNear(const QImage& image, const QRect& rect, QRgb colour) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (std::abs(qRed(c) - qRed(colour)) <= 40 && std::abs(qGreen(c) - qGreen(colour)) <= 40 &&
          std::abs(qBlue(c) - qBlue(colour)) <= 40)
        ++n;
    }
  return n;
}

// The OK plate: a black outline around a pink face with the word in dark blue.
void expectOkPlate(const QImage& image, const QRect& outline) {
  EXPECT_EQ(countOther(image, line(outline.left(), outline.top(), outline.right(), outline.top()), black), 0);
  EXPECT_EQ(countOther(image, line(outline.left(), outline.bottom(), outline.right(), outline.bottom()), black), 0);
  EXPECT_EQ(countOther(image, line(outline.left(), outline.top(), outline.left(), outline.bottom()), black), 0);
  EXPECT_EQ(countOther(image, line(outline.right(), outline.top(), outline.right(), outline.bottom()), black), 0);
  const QRect face = outline.adjusted(1, 1, -1, -1);
  EXPECT_GT(countNear(image, face, art::buttonPink), face.width() * face.height() / 2);
  EXPECT_GT(countNear(image, face, art::wordBlue), 25) << "the word OK";
}

TEST(ArtPlaces, TableAreaIsNavyInsideItsSunkenEdge) {
  const QImage table = art::tableArt();
  EXPECT_EQ(art::tableArea, line(32, 13, 762, 477));
  EXPECT_EQ(countOther(table, art::tableArea, art::navy), 0);
  expectSunkenEdge(table, art::tableArea);
}

TEST(ArtPlaces, TableFrameAndButtonStripAreMottledLime) {
  const QImage table = art::tableArt();
  expectMottledAround(meanOf(table, table.rect(), art::tableArea.adjusted(-2, -2, 2, 2)), art::lime, 8);
  // The strip under the table, where the buttons and the clock stand, is all frame.
  const Mean strip = meanOf(table, line(0, 480, 799, 545));
  expectMottledAround(strip, art::lime, 8);
  EXPECT_EQ(countNear(table, line(0, 480, 799, 545), art::navy), 0);
}

TEST(ArtPlaces, ButtonsHaveARaisedEdgeAroundAMottledPinkFace) {
  for (int word = 0; word < 4; ++word) {
    SCOPED_TRACE(word);
    const QImage face = art::buttonFace(static_cast<art::ButtonWord>(word));
    EXPECT_EQ(countOther(face, line(0, 0, 114, 0), white), 0);
    EXPECT_EQ(countOther(face, line(0, 0, 0, 30), white), 0);
    EXPECT_EQ(countOther(face, line(0, 31, 115, 31), black), 0);
    EXPECT_EQ(countOther(face, line(115, 0, 115, 31), black), 0);
    EXPECT_EQ(countOther(face, line(1, 30, 114, 30), art::darkMagenta), 0);
    EXPECT_EQ(countOther(face, line(114, 1, 114, 30), art::darkMagenta), 0);
    // Above and below the word the face is bare.
    expectMottledAround(meanOf(face, line(2, 2, 113, 4)), art::buttonPink, 10);
    expectMottledAround(meanOf(face, line(2, 27, 113, 29)), art::buttonPink, 10);
    EXPECT_GT(countNear(face, line(2, 2, 113, 29), art::wordBlue), 100) << "the word";
  }
}

TEST(ArtPlaces, ClockPanelHasThreePlainNavyCellsBetweenDarkGreenDividers) {
  const QImage clock = art::clockPanel();
  EXPECT_EQ(countOther(clock, line(34, 2, 34, 29), art::darkGreen), 0);
  EXPECT_EQ(countOther(clock, line(68, 2, 68, 29), art::darkGreen), 0);
  const QRect cells[] = {line(2, 2, 33, 29), line(35, 2, 67, 29), line(69, 2, 100, 29)};
  for (const QRect& cell : cells) EXPECT_EQ(countOther(clock, cell, art::navy), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(art::clockDigitCell[i], cells[i]);
  expectSunkenEdge(clock, line(2, 2, 100, 29));
}

TEST(ArtPlaces, RecordPanelHasItsFrameNavyAreaAndOkPlate) {
  const QImage panel = art::recordPanel();
  const QRect navyArea = line(15, 12, 229, 174);
  EXPECT_EQ(art::recordNavyArea, navyArea);
  EXPECT_EQ(art::recordOkOutline, line(93, 143, 149, 167));
  // Navy everywhere in the area but on the OK plate, so the four record lines stand on plain navy.
  const QRect plate = art::recordOkOutline;
  for (const QRect& part : {line(15, 12, 229, 142), line(15, 143, 92, 174), line(150, 143, 229, 174),
                            line(93, 168, 149, 174)})
    EXPECT_EQ(countOther(panel, part, art::navy), 0);
  expectSunkenEdge(panel, navyArea);
  expectOkPlate(panel, plate);
  // Raised outer edge and a lime frame about 13 pixels wide.
  EXPECT_EQ(countOther(panel, line(0, 0, 242, 0), white), 0);
  EXPECT_EQ(countOther(panel, line(0, 0, 0, 188), white), 0);
  EXPECT_EQ(countOther(panel, line(0, 189, 243, 189), black), 0);
  EXPECT_EQ(countOther(panel, line(243, 0, 243, 189), black), 0);
  EXPECT_EQ(countOther(panel, line(1, 188, 242, 188), art::darkGreen), 0);
  expectMottledAround(meanOf(panel, line(2, 2, 241, 187), navyArea.adjusted(-2, -2, 2, 2)), art::lime, 8);
}

TEST(ArtPlaces, HelpPanelIsNavyWithPinkTextCyanFigureAndOkPlate) {
  const QImage panel = art::helpPanel();
  EXPECT_EQ(art::helpOkOutline, line(338, 427, 394, 451));
  expectOkPlate(panel, art::helpOkOutline);
  for (QPoint corner : {QPoint(0, 0), QPoint(728, 0), QPoint(0, 455), QPoint(728, 455)})
    EXPECT_EQ(QColor(panel.pixel(corner)), QColor(art::navy));
  // Pink writing in the heading and in the rules on the left.
  EXPECT_GT(countNear(panel, line(0, 0, 300, 55), art::helpPink), 400);
  EXPECT_GT(countNear(panel, line(0, 60, 440, 420), art::helpPink), 5000);
  // The figure on the right: cyan lines, pink numbers, and nothing of it on the left.
  EXPECT_GT(countNear(panel, line(445, 60, 728, 420), art::figureCyan), 11 * 5 * 40);
  EXPECT_EQ(countNear(panel, line(0, 60, 440, 420), art::figureCyan), 0);
}

TEST(ArtPlaces, IconIsTheJokersHeadOnATransparentGround) {
  const QImage icon = art::windowIcon();
  for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
    EXPECT_EQ(qAlpha(icon.pixel(corner)), 0);
  EXPECT_EQ(qAlpha(icon.pixel(16, 17)), 255);
  // Laid on grey, so that only the figure can give black or white.
  QImage opaque(icon.size(), QImage::Format_RGB32);
  opaque.fill(QColor(128, 128, 128));
  QPainter(&opaque).drawImage(0, 0, icon);
  struct Feature {
    const char* name;
    QRgb colour;
    int atLeast;
  };
  const Feature features[] = {{"white face", white, 30},          {"black eyes", black, 3},
                        {"red nose", qRgb(235, 0, 0), 5},   {"cyan cap", qRgb(150, 245, 255), 30},
                        {"magenta ruff", qRgb(225, 0, 225), 30}, {"yellow button", qRgb(255, 230, 0), 2},
                        {"green button", qRgb(0, 200, 60), 2}};
  for (const Feature& feature : features)
    EXPECT_GE(countNear(opaque, opaque.rect(), feature.colour), feature.atLeast) << feature.name;
}

// ---- The help panel's layout: numbers clear of their lines, the OK plate clear of the rules, no bare patch ----

bool isCyan(QRgb c) { return qRed(c) < 100 && qGreen(c) > 150 && qBlue(c) > 150; }
bool isPinkish(QRgb c) { return qRed(c) > 60 && qRed(c) > qGreen(c) + 30; }

// Columns and rows of the address figure's grid: long cyan lines on the right.
struct Grid {
  std::vector<int> columns, rows;
};
Grid gridOf(const QImage& panel) {
  Grid grid;
  for (int x = 440; x < panel.width(); ++x) {
    int n = 0;
    for (int y = 0; y < panel.height(); ++y) n += isCyan(panel.pixel(x, y));
    if (n >= 100) grid.columns.push_back(x);
  }
  for (int y = 0; y < panel.height(); ++y) {
    int n = 0;
    for (int x = 440; x < panel.width(); ++x) n += isCyan(panel.pixel(x, y));
    if (n >= 200) grid.rows.push_back(y);
  }
  return grid;
}

TEST(ArtPlaces, HelpFigureNumbersStandClearOfTheirLines) {
  const QImage panel = art::helpPanel();
  const Grid grid = gridOf(panel);
  ASSERT_EQ(grid.columns.size(), 12u);
  ASSERT_EQ(grid.rows.size(), 6u);
  int across = 1000, down = 1000, pink = 0;
  for (int y = grid.rows.front(); y <= grid.rows.back(); ++y)
    for (int x = grid.columns.front(); x <= grid.columns.back(); ++x) {
      if (!isPinkish(panel.pixel(x, y))) continue;
      ++pink;
      for (int column : grid.columns) across = std::min(across, std::abs(x - column) - 1);
      for (int row : grid.rows) down = std::min(down, std::abs(y - row) - 1);
    }
  EXPECT_GT(pink, 54 * 20) << "the numbers are there";
  EXPECT_GE(across, 5) << "clear pixels between a number and the lines beside it";
  EXPECT_GE(down, 5) << "clear pixels between a number and the lines above and below it";
}

TEST(ArtPlaces, HelpOkPlateStandsClearOfTheRules) {
  const QImage panel = art::helpPanel();
  const QRect plate = art::helpOkOutline;
  int nearest = 1000;
  for (int y = 0; y < panel.height(); ++y)
    for (int x = 0; x < panel.width(); ++x) {
      if (plate.adjusted(-1, -1, 1, 1).contains(x, y) || !isPinkish(panel.pixel(x, y))) continue;
      const int dx = std::max({plate.left() - x, 0, x - plate.right()});
      const int dy = std::max({plate.top() - y, 0, y - plate.bottom()});
      nearest = std::min(nearest, static_cast<int>(std::hypot(dx, dy)) - 1);
    }
  EXPECT_GE(nearest, 16) << "clear pixels between the OK plate and the nearest writing";
}

// The largest all-navy rectangle of the panel from row top down (a bare patch).
QRect largestBarePatch(const QImage& panel, int top) {
  std::vector<int> height(static_cast<size_t>(panel.width()), 0);
  QRect best;
  for (int y = top; y < panel.height(); ++y) {
    for (int x = 0; x < panel.width(); ++x)
      height[static_cast<size_t>(x)] = (panel.pixel(x, y) | 0xff000000) == art::navy ? height[static_cast<size_t>(x)] + 1 : 0;
    for (int x = 0; x < panel.width(); ++x) {
      int l = x, r = x;
      const int h = height[static_cast<size_t>(x)];
      if (h == 0) continue;
      while (l > 0 && height[static_cast<size_t>(l - 1)] >= h) --l;
      while (r + 1 < panel.width() && height[static_cast<size_t>(r + 1)] >= h) ++r;
      if ((r - l + 1) * h > best.width() * best.height()) best = QRect(l, y - h + 1, r - l + 1, h);
    }
  }
  return best;
}

// Under the heading, the rules on the left and the figures on the right fill the panel.
TEST(ArtPlaces, HelpPanelLeavesNoLargeBarePatch) {
  const QRect patch = largestBarePatch(art::helpPanel(), 60);
  EXPECT_LT(patch.width() * patch.height(), 200 * 100)
      << patch.width() << " x " << patch.height() << " at " << patch.x() << ", " << patch.y();
}

}  // namespace
