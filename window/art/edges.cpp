// The bevelled edges, outlines and OK plates that the panels and buttons share.
#include "window/art/art.h"
#include "window/art/kit.h"

namespace art::kit {
namespace {

// Fills the rectangle between the two corners, both corners included. A line from x0 to x1
// therefore covers x1 - x0 + 1 logical pixels, which is ratio x ratio device pixels each.
void line(QPainter& painter, int x0, int y0, int x1, int y1, QRgb colour) {
  painter.fillRect(QRect(QPoint(x0, y0), QPoint(x1, y1)), QColor(colour));
}

}  // namespace

// Draws two rings outside inner and leaves inner itself untouched: dark green then black along the
// top and left, pale green then white along the bottom and right. For the clock's QRect(2, 2, 99,
// 28), l=2, t=2, r=100 and b=29, so the rings reach x 0..102 and y 0..31, exactly filling the 103
// x 32 panel.
void sunkenEdge(QPainter& painter, const QRect& inner) {
  const int l = inner.left(), t = inner.top(), r = inner.right(), b = inner.bottom();
  line(painter, l - 2, t - 2, r + 1, t - 2, darkGreen);
  line(painter, l - 2, t - 2, l - 2, b + 1, darkGreen);
  line(painter, l - 1, t - 1, r, t - 1, qRgb(0, 0, 0));
  line(painter, l - 1, t - 1, l - 1, b, qRgb(0, 0, 0));
  line(painter, l - 1, b + 1, r + 1, b + 1, paleGreen);
  line(painter, r + 1, t - 1, r + 1, b + 1, paleGreen);
  line(painter, l - 2, b + 2, r + 2, b + 2, qRgb(255, 255, 255));
  line(painter, r + 2, t - 2, r + 2, b + 2, qRgb(255, 255, 255));
}

// Stays inside outer. Where lines cross, the later one wins, so the black lines drawn last own the
// bottom-right corner pixels.
void raisedEdge(QPainter& painter, const QRect& outer, QRgb shadow) {
  const int l = outer.left(), t = outer.top(), r = outer.right(), b = outer.bottom();
  line(painter, l, t, r - 1, t, qRgb(255, 255, 255));
  line(painter, l, t, l, b - 1, qRgb(255, 255, 255));
  line(painter, l + 1, t + 1, r - 2, t + 1, qRgb(255, 255, 255));
  line(painter, l + 1, t + 1, l + 1, b - 2, qRgb(255, 255, 255));
  line(painter, l + 1, b - 1, r - 1, b - 1, shadow);
  line(painter, r - 1, t + 1, r - 1, b - 1, shadow);
  line(painter, l, b, r, b, qRgb(0, 0, 0));
  line(painter, r, t, r, b, qRgb(0, 0, 0));
}

void outline(QPainter& painter, const QRect& rect, QRgb colour) {
  line(painter, rect.left(), rect.top(), rect.right(), rect.top(), colour);
  line(painter, rect.left(), rect.bottom(), rect.right(), rect.bottom(), colour);
  line(painter, rect.left(), rect.top(), rect.left(), rect.bottom(), colour);
  line(painter, rect.right(), rect.top(), rect.right(), rect.bottom(), colour);
}

// The outline is the frame itself and the mottled face is one pixel inside it. For recordOkOutline
// {93, 143, 57, 25}, the face covers x 94..148 and y 144..166. The mottle is applied before the
// painter is opened on the image.
void okPlate(QImage& image, const QRect& frame, std::uint32_t seed) {
  const QRect face = frame.adjusted(1, 1, -1, -1);
  mottle(image, face, buttonPink, 22, seed);
  QPainter painter(&image);
  smooth(painter);
  outline(painter, frame, qRgb(0, 0, 0));
  // A one-pixel bevel inside the outline, so the plate reads as a button.
  line(painter, face.left(), face.top(), face.right() - 1, face.top(), qRgb(255, 255, 255));
  line(painter, face.left(), face.top(), face.left(), face.bottom() - 1, qRgb(255, 255, 255));
  line(painter, face.left() + 1, face.bottom(), face.right(), face.bottom(), darkMagenta);
  line(painter, face.right(), face.top() + 1, face.right(), face.bottom(), darkMagenta);
  painter.setFont(latinFont(QStringLiteral("DejaVu Serif"), 16, true, true));
  painter.setPen(QColor(wordBlue));
  painter.drawText(QRectF(face).translated(-1, 0), Qt::AlignCenter, QStringLiteral("OK"));
}

// Holds size * ratio device pixels, and the ratio lets painters work in logical pixels. The pixels
// are left uninitialised until the caller fills them.
QImage canvas(QSize size, int ratio, QImage::Format format) {
  QImage image(size * ratio, format);
  image.setDevicePixelRatio(ratio);
  return image;
}

// Rounds the stored ratio and never returns less than 1, so a ratio of 1.5 is treated as 2.
int ratioOf(const QImage& image) { return qMax(1, qRound(image.devicePixelRatio())); }

void smooth(QPainter& painter) {
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

}  // namespace art::kit
