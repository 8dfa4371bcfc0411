// A picture control: a kept image with an optional one-pixel border, and its pointer events.
#include "platform/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

PictureBox::PictureBox(QWidget* parent, int x, int y, int innerWidth, int innerHeight,
                       bool border, QColor background, QColor foreground)
    : QWidget(parent),
      innerSize_(innerWidth, innerHeight),
      ratio_(keptImageRatio()),
      background_(background),
      border_(border),
      foreground_(foreground) {
  const int b = borderWidth();
  setGeometry(x, y, innerWidth + 2 * b, innerHeight + 2 * b);
  setMouseTracking(true);  // pointer moves over a control are the control's, never the window's
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const QImage& picture) {
  if (image_.isNull() && picture.size() == innerSize_ * ratio_ && picture.devicePixelRatio() == ratio_ &&
      picture.format() == QImage::Format_RGB32) {
    // A picture that fills the control is kept as it is (shared until drawn on).
    image_ = picture;
    return;
  }
  QPainter painter(&blankImage());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(0, 0, picture);
}

QImage& PictureBox::blankImage() {
  // The kept image comes into being on first use, in the background colour.
  if (image_.isNull()) {
    image_ = newKeptImage(innerSize_.width(), innerSize_.height(), ratio_);
    image_.fill(background_);
  }
  return image_;
}

void PictureBox::setPictureLater(std::function<QImage(int)> source) { pictureSource_ = std::move(source); }

void PictureBox::drawPictureNow() {
  const std::function<QImage(int)> source = std::move(pictureSource_);
  pictureSource_ = nullptr;
  setPicture(source(ratio_));
}

void PictureBox::showEvent(QShowEvent* event) {
  if (pictureSource_) drawPictureNow();
  QWidget::showEvent(event);
}

void PictureBox::drawOutline(int x1, int y1, int x2, int y2, QColor colour) {
  // Pixel by pixel, so that both corners belong to the outline whatever its
  // size, one pixel included, and nothing is smoothed. A logical pixel is a
  // square of ratio x ratio device pixels.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const QRgb value = colour.rgb();
  QImage& image = keptImage();
  const int r = ratio_;
  auto plot = [&image, value, r](int x, int y) {
    for (int dy = 0; dy < r; ++dy)
      for (int dx = 0; dx < r; ++dx)
        if (image.valid(x * r + dx, y * r + dy)) image.setPixel(x * r + dx, y * r + dy, value);
  };
  for (int x = x1; x <= x2; ++x) {
    plot(x, y1);
    plot(x, y2);
  }
  for (int y = y1; y <= y2; ++y) {
    plot(x1, y);
    plot(x2, y);
  }
}

void PictureBox::printText(int x, int y, const QString& text, const QFont& font) {
  QPainter painter(&keptImage());
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(foreground_);
  painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

void PictureBox::refresh() {
  if (!isVisible() || visibleRegion().isEmpty()) return;
  repaint();
}

bool PictureBox::windowGone() const {
  // Once the program has ended its window is hidden; nothing on it reacts any more.
  return window()->isHidden();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int b = borderWidth();
  if (b) {
    // One logical pixel wide on every screen.
    const int w = width(), h = height();
    for (const QRect& edge : {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h)})
      painter.fillRect(edge, Qt::black);
  }
  // The kept image carries its ratio; a screen of a fractional ratio scales it smoothly.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(b, b, keptImage());
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  event->accept();
  notePress(this);
  releaseOfADoubleClick_ = false;
  if (windowGone()) return;
  if (onMouseDown) onMouseDown(mouseArgsFrom(*event, borderWidth()));
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!tookTheFirstPress(this)) {
    mousePressEvent(event);
    return;
  }
  event->accept();
  releaseOfADoubleClick_ = true;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const bool ofADoubleClick = std::exchange(releaseOfADoubleClick_, false);
  if (windowGone()) return;
  if (onMouseUp) onMouseUp(mouseArgsFrom(*event, borderWidth()));
  if (ofADoubleClick) return;
  // Click only for the left button released over this control. The handler
  // above may have hidden the control, in which case no click follows.
  if (event->button() == Qt::LeftButton && isVisible() && rect().contains(event->position().toPoint()) &&
      onClick) {
    onClick();
  }
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (windowGone()) return;
  if (onMouseMove) onMouseMove(mouseArgsFrom(*event, borderWidth()));
}
