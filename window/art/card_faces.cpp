// The ordinary card faces: white card, corner indices, pips for ace to ten, frame for the court cards.
#include "window/art/art.h"
#include "window/art/kit.h"

#include <vector>

namespace art::kit {
namespace {

// The card covers x 1..61, y 1..84 of its cell; a 180-degree turn about its
// centre (31.5, 43) maps it onto itself.
constexpr qreal centreX = 31.5;
constexpr qreal centreY = 43.0;
// Pip centres sit on half pixels, mirrored about the centre, so the same
// stamp serves every pip of a suit.
constexpr qreal left = 21.5, middle = centreX, right = 41.5;
constexpr qreal top = 14.5, bottom = 71.5;  // with 33.5 and 52.5: four rows 19 apart

const char* const rankText[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Pip centres for the two (rank 1) to the ten (rank 9).
std::vector<QPointF> pipsFor(int rank) {
  const qreal mid = centreY;
  const qreal upperMiddle = 28.5, lowerMiddle = 57.5;  // the seven and the eight
  const qreal row1 = 33.5, row2 = 52.5;                // the nine and the ten
  const qreal upperTen = 23.5, lowerTen = 62.5;
  switch (rank) {
    case 1: return {{middle, top}, {middle, bottom}};
    case 2: return {{middle, top}, {middle, mid}, {middle, bottom}};
    case 3: return {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    case 4: return {{left, top}, {right, top}, {middle, mid}, {left, bottom}, {right, bottom}};
    case 5: return {{left, top}, {right, top}, {left, mid}, {right, mid}, {left, bottom}, {right, bottom}};
    case 6:
      return {{left, top}, {right, top}, {middle, upperMiddle}, {left, mid}, {right, mid},
              {left, bottom}, {right, bottom}};
    case 7:
      return {{left, top}, {right, top}, {middle, upperMiddle}, {left, mid}, {right, mid},
              {middle, lowerMiddle}, {left, bottom}, {right, bottom}};
    case 8:
      return {{left, top}, {right, top}, {left, row1}, {right, row1}, {middle, mid},
              {left, row2}, {right, row2}, {left, bottom}, {right, bottom}};
    case 9:
      return {{left, top}, {right, top}, {middle, upperTen}, {left, row1}, {right, row1},
              {left, row2}, {right, row2}, {middle, lowerTen}, {left, bottom}, {right, bottom}};
    default: return {};
  }
}

// Rank and suit sign in the top-left corner; the other corner is its half-turned copy.
void drawIndex(QPainter& painter, SuitStamps& stamps, Suit suit, int rank) {
  const QFont font = latinFont(QStringLiteral("DejaVu Sans"), 13, true, false);
  painter.setFont(font);
  painter.setPen(inkOf(suit));
  const QString text = QString::fromLatin1(rankText[rank]);
  if (rank == 9) {
    // "10" is squeezed so it fits the narrow corner like the single figures.
    painter.save();
    painter.translate(8.5, 0);
    painter.scale(0.72, 1.0);
    painter.drawText(QRectF(-12, 3, 24, 15), Qt::AlignHCenter | Qt::AlignTop, text);
    painter.restore();
  } else {
    painter.drawText(QRectF(1.5, 3, 14, 15), Qt::AlignHCenter | Qt::AlignTop, text);
  }
  stamps.draw(painter, suit, QPointF(8.5, 23.5), 9.0);
}

// The nine and the ten have their pips closer together, so a little smaller.
qreal pipHeight(Suit suit, int rank) {
  const qreal height = rank >= 8 ? 10.5 : 12.0;
  return suit == Suit::Diamonds ? height + 1.5 : height;
}

}  // namespace

QImage cardBlank(int ratio) {
  QImage card = canvas(QSize(cellWidth, cellHeight), ratio);
  card.fill(QColor(navy));
  QPainter painter(&card);
  smooth(painter);
  painter.setPen(QPen(Qt::black, 1.0));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(1.5, 1.5, 60, 83), 4, 4);
  return card;
}

void mirrorHalfTurn(QImage& card, const QRect& part) {
  // In device pixels: a half turn maps (x, y) to (width - 1 - x, height - 1 - y).
  const int r = ratioOf(card);
  const QRect device(part.topLeft() * r, part.size() * r);
  for (int y = device.top(); y <= device.bottom(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(card.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(card.scanLine(card.height() - 1 - y));
    for (int x = device.left(); x <= device.right(); ++x) to[card.width() - 1 - x] = from[x];
  }
}

QImage cardFace(const QImage& blank, SuitStamps& stamps, Suit suit, int rank) {
  QImage card = blank.copy();
  QPainter painter(&card);
  smooth(painter);
  drawIndex(painter, stamps, suit, rank);

  if (rank >= 10) {
    // The framed figure: draw the upper half of the card and copy it
    // half-turned onto the lower half.
    const QRectF frame(14.5, 6.5, 34, 73);
    painter.save();
    painter.translate(frame.topLeft());
    painter.setClipRect(QRectF(0, 0, frame.width(), centreY - frame.top()));
    drawCourtHalf(painter, suit, rank, frame.width(), frame.height() / 2);
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawRect(frame);
    // Half of the soft line between the two figures; the copy adds the other half.
    painter.fillRect(QRect(15, 42, 33, 1), QColor(0, 0, 0, 120));
    painter.end();
    mirrorHalfTurn(card, QRect(0, 0, cellWidth, cellHeight / 2));
    return card;
  }

  painter.end();
  mirrorHalfTurn(card, QRect(0, 0, 15, 31));
  painter.begin(&card);
  smooth(painter);
  if (rank == 0) {
    stamps.draw(painter, suit, QPointF(centreX, centreY), suit == Suit::Diamonds ? 30.0 : 28.0);
  } else {
    // Pips below the middle stand upside down, as on a real card.
    const qreal height = pipHeight(suit, rank);
    for (QPointF at : pipsFor(rank)) stamps.draw(painter, suit, at, at.y() > centreY + 0.5 ? -height : height);
  }
  return card;
}

}  // namespace art::kit
