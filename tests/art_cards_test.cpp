// Tests of the card sheet: every card picture distinct, pips and colours by suit and rank, plain navy cells.
#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <cmath>
#include <iterator>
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
    EXPECT_EQ(QColor(card.pixel(16, 20)), QColor(Qt::black));
    EXPECT_EQ(QColor(card.pixel(46, 20)), QColor(Qt::black));
    auto shows = [&card](QRgb c) {
      for (int y = 8; y < 78; ++y)
        for (int x = 17; x < 46; ++x)
          if (card.pixel(x, y) == c) return true;
      return false;
    };
    EXPECT_TRUE(shows(qRgb(255, 222, 186))) << "skin";
    for (QRgb c : {qRgb(220, 20, 30), qRgb(30, 60, 200), qRgb(255, 200, 20), qRgb(20, 140, 60)}) colours += shows(c);
    EXPECT_GE(colours, 3) << "three of red, blue, gold and green";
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

// ---- Clearances on the faces: ink as blobs, and the distance between them ----

// Ink of any colour on the white card: anything clearly darker than white in some channel.
bool isMark(QRgb c) { return qMin(qRed(c), qMin(qGreen(c), qBlue(c))) < 200; }

// Blobs of marks inside rect (8-connected), each a list of its pixels.
std::vector<std::vector<QPoint>> markBlobs(const QImage& card, const QRect& rect) {
  std::vector<std::vector<QPoint>> blobs;
  std::vector<char> seen(static_cast<size_t>(card.width() * card.height()), 0);
  auto index = [&](QPoint p) { return static_cast<size_t>(p.y() * card.width() + p.x()); };
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (seen[index({x, y})] || !isMark(card.pixel(x, y))) continue;
      std::vector<QPoint> blob, stack{{x, y}};
      seen[index({x, y})] = 1;
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        blob.push_back(p);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q(p.x() + dx, p.y() + dy);
            if (!rect.contains(q) || seen[index(q)] || !isMark(card.pixel(q))) continue;
            seen[index(q)] = 1;
            stack.push_back(q);
          }
      }
      blobs.push_back(std::move(blob));
    }
  return blobs;
}

// Clear pixels between the nearest pixels of two sets (0: they touch).
double gapBetween(const std::vector<QPoint>& a, const std::vector<QPoint>& b) {
  double best = 1e9;
  for (QPoint p : a)
    for (QPoint q : b) best = std::min(best, std::hypot(p.x() - q.x(), p.y() - q.y()));
  return best - 1;
}

bool touches(const std::vector<QPoint>& blob, const QRect& rect) {
  return std::any_of(blob.begin(), blob.end(), [&](QPoint p) { return rect.contains(p); });
}

// Inside the outline; the top-left index is what reaches into its corner.
const QRect cardInside(3, 3, 57, 80);
const QRect indexCorner(3, 3, 10, 25);
const QRect turnedIndexCorner(50, 58, 10, 25);

// The corner index apart from every other mark on the card: pips, frame and figure.
TEST_F(ArtCards, CornerIndicesStandClearOfPipsAndFrames) {
  for (int code = 0; code < 52; ++code) {
    SCOPED_TRACE(code);
    const QImage card = cardPicture(sheet(), code);
    std::vector<QPoint> index, rest;
    for (const auto& blob : markBlobs(card, cardInside)) {
      if (touches(blob, indexCorner)) index.insert(index.end(), blob.begin(), blob.end());
      else if (!touches(blob, turnedIndexCorner)) rest.insert(rest.end(), blob.begin(), blob.end());
    }
    ASSERT_FALSE(index.empty());
    ASSERT_FALSE(rest.empty());
    EXPECT_GE(gapBetween(index, rest), 3.0) << "pixels clear between the index and the nearest mark";
  }
}

// Pips apart from each other, the crowded middles of the nine and the ten included.
TEST_F(ArtCards, PipsStandClearOfEachOther) {
  for (int code = 0; code < 52; ++code) {
    const int rank = code % 13;
    if (rank == 0 || rank >= 10) continue;
    SCOPED_TRACE(code);
    const QImage card = cardPicture(sheet(), code);
    std::vector<std::vector<QPoint>> pips;
    for (auto& blob : markBlobs(card, cardInside))
      if (!touches(blob, indexCorner) && !touches(blob, turnedIndexCorner)) pips.push_back(std::move(blob));
    ASSERT_EQ(static_cast<int>(pips.size()), rank + 1) << "one blob per pip: none run together";
    double closest = 1e9;
    for (size_t i = 0; i < pips.size(); ++i)
      for (size_t j = i + 1; j < pips.size(); ++j) closest = std::min(closest, gapBetween(pips[i], pips[j]));
    EXPECT_GE(closest, 3.0);
  }
}

// Share of the rank's ink that is solid rather than a grey edge.
double solidShare(const QImage& card, bool red) {
  int solid = 0, marks = 0;
  for (int y = 3; y <= 16; ++y)
    for (int x = 2; x <= 16; ++x) {
      const QRgb c = card.pixel(x, y);
      if (!isMark(c)) continue;
      ++marks;
      solid += red ? (qGreen(c) < 64 && qBlue(c) < 64) : (qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 64);
    }
  return marks ? static_cast<double>(solid) / marks : 0;
}

// The ten's two figures print as solid as the single figures of the other ranks
// on average, not squeezed into grey strokes.
TEST_F(ArtCards, TheTensIndexIsAsSolidAsTheOthers) {
  for (int suit = 0; suit < 4; ++suit) {
    SCOPED_TRACE(suit);
    const bool red = suit == 1 || suit == 2;
    double others = 0;
    for (int rank = 0; rank < 13; ++rank)
      if (rank != 9) others += solidShare(cardPicture(sheet(), suit * 13 + rank), red) / 12;
    EXPECT_GE(solidShare(cardPicture(sheet(), suit * 13 + 9), red), others);
  }
}

// The title on the card back keeps a white margin inside its oval.
TEST_F(ArtCards, TheTitleOnTheBackStandsClearInsideItsOval) {
  const QImage back = cell(sheet(), art::backCell);
  auto blue = [](QRgb c) { return qBlue(c) - qMax(qRed(c), qGreen(c)) > 50; };
  auto green = [](QRgb c) { return qGreen(c) - qMax(qRed(c), qBlue(c)) > 20; };
  std::vector<QPoint> title, oval;
  for (int y = 0; y < art::cellHeight; ++y)
    for (int x = 0; x < art::cellWidth; ++x) {
      if (blue(back.pixel(x, y))) title.push_back({x, y});
      if (green(back.pixel(x, y))) oval.push_back({x, y});
    }
  ASSERT_GT(title.size(), 40u);
  EXPECT_GE(gapBetween(title, oval), 2.0) << "white pixels between the letters and the green";
}

// Same rank, different suits: the figures are dressed differently, not only marked with another sign.
TEST_F(ArtCards, CourtFiguresDifferBySuit) {
  const QRgb dressColours[] = {qRgb(220, 20, 30), qRgb(30, 60, 200), qRgb(255, 200, 20)};
  for (int rank = 10; rank < 13; ++rank) {
    std::vector<std::vector<int>> counts;
    for (int suit = 0; suit < 4; ++suit) {
      const QImage card = cardPicture(sheet(), suit * 13 + rank);
      std::vector<int> n(std::size(dressColours), 0);
      for (int y = 0; y < art::cellHeight; ++y)
        for (int x = 0; x < art::cellWidth; ++x)
          for (size_t k = 0; k < std::size(dressColours); ++k) n[k] += card.pixel(x, y) == dressColours[k];
      counts.push_back(n);
    }
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) EXPECT_NE(counts[a], counts[b]) << "rank " << rank << ", suits " << a << " and " << b;
  }
}

}  // namespace
