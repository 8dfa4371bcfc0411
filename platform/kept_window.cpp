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
#include <QWindow>

namespace {

void writeEveryPage(QImage& image) {
  uchar* bits = image.bits();  // a shared picture becomes this surface's own here
  const qsizetype size = image.sizeInBytes();
  for (qsizetype i = 0; i < size; i += 4096) {
    volatile uchar* p = bits + i;
    *p = *p;
  }
}

void readEveryPage(const QImage& image) {
  const uchar* bits = image.constBits();
  const qsizetype size = image.sizeInBytes();
  unsigned sum = 0;
  for (qsizetype i = 0; i < size; i += 4096) sum += *static_cast<const volatile uchar*>(bits + i);
  (void)sum;
}

}  // namespace

KeptWindow::KeptWindow(int clientWidth, int clientHeight, const QString& caption)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      image_(newKeptImage(clientWidth, clientHeight, keptImageRatio())),
      clientSize_(clientWidth, clientHeight) {
  image_.fill(Qt::white);
  setWindowTitle(caption);
  setFixedSize(clientWidth, clientHeight);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  onEnded = [] { QCoreApplication::exit(0); };
}

QMargins KeptWindow::frameMargins() const {
  const QWindow* handle = windowHandle();
  return handle && isVisible() ? handle->frameMargins() : QMargins();
}

KeptWindow::~KeptWindow() = default;

void KeptWindow::warmSurfaces(const std::vector<Surface*>& drawnOn, const std::vector<Surface*>& readFrom) {
  writeEveryPage(image_);
  for (Surface* surface : drawnOn) writeEveryPage(surface->keptImage());
  for (Surface* surface : readFrom) readEveryPage(surface->keptImage());
  if (isVisible() && !ended_) repaint();
}

void KeptWindow::centreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect whole = screen->geometry();
  const QMargins frame = frameMargins();
  const QSize outer = clientSize_.grownBy(frame);
  // Outer size, frame and caption included; an odd half pixel goes left and up
  // (right and down on a screen smaller than the window).
  const QPoint corner(whole.x() + (whole.width() - outer.width()) / 2,
                      whole.y() + (whole.height() - outer.height()) / 2);
  centred_ = true;
  centredAt_ = corner;
  centredWith_ = frame;
  move(corner);  // a window's place is that of its frame
  if (!isVisible()) centreWhenShown_ = true;
}

void KeptWindow::recentreOnceTheFrameIsKnown() {
  // The window manager frames a window after it is shown, leaving the frame's
  // corner where it was asked to be. While the window still stands there, a
  // centring that assumed another frame is done again with the real one.
  // Elsewhere, the player has moved it: it stays where it is.
  if (!centred_ || !isVisible() || frameMargins() == centredWith_) return;
  if (frameGeometry().topLeft() != centredAt_) return;
  centreOnScreen();
}

void KeptWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centreWhenShown_) {
    centreWhenShown_ = false;
    centreOnScreen();
  }
}

void KeptWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  recentreOnceTheFrameIsKnown();
}

void KeptWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A window manager may impose another size in spite of the fixed size
  // hints; the client area stays as it is made.
  if (size() != clientSize_) resize(clientSize_);
  recentreOnceTheFrameIsKnown();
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
  // Copies that changed nothing leave nothing to bring up.
  const QRect area = copiedSinceRefresh_ ? copied_ & rect() : rect();
  copied_ = QRect();
  copiedSinceRefresh_ = false;
  // A window not shown yet paints everything when it is shown.
  if (area.isEmpty() || !isVisible()) return;
  repaint(area);
}

void KeptWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The kept image carries its ratio: the area in device pixels of the image. A
  // screen of a fractional ratio scales it smoothly.
  const QRect area = event->rect();
  const qreal r = image_.devicePixelRatio();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(area, image_, QRectF(area.topLeft() * r, area.size() * r));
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
  notePress(this);
  if (!ended_ && onMouseDown) onMouseDown(mouseArgsFrom(*event, 0));
}

void KeptWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  // The window handles no double click; a first press on a control makes this
  // an ordinary press of the window.
  if (!tookTheFirstPress(this)) {
    mousePressEvent(event);
    return;
  }
  event->accept();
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
