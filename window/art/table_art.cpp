// The table artwork: a mottled lime frame around the sunken navy table, widening below into the button strip.
#include "window/art/art.h"
#include "window/art/kit.h"

namespace art {

QImage tableArt(int ratio) {
  QImage image = kit::canvas(tableSize, ratio);
  kit::mottle(image, QRect(QPoint(0, 0), tableSize), lime, 14, 1, tableArea);
  QPainter painter(&image);
  kit::smooth(painter);
  painter.fillRect(tableArea, QColor(navy));
  kit::sunkenEdge(painter, tableArea);
  return image;
}

}  // namespace art
