// Fixed-seed mottled textures: soft blotches of two sizes with a fine grain on top.
#include "window/art/kit.h"

#include <algorithm>
#include <array>
#include <vector>

namespace art::kit {
namespace {

// xorshift32: small, fast and the same on every machine.
struct Random {
  std::uint32_t state;
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Evenly in -amplitude..amplitude.
  int signedValue(int amplitude) { return static_cast<int>(next() % static_cast<unsigned>(2 * amplitude + 1)) - amplitude; }
};

// Value noise on a lattice of the given step, smoothly interpolated; values
// are in 1/256 of a colour step. The rows through the lattice points are
// interpolated across once, so each pixel row needs only one blend.
class Lattice {
public:
  Lattice(int width, int height, int step, int amplitude, Random& random)
      : width_(width), step_(step), row_(static_cast<size_t>(width)) {
    const int columns = width / step + 2, rows = height / step + 2;
    std::vector<int> points(static_cast<size_t>(columns * rows));
    for (int& point : points) point = random.signedValue(amplitude);
    for (int i = 0; i < step; ++i) {
      const double t = static_cast<double>(i) / step;
      ease_.push_back(static_cast<int>(256.0 * t * t * (3.0 - 2.0 * t)));
    }
    across_.resize(static_cast<size_t>(rows * width));
    for (int r = 0; r < rows; ++r) {
      const int* line = &points[static_cast<size_t>(r * columns)];
      int* out = &across_[static_cast<size_t>(r * width)];
      for (int x = 0; x < width; ++x) {
        const int c = x / step, w = ease_[static_cast<size_t>(x % step)];
        out[x] = line[c] + (((line[c + 1] - line[c]) * w) >> 8);
      }
    }
  }

  const int* row(int y) {
    const int w = ease_[static_cast<size_t>(y % step_)];
    const int* upper = &across_[static_cast<size_t>((y / step_) * width_)];
    const int* lower = upper + width_;
    for (int x = 0; x < width_; ++x) row_[static_cast<size_t>(x)] = upper[x] + (((lower[x] - upper[x]) * w) >> 8);
    return row_.data();
  }

private:
  int width_, step_;
  std::vector<int> ease_, across_, row_;
};

}  // namespace

void mottle(QImage& image, const QRect& area, QRgb base, int spread, std::uint32_t seed, const QRect& logicalHole) {
  // Everything below is in device pixels.
  const int r = ratioOf(image);
  const QRect box = QRect(area.topLeft() * r, area.size() * r).intersected(image.rect());
  if (box.isEmpty()) return;
  const QRect hole = logicalHole.isNull() ? QRect() : QRect(logicalHole.topLeft() * r, logicalHole.size() * r);
  Random random{seed * 2654435761u + 0x9e3779b9u};
  // Blotches of about 11 logical pixels carry most of the spread, smaller ones
  // and a per-pixel grain the rest (amplitudes in 1/256 of a colour step).
  Lattice coarse(box.width(), box.height(), 11 * r, 154 * spread, random);
  Lattice fine(box.width(), box.height(), 4 * r, 77 * spread, random);
  const int grain = 46 * spread / 128;  // per unit of a random byte around 128

  // Every step a pixel can take, looked up instead of clamped one by one.
  constexpr int range = 128;
  std::array<QRgb, 2 * range + 1> colours{};
  for (int step = -range; step <= range; ++step)
    colours[static_cast<size_t>(step + range)] =
        qRgb(std::clamp(qRed(base) + step, 0, 255), std::clamp(qGreen(base) + step, 0, 255),
             std::clamp(qBlue(base) + step, 0, 255));

  const std::uint32_t salt = random.next();
  for (int y = 0; y < box.height(); ++y) {
    const int imageY = box.top() + y;
    const int* blotch = coarse.row(y);
    const int* speck = fine.row(y);
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(imageY)) + box.left();
    const std::uint32_t rowSalt = salt ^ (static_cast<std::uint32_t>(y) * 0x85ebca6bu);
    auto fill = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        // The grain hashes the pixel's place, so it needs no running state.
        const std::uint32_t hash = (rowSalt ^ (static_cast<std::uint32_t>(x) * 0xc2b2ae35u)) * 0x27d4eb2du;
        const int speckle = (static_cast<int>(hash >> 24) - 128) * grain;
        const int step = std::clamp((blotch[x] + speck[x] + speckle) >> 8, -range, range);
        line[x] = colours[static_cast<size_t>(step + range)];
      }
    };
    if (imageY >= hole.top() && imageY <= hole.bottom()) {
      fill(0, std::clamp(hole.left() - box.left(), 0, box.width()));
      fill(std::clamp(hole.right() + 1 - box.left(), 0, box.width()), box.width());
    } else {
      fill(0, box.width());
    }
  }
}

}  // namespace art::kit
