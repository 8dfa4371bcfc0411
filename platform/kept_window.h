// The top-level window: fixed client area with a kept image, its own pointer events, the close request.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/mouse.h"
#include "platform/surface.h"

class KeptWindow : public QWidget, public Surface {
  Q_OBJECT
public:
  KeptWindow(int clientWidth, int clientHeight, const QString& caption);
  ~KeptWindow() override;

  QImage& keptImage() override { return image_; }
  // Brings the screen up to date with what was copied into the kept image
  // since the last refresh (the whole client area when nothing was), painted
  // and sent to the window system before this returns: a message box opened
  // next already stands over the new picture.
  void refresh() override;
  void copiedInto(const QRect& area) override {
    copied_ |= area;
    copiedSinceRefresh_ = true;
  }

  // Makes the first drawing after start-up as quick as every later one: the
  // kept images of the window and of the given surfaces that the game draws
  // on become the surfaces' own (a picture still shared with the program's
  // pixels is copied now) and every page of them is written once; the pages
  // of the pictures that are only read from are read once; and the window is
  // painted once through to the screen. Meant for the idle moment after the
  // first frame, before the player can click.
  void warmSurfaces(const std::vector<Surface*>& drawnOn, const std::vector<Surface*>& readFrom);

  // Places the window so that its outer frame is centred on the whole screen.
  // The frame is known only once the window manager has framed the shown
  // window; until then the window is centred as if it had none, and centred
  // again with the real frame as soon as that is known, unless the player has
  // moved it meanwhile. Without a window manager there is no frame.
  void centreOnScreen();
  // The folder that holds the program, with a trailing separator.
  static std::string programFolder();

  // Ends the program at once: no further handler runs and no close request follows.
  void endProgram();
  bool ended() const { return ended_; }

  // Pointer events over the window's own background (not over a visible control).
  // The second press of a double click brings no MouseDown.
  MouseHandler onMouseDown, onMouseMove;
  // The close request: the handler sets cancel to refuse it.
  std::function<void(bool& cancel)> onCloseRequest;
  // Called once when the program has ended (the application quits by default).
  std::function<void()> onEnded;
  // Called once, after the window has painted its first frame.
  std::function<void()> onFirstPaint;

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  QImage image_;
  QRect copied_;  // changed by copies since the last refresh
  bool copiedSinceRefresh_ = false;
  bool ended_ = false;
  bool painted_ = false;
  bool centreWhenShown_ = false;
  // The window's fixed client size, which no window manager may change.
  QSize clientSize_;
  // Where the last centring put the frame's corner, and the frame it assumed.
  bool centred_ = false;
  QPoint centredAt_;
  QMargins centredWith_;
  QMargins frameMargins() const;
  void recentreOnceTheFrameIsKnown();
};
