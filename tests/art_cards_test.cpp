// Tests of the card sheet: every card picture distinct, pips and colours by suit and rank, plain navy cells.
#include <gtest/gtest.h>

#include <QRect>
#include <vector>

#include "window/art/art.h"

namespace {

QImage cell(const QImage& sheet, QPoint at) {
  return sheet.copy(at.x() * art::cellWidth, at.y() * art::cellHeight, art::cellWidth, art::cellHeight);
}

QImage cardPicture(const QImage& sheet, int code) {
  return code >= 52 ? cell(sheet, art::jokerCell) : cell(sheet, QPoint(code % 13, code / 13));
}

bool isRedSuit(int code) { return code / 13 == 1 || code / 13 == 2; }

// Ink of a suit: clearly red (for diamonds and hearts) or clearly dark (for clubs and spades).
bool isInk(QRgb c, bool red) {
  return red ? (qRed(c) > 160 && qGreen(c) < 110 && qBlue(c) < 110) : (qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110);
}

// Separate blobs of ink inside rect (8-connected).
int inkBlobs(const QImage& card, const QRect& rect, bool red) {
  std::vector<char> seen(static_cast<size_t>(card.width() * card.height()), 0);
  int blobs = 0;
  std::vector<QPoint> stack;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (seen[static_cast<size_t>(y * card.width() + x)] || !isInk(card.pixel(x, y), red)) continue;
      ++blobs;
      stack.push_back({x, y});
      seen[static_cast<size_t>(y * card.width() + x)] = 1;
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q(p.x() + dx, p.y() + dy);
            if (!rect.contains(q) || seen[static_cast<size_t>(q.y() * card.width() + q.x())]) continue;
            if (!isInk(card.pixel(q), red)) continue;
            seen[static_cast<size_t>(q.y() * card.width() + q.x())] = 1;
            stack.push_back(q);
          }
      }
    }
  return blobs;
}

class ArtCards : public ::testing::Test {
protected:
  static void SetUpTestSuite() { sheet_ = new QImage(art::cardSheet()); }
  static void TearDownTestSuite() { delete sheet_; }
  static const QImage& sheet() { return *sheet_; }

private:
  static QImage* sheet_;
};
QImage* ArtCards::sheet_ = nullptr;

TEST_F(ArtCards, EveryCardPictureIsDifferentAndNoneLooksLikeTheBackOrAnEmptyCell) {
  // Codes 0..52: the 52 faces and the joker (code 53 shows the same joker).
  std::vector<QImage> pictures;
  for (int code = 0; code <= 52; ++code) pictures.push_back(cardPicture(sheet(), code));
  const QImage back = cell(sheet(), art::backCell), empty = cell(sheet(), art::emptyCell);
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_FALSE(pictures[i] == back) << "code " << i;
    EXPECT_FALSE(pictures[i] == empty) << "code " << i;
    for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_FALSE(pictures[i] == pictures[j]) << i << " and " << j;
  }
  EXPECT_FALSE(back == empty);
  EXPECT_TRUE(cardPicture(sheet(), 52) == cardPicture(sheet(), 53));
}

TEST_F(ArtCards, EmptyCellUnusedCellsAndLastRowArePlainNavy) {
  const QColor navy(art::navy);
  auto allNavy = [&](const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (QColor(sheet().pixel(x, y)) != navy) return false;
    return true;
  };
  EXPECT_TRUE(allNavy(QRect(art::emptyCell.x() * 63, 344, 63, 86)));
  EXPECT_TRUE(allNavy(QRect(3 * 63, 344, 10 * 63, 86)));
  EXPECT_TRUE(allNavy(QRect(0, 430, 819, 1)));
}

TEST_F(ArtCards, CardsAreWhiteWithABlackOutlineOnNavy) {
  for (int code = 0; code <= 52; ++code) {
    SCOPED_TRACE(code);
    const QImage card = cardPicture(sheet(), code);
    EXPECT_EQ(QColor(card.pixel(0, 0)), QColor(art::navy));       // round corner, table showing
    EXPECT_EQ(QColor(card.pixel(62, 85)), QColor(art::navy));
    EXPECT_EQ(QColor(card.pixel(31, 1)), QColor(Qt::black));      // outline, four sides
    EXPECT_EQ(QColor(card.pixel(31, 84)), QColor(Qt::black));
    EXPECT_EQ(QColor(card.pixel(1, 43)), QColor(Qt::black));
    EXPECT_EQ(QColor(card.pixel(61, 43)), QColor(Qt::black));
    EXPECT_EQ(QColor(card.pixel(3, 43)), QColor(Qt::white));      // white card inside
  }
}

// Pip cards: between the corner indices there is one blob of ink per pip, in the suit's colour only.
TEST_F(ArtCards, PipCardsShowOnePipPerPointInTheirSuitsColour) {
  const QRect pipArea(16, 5, 31, 76);
  for (int code = 0; code < 52; ++code) {
    const int rank = code % 13;
    if (rank >= 10) continue;
    SCOPED_TRACE(code);
    const QImage card = cardPicture(sheet(), code);
    EXPECT_EQ(inkBlobs(card, pipArea, isRedSuit(code)), rank + 1);
    EXPECT_EQ(inkBlobs(card, pipArea, !isRedSuit(code)), 0) << "ink of the other colour";
  }
}

// The rank and suit sign in the top-left corner stand again, upside down, in the bottom-right.
TEST_F(ArtCards, CornerIndicesAreRepeatedUpsideDown) {
  const QRect corner(1, 2, 14, 29);
  for (int code = 0; code <= 52; ++code) {
    SCOPED_TRACE(code);
    const QImage card = cardPicture(sheet(), code);
    int differences = 0, ink = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
      for (int x = corner.left(); x <= corner.right(); ++x) {
        differences += card.pixel(x, y) != card.pixel(62 - x, 85 - y);
        ink += isInk(card.pixel(x, y), code < 52 ? isRedSuit(code) : true);
      }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(ink, 20) << "an index is there";
  }
}

// The corner indices of different ranks differ, and those of one rank in two suits of a colour differ by the sign.
TEST_F(ArtCards, CornerIndicesTellEveryCardApart) {
  const QRect corner(1, 2, 14, 29);
  for (int a = 0; a < 52; ++a)
    for (int b = a + 1; b < 52; ++b)
      EXPECT_FALSE(cardPicture(sheet(), a).copy(corner) == cardPicture(sheet(), b).copy(corner)) << a << " and " << b;
}

TEST_F(ArtCards, CourtCardsAreFramedFiguresThatReadBothWays) {
  for (int code = 0; code < 52; ++code) {
    if (code % 13 < 10) continue;
    SCOPED_TRACE(code);
    const QImage card = cardPicture(sheet(), code);
    int differences = 0, colours = 0;
    for (int y = 0; y < 86; ++y)
      for (int x = 0; x < 63; ++x) differences += card.pixel(x, y) != card.pixel(62 - x, 85 - y);
    EXPECT_EQ(differences, 0);
    // Frame lines left and right of the figure, and a figure in several colours.
    EXPECT_EQ(QColor(card.pixel(14, 20)), QColor(Qt::black));
    EXPECT_EQ(QColor(card.pixel(48, 20)), QColor(Qt::black));
    const QRgb dress[] = {qRgb(220, 20, 30), qRgb(30, 60, 200), qRgb(255, 200, 20), qRgb(255, 222, 186)};
    for (QRgb c : dress)
      for (int y = 8; y < 78; ++y)
        for (int x = 16; x < 47; ++x)
          if (card.pixel(x, y) == c) {
            ++colours;
            y = 78;
            break;
          }
    EXPECT_EQ(colours, 4) << "red, blue, gold and skin";
  }
}

TEST_F(ArtCards, JokerAndBackShowWhatTheyStandFor) {
  const QImage joker = cell(sheet(), art::jokerCell);
  const QImage back = cell(sheet(), art::backCell);
  auto count = [](const QImage& image, const QRect& rect, auto&& test) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) n += test(image.pixel(x, y));
    return n;
  };
  // The word JOKER down the left edge and, turned, down the right.
  auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
  EXPECT_GT(count(joker, QRect(2, 4, 12, 78), red), 60);
  EXPECT_GT(count(joker, QRect(49, 4, 12, 78), red), 60);
  // The clown: cyan cap and magenta ruff.
  auto cyan = [](QRgb c) { return qRed(c) < 190 && qGreen(c) > 220 && qBlue(c) > 220; };
  auto magenta = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) > 200; };
  EXPECT_GT(count(joker, QRect(15, 4, 33, 40), cyan), 60);
  EXPECT_GT(count(joker, QRect(15, 4, 33, 40), magenta), 40);
  // The back: a white margin, a light green field and the title in blue.
  auto lightGreen = [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 200 && qBlue(c) < 200; };
  auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 80 && qGreen(c) < 80; };
  EXPECT_EQ(QColor(back.pixel(3, 43)), QColor(Qt::white));
  EXPECT_GT(count(back, back.rect(), lightGreen), 63 * 86 / 3);
  EXPECT_GT(count(back, QRect(6, 33, 51, 20), blue), 40);
}

}  // namespace
