// Plain stand-in pictures of the right sizes until the real artwork lands.
#include "window/art/art.h"

namespace {
// Makes a w by h picture in the 32-bit RGB format, with no alpha channel, filled with the one
// colour c.
QImage plain(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}
}  // namespace

namespace art {
QImage cardSheet() { return plain(819, 431, QColor(0, 0, 128)); }
// tint returns the colour as given and tintedSheet returns the sheet as given, so a picked card
// looks like any other.
QRgb tint(QRgb colour) { return colour; }
QImage tintedSheet(const QImage& sheet) { return sheet; }
QImage tableArt() { return plain(800, 546, QColor(198, 255, 41)); }
QImage buttonFace(ButtonWord) { return plain(116, 32, QColor(255, 140, 255)); }
QImage clockPanel() { return plain(103, 32, QColor(0, 0, 128)); }
QImage recordPanel() { return plain(244, 190, QColor(0, 0, 128)); }
QImage helpPanel() { return plain(729, 456, QColor(0, 0, 128)); }
// A 32 x 32 picture with an alpha channel, filled fully transparent, so nothing shows.
QImage windowIcon() {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}
}  // namespace art
