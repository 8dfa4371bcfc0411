// The picked-card look: one per-channel tone curve applied to every pixel of the card sheet.
#include "window/art/art.h"

#include <array>

namespace art {
namespace {

// Straight pieces through the given (in, out) points, starting from (0, 0).
template <size_t N>
std::array<quint8, 256> curve(const std::array<std::pair<int, int>, N>& points) {
  std::array<quint8, 256> table{};
  int fromIn = 0, fromOut = 0;
  for (auto [toIn, toOut] : points) {
    for (int v = fromIn; v <= toIn; ++v)
      table[static_cast<size_t>(v)] =
          static_cast<quint8>(fromOut + ((toOut - fromOut) * (v - fromIn) * 2 + (toIn - fromIn)) / (2 * (toIn - fromIn)));
    fromIn = toIn;
    fromOut = toOut;
  }
  return table;
}

// White -> (217, 182, 192), pure red -> (217, 0, 0), navy (0, 0, 128) -> (0, 0, 116), black stays black.
const std::array<quint8, 256> redCurve = curve<1>({{{255, 217}}});
const std::array<quint8, 256> greenCurve = curve<1>({{{255, 182}}});
const std::array<quint8, 256> blueCurve = curve<2>({{{128, 116}, {255, 192}}});

}  // namespace

QRgb tint(QRgb colour) {
  return qRgba(redCurve[qRed(colour)], greenCurve[qGreen(colour)], blueCurve[qBlue(colour)], qAlpha(colour));
}

QImage tintedSheet(const QImage& sheet) {
  const QImage source = sheet.convertToFormat(QImage::Format_RGB32);
  QImage out(source.size(), QImage::Format_RGB32);
  for (int y = 0; y < source.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < source.width(); ++x) to[x] = tint(from[x]);
  }
  out.setDevicePixelRatio(sheet.devicePixelRatio());
  return out;
}

}  // namespace art
