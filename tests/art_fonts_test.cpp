// Tests that the artwork's text finds faces that hold every character it prints.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/fonts.h"
#include "window/art/kit.h"

namespace {

// Checks every character of every help-panel text, as a UCS-4 code point, against the 15-pixel
// Japanese face; a failure names the code point in hex and the family Qt actually resolved.
TEST(ArtFonts, TheHelpPanelsJapaneseHasAGlyphForEveryCharacter) {
  const QFont font = art::kit::japaneseFont(15);
  const QFontMetrics metrics(font);
  const QStringList texts = art::kit::helpPanelTexts();
  // At least ten texts, so an empty list cannot pass the loop with nothing checked.
  ASSERT_GE(texts.size(), 10);
  for (const QString& text : texts)
    for (char32_t c : text.toUcs4())
      EXPECT_TRUE(metrics.inFontUcs4(c)) << "U+" << std::hex << static_cast<unsigned>(c) << " in "
                                         << QFontInfo(font).family().toStdString();
}

TEST(ArtFonts, FacesAreAskedForByNameWithFixedPixelSizes) {
  struct Case {
    QFont font;
    QString family;
    int pixels;
  };
  const Case cases[] = {
      {art::kit::latinFont(QStringLiteral("DejaVu Serif"), 18, true, true), QStringLiteral("DejaVu Serif"), 18},
      {art::kit::latinFont(QStringLiteral("DejaVu Sans"), 13, true, false), QStringLiteral("DejaVu Sans"), 13},
      {art::kit::japaneseFont(15), QStringLiteral("IPAGothic"), 15},
  };
  // QFontInfo reports the face actually matched, so a missing or substituted family fails here; a
  // point size of -1 shows the size was set in pixels.
  for (const Case& c : cases) {
    const QFontInfo info(c.font);
    EXPECT_EQ(info.family(), c.family);
    EXPECT_EQ(info.pixelSize(), c.pixels);
    EXPECT_EQ(c.font.pointSize(), -1) << "no point size, which would depend on the screen";
  }
}

TEST(ArtFonts, EveryFaceFallsBackThroughTheOneList) {
  struct Case {
    const char* name;
    QFont font;
    QStringList asked;
  };
  const Case cases[] = {
      {"serif", art::kit::latinFont(QStringLiteral("DejaVu Serif"), 18, true, true), {QStringLiteral("DejaVu Serif")}},
      {"sans", art::kit::latinFont(QStringLiteral("DejaVu Sans"), 13, true, false), {QStringLiteral("DejaVu Sans")}},
      {"japanese", art::kit::japaneseFont(15), {QStringLiteral("IPAGothic")}},
  };
  // At least three fallbacks, so the order comparison below has something to check.
  ASSERT_GE(fallbackFamilies().size(), 3);
  for (const Case& c : cases) {
    const QStringList families = c.font.families();
    EXPECT_EQ(families.mid(0, c.asked.size()), c.asked) << c.name;
    // Every face of the one list follows, in its order, once.
    QStringList rest = fallbackFamilies();
    for (const QString& asked : c.asked) rest.removeAll(asked);
    EXPECT_EQ(families.mid(c.asked.size()), rest) << c.name;
  }
}

}  // namespace
