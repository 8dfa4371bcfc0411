// The rectangle copy between kept images, clipped at both ends.
#include "platform/surface.h"

#include <algorithm>
#include <cstring>

void bitBlt(Surface& dst, int dx, int dy, int w, int h, Surface& src, int sx, int sy) {
  QImage& to = dst.keptImage();
  const QImage& from = src.keptImage();
  // Clip against the source, then against the destination, moving both corners together.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min({w, from.width() - sx, to.width() - dx});
  h = std::min({h, from.height() - sy, to.height() - dy});
  if (w <= 0 || h <= 0) return;
  dst.copiedInto(QRect(dx, dy, w, h));
  if (to.format() == from.format() && to.depth() == 32) {
    for (int row = 0; row < h; ++row) {
      const auto* s = reinterpret_cast<const QRgb*>(from.constScanLine(sy + row)) + sx;
      auto* d = reinterpret_cast<QRgb*>(to.scanLine(dy + row)) + dx;
      std::memmove(d, s, static_cast<std::size_t>(w) * sizeof(QRgb));
    }
    return;
  }
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) to.setPixel(dx + col, dy + row, from.pixel(sx + col, sy + row));
  }
}
