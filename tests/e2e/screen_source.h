// Where the end-to-end tool's pictures come from: a window grabbed from the X server, or a PNG file.
#pragma once

#include <QImage>
#include <QString>
#include <optional>

class ScreenSource {
public:
  // "window:ID" (decimal or 0x-hex) or the path of a PNG file.
  explicit ScreenSource(QString origin) : origin_(std::move(origin)) {}

  bool isWindow() const { return origin_.startsWith(QStringLiteral("window:")); }
  QString origin() const { return origin_; }
  // The window id, as xdotool wants it.
  QString windowId() const { return origin_.mid(7); }

  // A fresh picture (grabbed again for a window), in RGB32; also kept as last().
  std::optional<QImage> take();
  const QImage& last() const { return last_; }

private:
  QString origin_;
  QImage last_;
};

// Saves a screenshot that failed a check in $E2E_SHOTS, when that is set, and says where.
void keepFailedShot(const QImage& image);
