// The four suit signs as smooth outlines, one unit tall and centred on the origin.
#include "window/art/kit.h"

#include <cmath>

namespace art::kit {
namespace {

// Two lobes meet at the notch (0, -0.27), reach out to x ±0.53 and close at the point (0, 0.5),
// each side mirroring the other.
QPainterPath heart() {
  QPainterPath p;
  p.moveTo(0, -0.27);
  p.cubicTo(0.07, -0.5, 0.53, -0.56, 0.53, -0.17);
  p.cubicTo(0.53, 0.1, 0.2, 0.24, 0, 0.5);
  p.cubicTo(-0.2, 0.24, -0.53, 0.1, -0.53, -0.17);
  p.cubicTo(-0.53, -0.56, -0.07, -0.5, 0, -0.27);
  p.closeSubpath();
  return p;
}

// Four quadratic curves through the tips (0, ±0.5) and (±0.38, 0); the control points lie inside
// the straight sides, so the sides bow inward.
QPainterPath diamond() {
  QPainterPath p;
  p.moveTo(0, -0.5);
  p.quadTo(0.16, -0.2, 0.38, 0);
  p.quadTo(0.16, 0.2, 0, 0.5);
  p.quadTo(-0.16, 0.2, -0.38, 0);
  p.quadTo(-0.16, -0.2, 0, -0.5);
  p.closeSubpath();
  return p;
}

QPainterPath spade() {
  QPainterPath p;
  p.moveTo(0, -0.5);
  p.cubicTo(0.2, -0.24, 0.5, -0.1, 0.5, 0.14);
  p.cubicTo(0.5, 0.42, 0.14, 0.42, 0.05, 0.22);
  p.quadTo(0.07, 0.42, 0.2, 0.5);
  p.lineTo(-0.2, 0.5);
  p.quadTo(-0.07, 0.42, -0.05, 0.22);
  p.cubicTo(-0.14, 0.42, -0.5, 0.42, -0.5, 0.14);
  p.cubicTo(-0.5, -0.1, -0.2, -0.24, 0, -0.5);
  p.closeSubpath();
  return p;
}

// Winding fill lets the overlapping circles, the centre ellipse filling the gap between them, and
// the stem paint as one solid shape, where odd-even fill would cut holes at each overlap.
QPainterPath club() {
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  const qreal r = 0.225;
  p.addEllipse(QPointF(0, -0.265), r, r);
  p.addEllipse(QPointF(-0.265, 0.1), r, r);
  p.addEllipse(QPointF(0.265, 0.1), r, r);
  p.addEllipse(QPointF(0, 0.02), 0.14, 0.16);
  QPainterPath stem;
  stem.moveTo(-0.05, 0.05);
  stem.lineTo(0.05, 0.05);
  stem.quadTo(0.06, 0.4, 0.2, 0.5);
  stem.lineTo(-0.2, 0.5);
  stem.quadTo(-0.06, 0.4, -0.05, 0.05);
  stem.closeSubpath();
  p.addPath(stem);
  return p;
}

// The array follows the enum's order, Clubs, Diamonds, Hearts, Spades, because the suit's integer
// value indexes it.
const QPainterPath& pathOf(Suit suit) {
  static const QPainterPath paths[4] = {club(), diamond(), heart(), spade()};
  return paths[static_cast<int>(suit)];
}

}  // namespace

QColor inkOf(Suit suit) {
  return (suit == Suit::Diamonds || suit == Suit::Hearts) ? QColor(255, 0, 0) : QColor(0, 0, 0);
}

// Scaling by height makes the unit-tall path height pixels tall; a negative height flips both
// axes, a half turn; save and restore give back the caller's transform, pen and brush.
void drawSuit(QPainter& painter, Suit suit, QPointF centre, qreal height) {
  painter.save();
  painter.translate(centre);
  painter.scale(height, height);
  painter.setPen(Qt::NoPen);
  painter.setBrush(inkOf(suit));
  painter.drawPath(pathOf(suit));
  painter.restore();
}

void SuitStamps::draw(QPainter& painter, Suit suit, QPointF centre, qreal height) {
  // Stamps are made in device pixels, so they are as fine as the picture.
  // Quarter-pixel offsets keep the cache small and the placement true.
  const int r = qMax(1, qRound(painter.device()->devicePixelRatio()));
  const QPointF device = painter.worldTransform().map(centre) * r;
  const qreal deviceHeight = height * r;
  const int ix = static_cast<int>(std::floor(device.x())), iy = static_cast<int>(std::floor(device.y()));
  // A centre at device x 20.6 gives ix 20 and qx round(2.4) = 2, a half-pixel offset.
  const int qx = qRound((device.x() - ix) * 4), qy = qRound((device.y() - iy) * 4);
  // Height 18 device pixels gives a 22-pixel stamp with pad 11, so the centred sign has room on
  // every side.
  const int size = static_cast<int>(std::ceil(std::abs(deviceHeight))) + 4;
  const int pad = size / 2;
  // The suit sits at bit 40, the height in eighths (18 gives 144) in 16 bits from bit 16, then qx
  // and qy.
  const quint64 key = (static_cast<quint64>(suit) << 40) |
                      (static_cast<quint64>(qRound(deviceHeight * 8) & 0xffff) << 16) |
                      (static_cast<quint64>(qx) << 8) | static_cast<quint64>(qy);
  auto found = cache_.constFind(key);
  if (found == cache_.constEnd()) {
    QImage stamp(size, size, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    QPainter p(&stamp);
    p.setRenderHint(QPainter::Antialiasing);
    drawSuit(p, suit, QPointF(pad + qx / 4.0, pad + qy / 4.0), deviceHeight);
    p.end();
    stamp.setDevicePixelRatio(r);
    found = cache_.insert(key, stamp);
  }
  // With the transform reset, the stamp, marked with ratio r, lands on whole device pixels; the
  // caller's transform is put back afterwards.
  const QTransform saved = painter.worldTransform();
  painter.resetTransform();
  painter.drawImage(QPointF(static_cast<qreal>(ix - pad) / r, static_cast<qreal>(iy - pad) / r), *found);
  painter.setWorldTransform(saved);
}

}  // namespace art::kit
