// Exact pixel comparisons of screenshot areas with the game's pictures, plain colours and other screenshots.
#include "pixel_checks.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStringList>

namespace {

// Splits on commas and needs exactly count parts, each a trimmed integer: " 3, 4" with count 2
// gives {3, 4}, while "3,4,5" or "3,x" gives nothing. An empty text is one empty part, so it fails
// too.
std::optional<QList<int>> numbers(const QString& text, int count) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != count) return std::nullopt;
  QList<int> values;
  for (const QString& part : parts) {
    bool ok = false;
    values.append(part.trimmed().toInt(&ok));
    if (!ok) return std::nullopt;
  }
  return values;
}

// Sets the alpha byte to full, so comparisons look only at red, green and blue.
QRgb opaque(QRgb pixel) { return pixel | 0xff000000u; }

}  // namespace

std::optional<QRect> parseRect(const QString& text) {
  const auto v = numbers(text, 4);
  // Width and height must be positive; x and y may be negative.
  if (!v || (*v)[2] <= 0 || (*v)[3] <= 0) return std::nullopt;
  return QRect((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
}

std::optional<PixelCheck> parseCheck(const QString& text, const QString& artFolder, QString* error) {
  auto fail = [&](const QString& why) -> std::optional<PixelCheck> {
    *error = QStringLiteral("%1: %2").arg(text, why);
    return std::nullopt;
  };
  // The last '@' marks the place, so a PNG path that itself contains '@' still parses.
  const int at = text.lastIndexOf(QLatin1Char('@'));
  if (at < 0) return fail(QStringLiteral("no @X,Y"));
  const auto place = numbers(text.mid(at + 1), 2);
  if (!place) return fail(QStringLiteral("the place is not X,Y"));
  const QString what = text.left(at);

  PixelCheck check;
  check.text = text;
  check.place = QPoint((*place)[0], (*place)[1]);

  const bool frame = what.startsWith(QStringLiteral("frame#"));
  if (frame || what.startsWith(QLatin1Char('#'))) {
    // "frame#" is six characters, so mid(5) keeps the '#': "frame#ff0000:3,2" leaves "#ff0000:3,2"
    // for QColor.
    const QString colourAndSize = what.mid(frame ? 5 : 0);
    const int colon = colourAndSize.indexOf(QLatin1Char(':'));
    const QColor colour(colourAndSize.left(colon));
    const auto size = numbers(colourAndSize.mid(colon + 1), 2);
    if (colon < 0 || !colour.isValid() || !size || (*size)[0] <= 0 || (*size)[1] <= 0)
      return fail(QStringLiteral("expected #RRGGBB:w,h"));
    check.expected = QImage((*size)[0], (*size)[1], QImage::Format_RGB32);
    check.expected.fill(colour);
    if (frame) {
      // The mask is white only on the one-pixel border and black inside, so mismatches() compares
      // the border alone; in a 3 x 2 outline every pixel is on the border.
      check.mask = QImage(check.expected.size(), QImage::Format_RGB32);
      check.mask.fill(Qt::black);
      QPainter painter(&check.mask);
      painter.setPen(Qt::white);
      painter.drawRect(0, 0, check.mask.width() - 1, check.mask.height() - 1);
    }
    return check;
  }

  const int colon = what.indexOf(QLatin1Char(':'));
  const QString name = colon < 0 ? what : what.left(colon);
  // A name already ending in ".png" is used as a path; any other name is looked up in the art
  // folder.
  const QString path = name.endsWith(QStringLiteral(".png")) ? name
                                                              : QDir(artFolder).filePath(name + ".png");
  QImage picture(path);
  if (picture.isNull()) return fail(QStringLiteral("cannot read %1").arg(path));
  picture = picture.convertToFormat(QImage::Format_RGB32);
  if (colon >= 0) {
    const auto part = parseRect(what.mid(colon + 1));
    // The part must lie wholly inside the picture before it is cut out.
    if (!part || !picture.rect().contains(*part)) return fail(QStringLiteral("bad part x,y,w,h"));
    picture = picture.copy(*part);
  }
  check.expected = picture;
  return check;
}

int mismatches(const QImage& shot, const PixelCheck& check) {
  const QImage image = shot.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < check.expected.height(); ++y) {
    for (int x = 0; x < check.expected.width(); ++x) {
      // Pixels that are not white in the mask do not count.
      if (!check.mask.isNull() && check.mask.pixel(x, y) != qRgb(255, 255, 255)) continue;
      const QPoint p = check.place + QPoint(x, y);
      // A point outside the screenshot counts as a mismatch rather than being skipped.
      if (!image.rect().contains(p) || opaque(image.pixel(p)) != opaque(check.expected.pixel(x, y)))
        ++count;
    }
  }
  return count;
}

Difference difference(const QImage& a, const QImage& b, const std::vector<QRect>& ignore) {
  Difference d;
  // A size difference is reported as count -1 with empty bounds; no pixels are compared.
  if (a.size() != b.size()) {
    d.count = -1;
    return d;
  }
  const QImage ia = a.convertToFormat(QImage::Format_RGB32);
  const QImage ib = b.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < ia.height(); ++y) {
    for (int x = 0; x < ia.width(); ++x) {
      if (opaque(ia.pixel(x, y)) == opaque(ib.pixel(x, y))) continue;
      bool ignored = false;
      // A pixel is left out when any of the rectangles holds it.
      for (const QRect& r : ignore) ignored = ignored || r.contains(x, y);
      if (ignored) continue;
      ++d.count;
      // Uniting 1 x 1 rectangles grows the bounds; the first union with the null rectangle is just
      // that pixel.
      d.bounds |= QRect(x, y, 1, 1);
    }
  }
  return d;
}
