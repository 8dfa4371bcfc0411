// The card back: a light-green card inside a white margin, with the title in blue italics.
#include "window/art/kit.h"

#include <cmath>

namespace art::kit {

QImage cardBack(const QImage& blank) {
  QImage card = blank.copy();
  QPainter painter(&card);
  smooth(painter);
  const QRectF field(5.5, 5.5, 52, 75);
  painter.setPen(QPen(QColor(60, 150, 60), 1.0));
  painter.setBrush(QColor(150, 225, 150));
  painter.drawRoundedRect(field, 2, 2);

  // A fine lattice of lighter lines across the green.
  painter.save();
  painter.setClipRect(field.adjusted(1, 1, -1, -1));
  painter.setPen(QPen(QColor(195, 245, 195), 1.0));
  for (int k = -80; k < 80; k += 7) {
    painter.drawLine(QPointF(5 + k, 5), QPointF(5 + k + 76, 81));
    painter.drawLine(QPointF(58 - k, 5), QPointF(58 - k - 76, 81));
  }
  painter.restore();

  // The title on a white oval in the middle, with room around the letters.
  painter.setPen(QPen(QColor(60, 150, 60), 1.0));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(31.5, 43), 26, 12);
  // The letters' ink centred in the oval, on a whole-pixel baseline.
  const QFont font = latinFont(QStringLiteral("DejaVu Serif"), 9, true, true);
  QPainterPath letters;
  letters.addText(0, 0, font, QStringLiteral("Rimbelo"));
  const QRectF ink = letters.boundingRect();
  const QPointF baseline(std::round((31.5 - ink.center().x()) * 2) / 2, std::round(43 - ink.center().y()));
  painter.setFont(font);
  painter.setPen(QColor(0, 0, 200));
  painter.drawText(baseline, QStringLiteral("Rimbelo"));
  return card;
}

}  // namespace art::kit
