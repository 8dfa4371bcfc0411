// Tests that every picture has its size and format and comes out the same on every drawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "window/art/art.h"

namespace {

struct PictureCase {
  std::string name;
  std::function<QImage()> draw;
  QSize size;
  QImage::Format format;
};

std::vector<PictureCase> allPictures() {
  return {
      {"card sheet", art::cardSheet, {819, 431}, QImage::Format_RGB32},
      {"tinted sheet", [] { return art::tintedSheet(art::cardSheet()); }, {819, 431}, QImage::Format_RGB32},
      {"table", art::tableArt, {800, 546}, QImage::Format_RGB32},
      {"START", [] { return art::buttonFace(art::ButtonWord::Start); }, {116, 32}, QImage::Format_RGB32},
      {"HELP", [] { return art::buttonFace(art::ButtonWord::Help); }, {116, 32}, QImage::Format_RGB32},
      {"RECORD", [] { return art::buttonFace(art::ButtonWord::Record); }, {116, 32}, QImage::Format_RGB32},
      {"END", [] { return art::buttonFace(art::ButtonWord::End); }, {116, 32}, QImage::Format_RGB32},
      {"clock panel", art::clockPanel, {103, 32}, QImage::Format_RGB32},
      {"record panel", art::recordPanel, {244, 190}, QImage::Format_RGB32},
      {"help panel", art::helpPanel, {729, 456}, QImage::Format_RGB32},
      {"icon", art::windowIcon, {32, 32}, QImage::Format_ARGB32},
  };
}

TEST(ArtPictures, EachHasItsSizeAndFormat) {
  for (const PictureCase& picture : allPictures()) {
    SCOPED_TRACE(picture.name);
    const QImage image = picture.draw();
    EXPECT_EQ(image.size(), picture.size);
    EXPECT_EQ(image.format(), picture.format);
  }
}

// The textures come from fixed seeds, so two drawings match pixel for pixel.
TEST(ArtPictures, EachIsTheSameOnEveryDrawing) {
  for (const PictureCase& picture : allPictures()) {
    SCOPED_TRACE(picture.name);
    EXPECT_TRUE(picture.draw() == picture.draw());
  }
}

TEST(ArtPictures, TheFourButtonsDifferOnlyInTheirWords) {
  const QImage faces[4] = {art::buttonFace(art::ButtonWord::Start), art::buttonFace(art::ButtonWord::Help),
                           art::buttonFace(art::ButtonWord::Record), art::buttonFace(art::ButtonWord::End)};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_FALSE(faces[i] == faces[j]) << i << " and " << j;
}

}  // namespace
