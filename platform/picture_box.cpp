// A picture control: a kept image with an optional one-pixel border, and its pointer events.
#include "platform/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

PictureBox::PictureBox(QWidget* parent, int x, int y, int innerWidth, int innerHeight,
                       bool border, QColor background, QColor foreground)
    : QWidget(parent),
      image_(innerWidth, innerHeight, QImage::Format_RGB32),
      border_(border),
      foreground_(foreground) {
  image_.fill(background);
  const int b = borderWidth();
  setGeometry(x, y, innerWidth + 2 * b, innerHeight + 2 * b);
  setMouseTracking(true);  // pointer moves over a control are the control's, never the window's
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const QImage& picture) {
  QPainter painter(&image_);
  painter.drawImage(0, 0, picture);
}

void PictureBox::drawOutline(int x1, int y1, int x2, int y2, QColor colour) {
  // Pixel by pixel, so that both corners belong to the outline whatever its
  // size, one pixel included, and nothing is smoothed.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const QRgb value = colour.rgb();
  auto plot = [this, value](int x, int y) {
    if (image_.valid(x, y)) image_.setPixel(x, y, value);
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
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(foreground_);
  painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

bool PictureBox::windowGone() const {
  // Once the program has ended its window is hidden; nothing on it reacts any more.
  return window()->isHidden();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int b = borderWidth();
  if (b) {
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
  }
  painter.drawImage(b, b, image_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (windowGone()) return;
  if (onMouseDown) onMouseDown(mouseArgsFrom(*event, borderWidth()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (windowGone()) return;
  if (onMouseUp) onMouseUp(mouseArgsFrom(*event, borderWidth()));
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
