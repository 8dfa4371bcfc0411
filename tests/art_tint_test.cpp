// Tests of the picked-card colour mapping and the tinted card sheet.
#include <gtest/gtest.h>

#include "window/art/art.h"

namespace {

TEST(ArtTint, MapsTheFourAnchorColours) {
  struct Case {
    QRgb from, to;
  };
  const Case cases[] = {
      {qRgb(255, 255, 255), qRgb(217, 182, 192)},  // white card
      {qRgb(255, 0, 0), qRgb(217, 0, 0)},          // red ink
      {qRgb(0, 0, 128), qRgb(0, 0, 116)},          // navy ground
      {qRgb(0, 0, 0), qRgb(0, 0, 0)},              // black ink
  };
  for (const Case& c : cases)
    EXPECT_EQ(QColor(art::tint(c.from)), QColor(c.to)) << QColor(c.from).name().toStdString();
}

// A tone curve per channel: never darker for a lighter input, so shading
// and anti-aliased edges keep their order.
TEST(ArtTint, EachChannelRisesWithItsInput) {
  for (int v = 1; v < 256; ++v) {
    const QRgb lower = art::tint(qRgb(v - 1, v - 1, v - 1)), upper = art::tint(qRgb(v, v, v));
    EXPECT_LE(qRed(lower), qRed(upper)) << v;
    EXPECT_LE(qGreen(lower), qGreen(upper)) << v;
    EXPECT_LE(qBlue(lower), qBlue(upper)) << v;
  }
  // The channels are independent: red alone does not move green or blue.
  EXPECT_EQ(qGreen(art::tint(qRgb(200, 0, 0))), 0);
  EXPECT_EQ(qBlue(art::tint(qRgb(200, 0, 0))), 0);
}

TEST(ArtTint, TheTintedSheetIsTheSheetThroughTheMappingPixelForPixel) {
  const QImage sheet = art::cardSheet();
  const QImage tinted = art::tintedSheet(sheet);
  ASSERT_EQ(tinted.size(), sheet.size());
  int mismatches = 0, edgePixels = 0;
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) {
      const QRgb original = sheet.pixel(x, y);
      if (tinted.pixel(x, y) != art::tint(original)) ++mismatches;
      const QRgb pure[] = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 128), qRgb(0, 0, 0)};
      if (std::find(std::begin(pure), std::end(pure), original) == std::end(pure)) ++edgePixels;
    }
  EXPECT_EQ(mismatches, 0);
  // The sheet is anti-aliased, so plenty of in-between colours went through the mapping too.
  EXPECT_GT(edgePixels, 5000);
  EXPECT_EQ(QColor(tinted.pixel(63 + 30, 344 + 40)), QColor(0, 0, 116));  // the empty cell
}

}  // namespace
