// The joker: a clown in a pointed cap, with JOKER down both long edges; its head is also the icon.
#include "window/art/art.h"
#include "window/art/kit.h"

namespace art::kit {
namespace {

const QColor capCyan(150, 245, 255);
const QColor ruffMagenta(225, 0, 225);
const QColor clownRed(235, 0, 0);
const QColor buttonColours[4] = {QColor(255, 160, 210), QColor(255, 230, 0), QColor(0, 200, 60),
                                 QColor(0, 230, 255)};

// Harlequin suit, arms and legs below the head, in the cell's coordinates.
void drawClownBody(QPainter& p) {
  const QPen ink(Qt::black, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(ink);
  // Legs and shoes.
  p.setBrush(QColor(30, 60, 200));
  p.drawRect(QRectF(24.5, 62, 5.5, 13));
  p.setBrush(clownRed);
  p.drawRect(QRectF(33, 62, 5.5, 13));
  p.setBrush(Qt::black);
  p.drawEllipse(QRectF(20.5, 74, 10, 4.5));
  p.drawEllipse(QRectF(32.5, 74, 10, 4.5));
  // Arms held out and down, sleeves outlined in black, with white gloves.
  const QPointF shoulders[2] = {{24.5, 46.5}, {38.5, 46.5}};
  const QPointF hands[2] = {{18.5, 55.5}, {44.5, 55.5}};
  const QColor sleeves[2] = {QColor(0, 180, 60), clownRed};
  for (int side = 0; side < 2; ++side) {
    p.setPen(QPen(Qt::black, 4.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulders[side], hands[side]);
    p.setPen(QPen(sleeves[side], 2.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulders[side], hands[side]);
  }
  p.setPen(ink);
  p.setBrush(Qt::white);
  for (const QPointF& hand : hands) p.drawEllipse(hand, 2.4, 2.4);
  // The suit in four coloured quarters, buttons down the front.
  const QRectF body(22.5, 43, 18, 21);
  const QColor quarters[4] = {clownRed, QColor(255, 230, 0), QColor(0, 180, 60), QColor(30, 60, 200)};
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    p.setBrush(quarters[i]);
    p.drawRect(QRectF(body.left() + (i % 2) * 9, body.top() + (i / 2) * 10.5, 9, 10.5));
  }
  p.setPen(ink);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(body, 2, 2);
  p.setBrush(Qt::white);
  for (qreal y : {48.0, 53.5, 59.0}) p.drawEllipse(QPointF(31.5, y), 1.2, 1.2);
}

void drawJokerWord(QPainter& p) {
  const QFont font = latinFont(QStringLiteral("DejaVu Sans"), 10, true, false);
  p.setFont(font);
  p.setPen(clownRed);
  const QString word = QStringLiteral("JOKER");
  for (int i = 0; i < word.size(); ++i)
    p.drawText(QRectF(2, 5 + 11 * i, 13, 12), Qt::AlignCenter, word.mid(i, 1));
}

}  // namespace

void drawJokerHead(QPainter& p, const QRectF& box) {
  p.save();
  p.translate(box.topLeft());
  p.scale(box.width() / 32.0, box.height() / 32.0);
  const QPen ink(Qt::black, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(ink);

  // Ruff: a scalloped magenta collar with coloured buttons.
  QPainterPath ruff;
  ruff.moveTo(4.5, 27);
  for (int i = 0; i < 6; ++i) {
    const qreal x = 4.5 + i * 3.833;
    ruff.quadTo(x + 1.9, 31.8, x + 3.833, 27);
  }
  ruff.cubicTo(27.5, 24, 21, 20.5, 16, 20.5);
  ruff.cubicTo(11, 20.5, 4.5, 24, 4.5, 27);
  ruff.closeSubpath();
  p.setBrush(ruffMagenta);
  p.drawPath(ruff);
  p.setPen(QPen(Qt::black, 0.5));
  const QPointF buttons[4] = {{8.6, 26.6}, {13.6, 27.8}, {18.4, 27.8}, {23.4, 26.6}};
  for (int i = 0; i < 4; ++i) {
    p.setBrush(buttonColours[i]);
    p.drawEllipse(buttons[i], 1.55, 1.55);
  }
  p.setPen(ink);

  // Face.
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(16, 16.6), 7.6, 7.0);

  // Pointed cap bending over to the right, with a bobble at its tip.
  QPainterPath cap;
  cap.moveTo(7.6, 12.6);
  cap.cubicTo(9, 7, 14, 3, 23.5, 1.8);
  cap.cubicTo(20.5, 5, 22, 8.5, 24.4, 12.6);
  cap.quadTo(16, 10.2, 7.6, 12.6);
  cap.closeSubpath();
  p.setBrush(capCyan);
  p.drawPath(cap);
  p.setBrush(QColor(255, 230, 0));
  p.drawEllipse(QPointF(24.8, 2.4), 1.9, 1.9);

  // Eyes, red nose and a wide smile.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(12.9, 15.2), 1.35, 1.7);
  p.drawEllipse(QPointF(19.1, 15.2), 1.35, 1.7);
  p.setBrush(clownRed);
  p.drawEllipse(QPointF(16, 18.2), 2.0, 2.0);
  p.setPen(QPen(clownRed, 1.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath smile;
  smile.moveTo(11.4, 19.4);
  smile.quadTo(16, 24.8, 20.6, 19.4);
  p.drawPath(smile);
  p.restore();
}

QImage jokerCard(const QImage& blank) {
  QImage card = blank.copy();
  {
    QPainter painter(&card);
    smooth(painter);
    drawJokerWord(painter);
  }
  mirrorHalfTurn(card, QRect(0, 0, 15, cellHeight));
  QPainter painter(&card);
  smooth(painter);
  drawClownBody(painter);
  drawJokerHead(painter, QRectF(14.5, 6, 34, 38));
  return card;
}

}  // namespace art::kit
