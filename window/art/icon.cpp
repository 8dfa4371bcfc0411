// The window icon: the joker's head on a transparent ground.
#include "window/art/art.h"
#include "window/art/kit.h"

namespace art {

QImage windowIcon(int ratio) {
  QImage image = kit::canvas(iconSize, ratio, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  kit::smooth(painter);
  kit::drawJokerHead(painter, QRectF(0, 0, 32, 32));
  return image;
}

}  // namespace art
