// The rectangle copy between kept images, clipped at both ends, and the ratio kept images are made at.
#include "platform/surface.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

int keptImageRatio() {
  if (!qGuiApp) return 1;
  // The highest ratio of any screen, so the window is sharp wherever it goes.
  return std::max(1, static_cast<int>(std::ceil(qGuiApp->devicePixelRatio() - 0.01)));
}

QImage newKeptImage(int width, int height, int ratio) {
  QImage image(width * ratio, height * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  return image;
}

namespace {

int ratioOf(const QImage& image) { return std::max(1, qRound(image.devicePixelRatio())); }

}  // namespace

void bitBlt(Surface& dst, int dx, int dy, int w, int h, Surface& src, int sx, int sy) {
  QImage& to = dst.keptImage();
  const QImage& from = src.keptImage();
  const int toRatio = ratioOf(to), fromRatio = ratioOf(from);
  // Clip against the source, then against the destination, moving both corners together.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min({w, from.width() / fromRatio - sx, to.width() / toRatio - dx});
  h = std::min({h, from.height() / fromRatio - sy, to.height() / toRatio - dy});
  if (w <= 0 || h <= 0) return;
  const QRect area(dx, dy, w, h);
  if (toRatio != fromRatio) {
    dst.copiedInto(area);
    QPainter painter(&to);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(dx, dy, w, h), from,
                      QRect(sx * fromRatio, sy * fromRatio, w * fromRatio, h * fromRatio));
    return;
  }
  const int r = toRatio;
  dx *= r, dy *= r, sx *= r, sy *= r, w *= r, h *= r;
  if (to.format() == from.format() && to.depth() == 32) {
    // Only the rows that differ are written, and told as the changed area.
    const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(QRgb);
    int first = -1, last = -1;
    for (int row = 0; row < h; ++row) {
      const auto* s = reinterpret_cast<const QRgb*>(from.constScanLine(sy + row)) + sx;
      if (std::memcmp(reinterpret_cast<const QRgb*>(std::as_const(to).constScanLine(dy + row)) + dx, s, bytes) == 0)
        continue;
      std::memmove(reinterpret_cast<QRgb*>(to.scanLine(dy + row)) + dx, s, bytes);
      if (first < 0) first = row;
      last = row;
    }
    dst.copiedInto(first < 0 ? QRect()
                             : QRect(area.x(), (dy + first) / r, area.width(), (dy + last) / r - (dy + first) / r + 1));
    return;
  }
  dst.copiedInto(area);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) to.setPixel(dx + col, dy + row, from.pixel(sx + col, sy + row));
  }
}
