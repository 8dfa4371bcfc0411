// The pictures linked into the program are exactly the ones our art code draws.
#include <gtest/gtest.h>

#include "window/art/art.h"
#include "window/art/baked/baked_art.h"

namespace {

::testing::AssertionResult samePixels(const QImage& baked, const QImage& drawn) {
  // The sizes are checked first so that the pixel loops below never read past the edge of the
  // smaller image.
  if (baked.size() != drawn.size()) return ::testing::AssertionFailure() << "sizes differ";
  // Both images go to one format so that pixel() returns comparable values however each image was
  // stored.
  const QImage a = baked.convertToFormat(QImage::Format_ARGB32);
  const QImage b = drawn.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        // Rows are scanned from the top and stop at the first mismatch, so the reported point is
        // the topmost, then leftmost, difference.
        return ::testing::AssertionFailure() << "first difference at " << x << "," << y;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(WindowBakedArt, EveryStartUpPictureMatchesTheDrawing) {
  // The sheet is drawn once and fed to tintedSheet, so the tinted check starts from the same
  // drawing as the plain check.
  const QImage sheet = art::cardSheet();
  EXPECT_TRUE(samePixels(art::baked::cardSheet(), sheet));
  EXPECT_TRUE(samePixels(art::baked::tintedSheet(), art::tintedSheet(sheet)));
  EXPECT_TRUE(samePixels(art::baked::tableArt(), art::tableArt()));
  for (auto word : {art::ButtonWord::Start, art::ButtonWord::Help, art::ButtonWord::Record,
                    art::ButtonWord::End}) {
    EXPECT_TRUE(samePixels(art::baked::buttonFace(word), art::buttonFace(word)));
  }
  EXPECT_TRUE(samePixels(art::baked::clockPanel(), art::clockPanel()));
  EXPECT_TRUE(samePixels(art::baked::recordPanel(), art::recordPanel()));
  EXPECT_TRUE(samePixels(art::baked::windowIcon(), art::windowIcon()));
}

TEST(WindowBakedArt, DrawingOnAControlLeavesTheLinkedPixelsAlone) {
  QImage table = art::baked::tableArt();
  // The pixel is read from a fresh call before the local copy is written.
  const QRgb before = art::baked::tableArt().pixel(100, 100);
  table.setPixel(100, 100, qRgb(1, 2, 3));  // copies on write: the program's pixels are read-only
  // A later call still returns the old pixel, so the write changed only the local copy.
  EXPECT_EQ(art::baked::tableArt().pixel(100, 100), before);
  EXPECT_EQ(table.pixel(100, 100), qRgb(1, 2, 3));
}
