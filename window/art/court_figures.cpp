// The small framed figures of the jack, queen and king: the upper half, which the card repeats head to foot.
#include "window/art/kit.h"

namespace art::kit {
namespace {

const QColor skin(255, 222, 186);
const QColor gold(255, 200, 20);
const QColor red(220, 20, 30);
const QColor blue(30, 60, 200);
const QColor black(0, 0, 0);

const QColor green(20, 140, 60);
const QColor white(255, 255, 255);

// What a figure wears: robe, collar (the jack's cap too) and the band down the
// front, and one more touch: the jack's feather, the queen's flower, the king's jewel.
struct Dress {
  QColor robe, collar, trim, touch;
};

// Each of the twelve figures is dressed in its own way: within a rank every
// suit has a robe of its own colour.
Dress dressFor(Suit suit, int rank) {
  // Rows: jack, queen, king; columns: clubs, diamonds, hearts, spades.
  static const Dress dresses[3][4] = {
      {{gold, blue, red, white}, {red, gold, blue, white}, {blue, red, gold, white}, {green, blue, gold, red}},
      {{blue, gold, red, red}, {red, blue, gold, white}, {gold, red, blue, red}, {green, blue, gold, red}},
      {{blue, white, gold, red}, {red, white, gold, blue}, {gold, white, red, blue}, {green, white, red, blue}},
  };
  return dresses[rank - 10][static_cast<int>(suit)];
}

QPen thin(const QColor& colour = black) { return QPen(colour, 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Shoulders and robe, from the neck (y 22) down to the half's edge, with a band of trim down the front.
void drawBody(QPainter& p, const Dress& dress, qreal w, qreal h) {
  const qreal c = w / 2;
  QPainterPath robe;
  robe.moveTo(2.5, h);
  robe.lineTo(2.5, 28.5);
  robe.cubicTo(2.5, 24.5, 6, 22.6, c - 4, 22);
  robe.lineTo(c + 4, 22);
  robe.cubicTo(w - 6, 22.6, w - 2.5, 24.5, w - 2.5, 28.5);
  robe.lineTo(w - 2.5, h);
  robe.closeSubpath();
  p.setPen(thin());
  p.setBrush(dress.robe);
  p.drawPath(robe);
  p.setBrush(dress.trim);
  p.drawRect(QRectF(c - 2, 25, 4, h - 25));
  // Arms: a darker fold from each shoulder down.
  p.setPen(QPen(dress.robe.darker(150), 0.9, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(8, 26), QPointF(9, h));
  p.drawLine(QPointF(w - 8, 26), QPointF(w - 9, h));
}

// A round collar across the shoulders.
void drawCollar(QPainter& p, const QColor& colour, qreal w) {
  const qreal c = w / 2;
  QPainterPath collar;
  collar.moveTo(c - 8, 23.2);
  collar.quadTo(c, 20.5, c + 8, 23.2);
  collar.quadTo(c, 30, c - 8, 23.2);
  collar.closeSubpath();
  p.setPen(thin());
  p.setBrush(colour);
  p.drawPath(collar);
}

void drawHand(QPainter& p, QPointF at) {
  p.setPen(thin());
  p.setBrush(skin);
  p.drawEllipse(at, 2.1, 2.1);
}

void drawFace(QPainter& p, qreal c, qreal cy) {
  p.setPen(thin());
  p.setBrush(skin);
  p.drawEllipse(QPointF(c, cy), 5.0, 5.9);
  p.setPen(Qt::NoPen);
  p.setBrush(black);
  p.drawEllipse(QPointF(c - 1.8, cy - 0.6), 0.65, 0.75);
  p.drawEllipse(QPointF(c + 1.8, cy - 0.6), 0.65, 0.75);
  p.setPen(QPen(QColor(200, 40, 40), 0.8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(c - 1.2, cy + 2.8), QPointF(c + 1.2, cy + 2.8));
}

void drawKing(QPainter& p, const Dress& dress, qreal w, qreal h) {
  const qreal c = w / 2;
  // Sword held upright behind the right shoulder.
  p.setPen(QPen(QColor(120, 120, 130), 1.4, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(w - 5, 4), QPointF(w - 5, 25));
  p.setPen(QPen(gold, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(w - 7.5, 24.5), QPointF(w - 2.5, 24.5));
  drawBody(p, dress, w, h);
  // Ermine: white fur with black tails.
  drawCollar(p, dress.collar, w);
  p.setPen(QPen(black, 0.9, Qt::SolidLine, Qt::RoundCap));
  for (qreal dx : {-5.0, -1.7, 1.7, 5.0}) p.drawLine(QPointF(c + dx, 24.4), QPointF(c + dx, 25.6));
  drawHand(p, QPointF(w - 5, 28));
  // Hair behind the face, then the face and a full beard.
  p.setPen(thin());
  p.setBrush(QColor(250, 235, 200));
  p.drawEllipse(QPointF(c, 15), 6.2, 6.4);
  drawFace(p, c, 14.2);
  QPainterPath beard;
  beard.moveTo(c - 4.6, 15.6);
  beard.quadTo(c - 4, 22.5, c, 23.5);
  beard.quadTo(c + 4, 22.5, c + 4.6, 15.6);
  beard.quadTo(c, 19.8, c - 4.6, 15.6);
  p.setBrush(QColor(250, 235, 200));
  p.drawPath(beard);
  p.setPen(QPen(QColor(200, 40, 40), 0.8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(c - 1.2, 17.6), QPointF(c + 1.2, 17.6));
  // Crown with three points and a jewel.
  QPainterPath crown;
  crown.moveTo(c - 5.5, 9.5);
  crown.lineTo(c - 5.8, 3.2);
  crown.lineTo(c - 2.8, 6.4);
  crown.lineTo(c, 2.0);
  crown.lineTo(c + 2.8, 6.4);
  crown.lineTo(c + 5.8, 3.2);
  crown.lineTo(c + 5.5, 9.5);
  crown.closeSubpath();
  p.setPen(thin());
  p.setBrush(gold);
  p.drawPath(crown);
  p.setPen(Qt::NoPen);
  p.setBrush(dress.touch);
  p.drawEllipse(QPointF(c, 7.6), 1.1, 1.1);
}

void drawQueen(QPainter& p, const Dress& dress, qreal w, qreal h) {
  const qreal c = w / 2;
  // Long hair falling to the shoulders.
  QPainterPath hair;
  hair.moveTo(c - 5.5, 23.5);
  hair.cubicTo(c - 8.5, 16, c - 7.5, 7.5, c, 7.5);
  hair.cubicTo(c + 7.5, 7.5, c + 8.5, 16, c + 5.5, 23.5);
  hair.closeSubpath();
  p.setPen(thin());
  p.setBrush(QColor(240, 170, 40));
  p.drawPath(hair);
  drawBody(p, dress, w, h);
  drawCollar(p, dress.collar, w);
  // A string of pearls.
  p.setPen(thin());
  p.setBrush(Qt::white);
  for (qreal dx : {-4.0, -2.0, 0.0, 2.0, 4.0}) p.drawEllipse(QPointF(c + dx, 26.2 - dx * dx * 0.06), 0.8, 0.8);
  drawFace(p, c, 14.8);
  // A flower held up at the left.
  p.setPen(QPen(QColor(0, 140, 0), 1.0));
  p.drawLine(QPointF(5.5, 28), QPointF(5.5, 20));
  drawHand(p, QPointF(5.5, 28));
  p.setPen(thin());
  p.setBrush(dress.touch);
  p.drawEllipse(QPointF(5.5, 18.5), 2.3, 2.3);
  p.setBrush(gold);
  p.drawEllipse(QPointF(5.5, 18.5), 0.9, 0.9);
  // A small crown with round tips.
  QPainterPath crown;
  crown.moveTo(c - 4.2, 9.4);
  crown.lineTo(c - 4.6, 5.2);
  crown.lineTo(c - 2.0, 7.0);
  crown.lineTo(c, 4.2);
  crown.lineTo(c + 2.0, 7.0);
  crown.lineTo(c + 4.6, 5.2);
  crown.lineTo(c + 4.2, 9.4);
  crown.closeSubpath();
  p.setBrush(gold);
  p.drawPath(crown);
  p.setBrush(Qt::white);
  for (qreal dx : {-4.6, 0.0, 4.6}) p.drawEllipse(QPointF(c + dx, dx == 0 ? 4.0 : 5.0), 0.9, 0.9);
}

void drawJack(QPainter& p, const Dress& dress, qreal w, qreal h) {
  const qreal c = w / 2;
  // A halberd held at the right.
  p.setPen(QPen(QColor(140, 90, 40), 1.2, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(w - 5, 5), QPointF(w - 5, 30));
  QPainterPath blade;
  blade.moveTo(w - 5, 3);
  blade.lineTo(w - 2, 8.5);
  blade.lineTo(w - 5, 10);
  blade.closeSubpath();
  p.setPen(thin());
  p.setBrush(QColor(190, 190, 200));
  p.drawPath(blade);
  drawBody(p, dress, w, h);
  drawCollar(p, dress.collar, w);
  drawHand(p, QPointF(w - 5, 28));
  // Short hair under the cap.
  p.setBrush(QColor(240, 170, 40));
  p.drawEllipse(QPointF(c, 14), 5.8, 6.0);
  drawFace(p, c, 15.2);
  // A flat cap with a feather.
  QPainterPath cap;
  cap.moveTo(c - 7, 10.5);
  cap.cubicTo(c - 6, 4.5, c + 6, 4.5, c + 7, 10.5);
  cap.closeSubpath();
  p.setBrush(dress.collar);
  p.drawPath(cap);
  p.setPen(QPen(dress.trim, 1.3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(c - 6.6, 9.8), QPointF(c + 6.6, 9.8));
  QPainterPath feather;
  feather.moveTo(c + 2, 6);
  feather.cubicTo(c - 2, 1.5, c - 7, 2.5, c - 9, 6.5);
  feather.cubicTo(c - 6, 4.5, c - 2, 4.5, c + 2, 6);
  p.setPen(thin());
  p.setBrush(dress.touch);
  p.drawPath(feather);
}

}  // namespace

void drawCourtHalf(QPainter& painter, Suit suit, int rank, qreal w, qreal h) {
  const Dress dress = dressFor(suit, rank);
  switch (rank) {
    case 12: drawKing(painter, dress, w, h); break;
    case 11: drawQueen(painter, dress, w, h); break;
    default: drawJack(painter, dress, w, h); break;
  }
  drawSuit(painter, suit, QPointF(5, 6.5), 7.0);
}

}  // namespace art::kit
