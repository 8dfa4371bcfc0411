// The top-level window: fixed client area with a kept image, its own pointer events, the close request.
#include "platform/kept_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

KeptWindow::KeptWindow(int clientWidth, int clientHeight, const QString& caption)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      image_(clientWidth, clientHeight, QImage::Format_RGB32) {
  image_.fill(Qt::white);
  setWindowTitle(caption);
  setFixedSize(clientWidth, clientHeight);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  onEnded = [] { QCoreApplication::exit(0); };
}

void KeptWindow::centreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect whole = screen->geometry();
  const QRect frame = frameGeometry();
  // Outer size, frame and caption included; an odd half pixel goes left and up
  // (right and down on a screen smaller than the window).
  const int left = whole.x() + (whole.width() - frame.width()) / 2;
  const int top = whole.y() + (whole.height() - frame.height()) / 2;
  move(left, top);
  if (!isVisible()) centreWhenShown_ = true;
}

void KeptWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centreWhenShown_) {
    centreWhenShown_ = false;
    centreOnScreen();
  }
}

std::string KeptWindow::programFolder() {
  std::string folder = QCoreApplication::applicationDirPath().toStdString();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

void KeptWindow::endProgram() {
  if (ended_) return;
  ended_ = true;
  hide();
  if (onEnded) onEnded();
}

void KeptWindow::refresh() {
  const QRect area = copied_.isEmpty() ? rect() : copied_ & rect();
  copied_ = QRect();
  // A window not shown yet paints everything when it is shown.
  if (area.isEmpty() || !isVisible()) return;
  repaint(area);
}

void KeptWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  painter.drawImage(area, image_, area);
  if (!painted_) {
    painted_ = true;
    // Let this frame reach the screen before any slow start-up work runs.
    QTimer::singleShot(0, this, [this] {
      if (onFirstPaint) onFirstPaint();
    });
  }
}

void KeptWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (!ended_ && onMouseDown) onMouseDown(mouseArgsFrom(*event, 0));
}

void KeptWindow::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!ended_ && onMouseMove) onMouseMove(mouseArgsFrom(*event, 0));
}

void KeptWindow::closeEvent(QCloseEvent* event) {
  if (ended_) {
    event->accept();
    return;
  }
  bool cancel = false;
  if (onCloseRequest) onCloseRequest(cancel);
  if (cancel) {
    event->ignore();
    return;
  }
  event->accept();
  endProgram();
}
