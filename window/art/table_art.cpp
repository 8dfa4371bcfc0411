// The table artwork: a mottled lime frame around the sunken navy table, widening below into the button strip.
#include "window/art/art.h"
#include "window/art/kit.h"

namespace art {

QImage tableArt() {
  QImage image(tableSize, QImage::Format_RGB32);
  kit::mottle(image, image.rect(), lime, 14, 1, tableArea);
  QPainter painter(&image);
  kit::smooth(painter);
  painter.fillRect(tableArea, QColor(navy));
  kit::sunkenEdge(painter, tableArea);
  return image;
}

}  // namespace art
