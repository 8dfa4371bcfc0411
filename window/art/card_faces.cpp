// The ordinary card faces: white card, corner indices, pips for ace to ten, frame for the court cards.
#include "window/art/art.h"
#include "window/art/kit.h"

#include <QFontMetricsF>
#include <cmath>
#include <vector>

namespace art::kit {
namespace {

// The card covers x 1..61, y 1..84 of its cell; a 180-degree turn about its
// centre (31.5, 43) maps it onto itself.
constexpr qreal centreX = 31.5;
constexpr qreal centreY = 43.0;
// Pip centres are mirrored about the centre, so each pip and its half-turned
// twin fall alike on the pixels. The side columns keep a clear gap from the
// corner indices, whose ink ends at x 13.
constexpr qreal left = 23.0, middle = centreX, right = 40.0;
constexpr qreal top = 14.5, bottom = 71.5;

const char* const rankText[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Pip centres for the two (rank 1) to the ten (rank 9).
std::vector<QPointF> pipsFor(int rank) {
  const qreal mid = centreY;
  const qreal upperMiddle = 28.5, lowerMiddle = 57.5;  // the seven and the eight
  // The nine and the ten: four rows spread a little further than the others'
  // top and bottom, so that the pips between them stand clear of their neighbours.
  const qreal top9 = 12.5, upper9 = 32.5, lower9 = 53.5, bottom9 = 73.5;
  const qreal upperTen = 22.5, lowerTen = 63.5;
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
      return {{left, top9}, {right, top9}, {left, upper9}, {right, upper9}, {middle, mid},
              {left, lower9}, {right, lower9}, {left, bottom9}, {right, bottom9}};
    case 9:
      return {{left, top9}, {right, top9}, {middle, upperTen}, {left, upper9}, {right, upper9},
              {left, lower9}, {right, lower9}, {middle, lowerTen}, {left, bottom9}, {right, bottom9}};
    default: return {};
  }
}

// Rank and suit sign in the top-left corner, ink within x 3..13; the other
// corner is its half-turned copy.
void drawIndex(QPainter& painter, SuitStamps& stamps, Suit suit, int rank) {
  const QFont font = latinFont(QStringLiteral("DejaVu Sans"), 12, true, false);
  painter.setFont(font);
  const QColor ink = inkOf(suit);
  painter.setPen(ink);
  if (rank == 9) {
    // "10" in the width of one figure: a plain one (a stem on whole pixels
    // with a short flag) beside the face's nought, both at full size.
    const QFontMetricsF metrics(font);
    const qreal baseline = std::round(3 + metrics.ascent());
    const qreal capTop = baseline - std::round(metrics.capHeight());
    painter.fillRect(QRectF(4, capTop, 2, baseline - capTop), ink);
    QPolygonF flag;
    flag << QPointF(4, capTop) << QPointF(4.6, capTop) << QPointF(4.6, capTop + 2.2) << QPointF(2.6, capTop + 3.2)
         << QPointF(2.6, capTop + 1.6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(flag);
    painter.setPen(ink);
    painter.drawText(QPointF(6.6, baseline), QStringLiteral("0"));
  } else {
    painter.drawText(QRectF(1.5, 3, 14, 15), Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(rankText[rank]));
  }
  stamps.draw(painter, suit, QPointF(8.5, 22.5), 8.5);
}

// The nine and the ten have more pips in the same space, so smaller ones.
qreal pipHeight(Suit suit, int rank) {
  const qreal height = rank >= 8 ? 9.0 : 11.0;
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
    // The frame stands 3 pixels clear of the corner indices.
    const QRectF frame(16.5, 6.5, 30, 73);
    painter.save();
    painter.translate(frame.topLeft());
    painter.setClipRect(QRectF(0, 0, frame.width(), centreY - frame.top()));
    drawCourtHalf(painter, suit, rank, frame.width(), frame.height() / 2);
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawRect(frame);
    // Half of the soft line between the two figures; the copy adds the other half.
    painter.fillRect(QRect(17, 42, 29, 1), QColor(0, 0, 0, 120));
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
