// rimbelo_artbake DIR: draws the pictures the window needs at start-up and writes their raw pixels to DIR.
//
// The build links these pixels into the program, so a start costs no drawing
// and no font loading; the help panel, seldom opened, is still drawn when
// it is first shown.
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "window/art/art.h"

namespace {

bool writeRaw(const QString& dir, const char* name, const QImage& image) {
  QFile file(dir + "/" + name + ".raw");
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const char*>(image.constScanLine(y));
    if (file.write(line, image.width() * 4) != image.width() * 4) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: rimbelo_artbake DIR\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const QImage sheet = art::cardSheet();
  const bool ok = writeRaw(dir, "card_sheet", sheet) &&
                  writeRaw(dir, "tinted_sheet", art::tintedSheet(sheet)) &&
                  writeRaw(dir, "table", art::tableArt()) &&
                  writeRaw(dir, "button_start", art::buttonFace(art::ButtonWord::Start)) &&
                  writeRaw(dir, "button_help", art::buttonFace(art::ButtonWord::Help)) &&
                  writeRaw(dir, "button_record", art::buttonFace(art::ButtonWord::Record)) &&
                  writeRaw(dir, "button_end", art::buttonFace(art::ButtonWord::End)) &&
                  writeRaw(dir, "clock_panel", art::clockPanel()) &&
                  writeRaw(dir, "record_panel", art::recordPanel()) &&
                  writeRaw(dir, "icon", art::windowIcon().convertToFormat(QImage::Format_ARGB32));
  if (!ok) {
    std::fprintf(stderr, "rimbelo_artbake: cannot write to %s\n", argv[1]);
    return 1;
  }
  return 0;
}
