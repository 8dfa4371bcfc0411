// The rectangle copy between kept images, clipped at both ends, and the ratio kept images are made at.
#include "platform/surface.h"

#include <QGuiApplication>
#include <QPainter>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

int keptImageRatio() {
  if (!qGuiApp) return 1;
  // The highest ratio of any screen, so the window is sharp wherever it goes.
  return std::max(1, static_cast<int>(std::ceil(qGuiApp->devicePixelRatio() - 0.01)));
}

namespace {

// Memory for the first large kept images, written page by page on a helper
// thread; the window's thread takes it from the front and waits, if it must,
// only until the part it takes has been written.
struct ReadyMemory {
  uchar* base = nullptr;
  std::size_t size = 0;
  std::size_t taken = 0;                // window's thread only
  std::atomic<std::size_t> written{0};  // bytes from base written so far
};
ReadyMemory g_ready;

// Images smaller than this are left to the ordinary allocator.
constexpr std::size_t kLargeImage = 256 * 1024;

void waitUntilWritten(std::size_t bytes) {
  for (std::size_t w = g_ready.written.load(std::memory_order_acquire); w < bytes;
       w = g_ready.written.load(std::memory_order_acquire)) {
    g_ready.written.wait(w, std::memory_order_acquire);
  }
}

uchar* takeReadyMemory(std::size_t bytes) {
  if (!g_ready.base || bytes < kLargeImage || g_ready.taken == g_ready.size) return nullptr;
  const std::size_t stretch = (bytes + 63) & ~std::size_t{63};
  if (g_ready.size - g_ready.taken < stretch) {
    // Larger than what is left (a screen of a higher ratio): the rest goes
    // back to the system, once the helper has done with it.
    waitUntilWritten(g_ready.size);
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t from = (g_ready.taken + page - 1) / page * page;
    if (from < g_ready.size) madvise(g_ready.base + from, g_ready.size - from, MADV_DONTNEED);
    g_ready.taken = g_ready.size;
    return nullptr;
  }
  uchar* pixels = g_ready.base + g_ready.taken;
  g_ready.taken += stretch;
  waitUntilWritten(g_ready.taken);
  return pixels;
}

}  // namespace

void prepareKeptImageMemory(std::size_t bytes) {
  if (g_ready.base || bytes == 0) return;
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  bytes = (bytes + page - 1) / page * page;
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return;
  g_ready.base = static_cast<uchar*>(block);
  g_ready.size = bytes;
  try {
    std::thread([base = g_ready.base, bytes, page] {
      constexpr std::size_t kStep = 64 * 1024;  // published in steps, so a taker waits little
      for (std::size_t done = 0; done < bytes;) {
        const std::size_t end = std::min(bytes, done + kStep);
        for (std::size_t i = done; i < end; i += page) base[i] = 0;
        done = end;
        g_ready.written.store(done, std::memory_order_release);
        g_ready.written.notify_all();
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread: the pages are written on first use, as without this.
    g_ready.written.store(bytes, std::memory_order_release);
  }
}

QImage newKeptImage(int width, int height, int ratio) {
  const int w = width * ratio, h = height * ratio;
  const std::size_t bytesPerLine = static_cast<std::size_t>(w) * 4;
  QImage image;
  if (uchar* pixels = w > 0 && h > 0 ? takeReadyMemory(bytesPerLine * static_cast<std::size_t>(h)) : nullptr) {
    image = QImage(pixels, w, h, static_cast<qsizetype>(bytesPerLine), QImage::Format_RGB32);
  } else {
    image = QImage(w, h, QImage::Format_RGB32);
  }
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
