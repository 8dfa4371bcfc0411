// Fonts of the artwork: asked for by face name, with the game's one fallback list.
#include "window/art/kit.h"

#include "platform/platform.h"

namespace art::kit {

QFont latinFont(const QString& family, int pixelSize, bool bold, bool italic) {
  QFont font = faceFont({family}, pixelSize);
  font.setStyleHint(family.contains(QLatin1String("Serif")) ? QFont::Serif : QFont::SansSerif);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QFont japaneseFont(int pixelSize) {
  // The fallback list begins with faces that carry kana and kanji, so the
  // text never falls back to boxes.
  QFont font = faceFont({QStringLiteral("IPAGothic")}, pixelSize);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace art::kit
