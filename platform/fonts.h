// Fonts by the face the game asks for, every one falling back through the same list of faces found on Linux.
#pragma once

#include <QFont>
#include <QStringList>

// The faces tried, in order, after the one asked for: Japanese Gothic faces
// first, which hold kana, kanji and Latin letters alike, then Latin sans faces.
// IPAGothic leads: its blank is half an em, as wide as the clock expects.
inline const QStringList& fallbackFamilies() {
  static const QStringList families{
      QStringLiteral("IPAGothic"),   QStringLiteral("IPAPGothic"),      QStringLiteral("Noto Sans CJK JP"),
      QStringLiteral("TakaoGothic"), QStringLiteral("VL Gothic"),       QStringLiteral("DejaVu Sans"),
      QStringLiteral("Liberation Sans"), QStringLiteral("FreeSans")};
  return families;
}

// A face asked for by name (one or more spellings of it) at a fixed pixel
// size, so every start renders alike; failing that, the fallback list.
inline QFont faceFont(const QStringList& names, int pixelSize) {
  QStringList families = names;
  for (const QString& family : fallbackFamilies()) {
    if (!families.contains(family)) families.append(family);
  }
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixelSize);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// Pixels for a point size on the 96-dpi scale the game's layout was made for.
int pixelsForPoints(double points);

// The Japanese Gothic face of the record lines ("ＭＳ ゴシック"), served by IPAGothic on Linux.
QFont gothicFont(double points);

// The clock's digits at 20 points, in IPAGothic: a number's leading blank is
// then as wide as the clock's print positions expect, and each digit stands
// in the middle of its cell.
QFont clockFont();
