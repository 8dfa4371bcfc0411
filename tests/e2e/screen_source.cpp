// Where the end-to-end tool's pictures come from: a window grabbed from the X server, or a PNG file.
#include "screen_source.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

std::optional<QImage> ScreenSource::take() {
  QImage image;
  if (isWindow()) {
    bool ok = false;
    // Base 0 lets the id be decimal or 0x-prefixed hex.
    const WId id = windowId().toULongLong(&ok, 0);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!ok || !screen) return std::nullopt;
    image = screen->grabWindow(id).toImage();
  } else {
    // A file origin is read again on every call.
    image = QImage(origin_);
  }
  if (image.isNull()) return std::nullopt;
  // The RGB32 copy kept here is what keepFailedShot receives through last().
  last_ = image.convertToFormat(QImage::Format_RGB32);
  return last_;
}

void keepFailedShot(const QImage& image) {
  const QString folder = qEnvironmentVariable("E2E_SHOTS");
  if (folder.isEmpty() || image.isNull()) return;
  QDir dir(folder);
  dir.mkpath(QStringLiteral("."));
  // The first free name from failed-001 to failed-999 is used. When all of them exist, or the save
  // fails, nothing is said.
  for (int n = 1; n < 1000; ++n) {
    const QString path = dir.filePath(QStringLiteral("failed-%1.png").arg(n, 3, 10, QLatin1Char('0')));
    if (QFile::exists(path)) continue;
    if (image.save(path)) std::fprintf(stderr, "e2e_screen: screenshot kept as %s\n", qPrintable(path));
    return;
  }
}
