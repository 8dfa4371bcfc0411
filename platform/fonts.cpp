// Fonts by the face the game asks for, with explicit fallbacks that exist on Linux.
#include "platform/fonts.h"

#include <QStringList>
#include <cmath>

int pixelsForPoints(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QFont gothicFont(double points) {
  QFont font;
  font.setFamilies(QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                               QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
  font.setPixelSize(pixelsForPoints(points));
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}
