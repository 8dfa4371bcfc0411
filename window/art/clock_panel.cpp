// The blank clock panel: three navy digit cells behind a sunken edge, split by dark green lines.
#include "window/art/art.h"
#include "window/art/kit.h"

namespace art {

QImage clockPanel(int ratio) {
  QImage image = kit::canvas(clockSize, ratio);
  image.fill(QColor(navy));
  QPainter painter(&image);
  kit::sunkenEdge(painter, QRect(2, 2, 99, 28));
  for (int x : clockDividerX) painter.fillRect(QRect(x, 2, 1, 28), QColor(darkGreen));
  return image;
}

}  // namespace art
