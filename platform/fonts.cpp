// Fonts by the face the game asks for, every one falling back through the same list of faces found on Linux.
#include "platform/fonts.h"

#include <cmath>

int pixelsForPoints(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QFont gothicFont(double points) {
  return faceFont({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic")}, pixelsForPoints(points));
}

QFont clockFont() { return faceFont({QStringLiteral("IPAGothic")}, pixelsForPoints(20)); }
