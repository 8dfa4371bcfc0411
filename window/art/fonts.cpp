// Fonts of the artwork: asked for by face name, with explicit fallbacks.
#include "window/art/kit.h"

#include <QStringList>

namespace art::kit {

QFont latinFont(const QString& family, int pixelSize, bool bold, bool italic) {
  QFont font;
  font.setFamilies(QStringList{family, QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                               QStringLiteral("FreeSans")});
  font.setStyleHint(family.contains(QLatin1String("Serif")) ? QFont::Serif : QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QFont japaneseFont(int pixelSize) {
  QFont font;
  // Only faces that carry kana and kanji, so the text never falls back to boxes.
  font.setFamilies(QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                               QStringLiteral("Noto Sans CJK JP"), QStringLiteral("TakaoGothic"),
                               QStringLiteral("VL Gothic")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace art::kit
