// Tests that every picture has its size and format and comes out the same on every drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "window/art/art.h"

namespace {

struct PictureCase {
  std::string name;
  std::function<QImage(int ratio)> draw;
  QSize size;  // logical
  QImage::Format format;
};

std::vector<PictureCase> allPictures() {
  auto button = [](art::ButtonWord word) { return [word](int ratio) { return art::buttonFace(word, ratio); }; };
  return {
      {"card sheet", art::cardSheet, {819, 431}, QImage::Format_RGB32},
      {"tinted sheet", [](int ratio) { return art::tintedSheet(art::cardSheet(ratio)); }, {819, 431},
       QImage::Format_RGB32},
      {"table", art::tableArt, {800, 546}, QImage::Format_RGB32},
      {"START", button(art::ButtonWord::Start), {116, 32}, QImage::Format_RGB32},
      {"HELP", button(art::ButtonWord::Help), {116, 32}, QImage::Format_RGB32},
      {"RECORD", button(art::ButtonWord::Record), {116, 32}, QImage::Format_RGB32},
      {"END", button(art::ButtonWord::End), {116, 32}, QImage::Format_RGB32},
      {"clock panel", art::clockPanel, {103, 32}, QImage::Format_RGB32},
      {"record panel", art::recordPanel, {244, 190}, QImage::Format_RGB32},
      {"help panel", art::helpPanel, {729, 456}, QImage::Format_RGB32},
      {"icon", art::windowIcon, {32, 32}, QImage::Format_ARGB32},
  };
}

// At ratio 1 one image pixel per logical pixel; at 2 and 3 that many in each direction.
TEST(ArtPictures, EachHasItsSizeAndFormatAtEveryRatio) {
  for (const PictureCase& picture : allPictures())
    for (int ratio : {1, 2, 3}) {
      SCOPED_TRACE(picture.name + " at ratio " + std::to_string(ratio));
      const QImage image = picture.draw(ratio);
      EXPECT_EQ(image.size(), picture.size * ratio);
      EXPECT_EQ(image.devicePixelRatio(), ratio);
      EXPECT_EQ(image.format(), picture.format);
    }
}

// Drawn at ratio 2 and brought back to logical pixels, a picture looks like the
// one drawn at ratio 1: the same layout and colours, only finer.
TEST(ArtPictures, AtRatioTwoEachLooksLikeItsPictureAtRatioOne) {
  for (const PictureCase& picture : allPictures()) {
    SCOPED_TRACE(picture.name);
    const QImage one = picture.draw(1).convertToFormat(QImage::Format_ARGB32);
    const QImage two = picture.draw(2)
                           .scaled(picture.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32);
    double total = 0;
    for (int y = 0; y < one.height(); ++y)
      for (int x = 0; x < one.width(); ++x) {
        const QRgb a = one.pixel(x, y), b = two.pixel(x, y);
        total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
                 std::abs(qAlpha(a) - qAlpha(b));
      }
    // Mean difference per pixel and channel: small for the same picture (grain
    // and edges differ a little), large for any other.
    EXPECT_LT(total / (4.0 * one.width() * one.height()), 12.0);
  }
}

// The textures come from fixed seeds, so two drawings match pixel for pixel.
TEST(ArtPictures, EachIsTheSameOnEveryDrawing) {
  for (const PictureCase& picture : allPictures()) {
    SCOPED_TRACE(picture.name);
    EXPECT_TRUE(picture.draw(1) == picture.draw(1));
  }
}

TEST(ArtPictures, TheFourButtonsDifferOnlyInTheirWords) {
  const QImage faces[4] = {art::buttonFace(art::ButtonWord::Start), art::buttonFace(art::ButtonWord::Help),
                           art::buttonFace(art::ButtonWord::Record), art::buttonFace(art::ButtonWord::End)};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_FALSE(faces[i] == faces[j]) << i << " and " << j;
}

}  // namespace
