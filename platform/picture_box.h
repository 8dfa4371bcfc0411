// A picture control: a kept image with an optional one-pixel border, and its pointer events.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/mouse.h"
#include "platform/surface.h"

class PictureBox : public QWidget, public Surface {
  Q_OBJECT
public:
  // (x, y) is the outer top-left corner in the parent; the kept image is
  // innerWidth x innerHeight, and a border adds one pixel on every side.
  PictureBox(QWidget* parent, int x, int y, int innerWidth, int innerHeight, bool border,
             QColor background, QColor foreground);

  QImage& keptImage() override {
    if (pictureSource_) drawPictureNow();
    return blankImage();
  }
  // A picture on the window is painted and sent to the window system before
  // this returns; one beyond the client area (an off-screen surface) has
  // nothing on the screen to bring up to date.
  void refresh() override;

  int borderWidth() const { return border_ ? 1 : 0; }
  // Device pixels per logical pixel of the kept image, fixed when the control is made.
  int ratio() const { return ratio_; }
  QColor foreColor() const { return foreground_; }

  // Puts a picture into the kept image at its top-left corner, in logical
  // pixels whatever the picture's own ratio (best drawn at ratio()).
  void setPicture(const QImage& picture);
  // The same, drawn at the control's ratio only when the picture is first
  // needed (shown, or its kept image used): for a panel that may never open.
  void setPictureLater(std::function<QImage(int ratio)> source);
  // Outline of the rectangle with both corners inclusive, in the given colour.
  void drawOutline(int x1, int y1, int x2, int y2, QColor colour);
  // Prints text whose line begins at (x, y) (top of the line), in the
  // foreground colour on a transparent background.
  void printText(int x, int y, const QString& text, const QFont& font);

  // Pointer events in the control's inner pixels. For one click: MouseDown,
  // MouseUp (to this control even when released elsewhere), then Click when
  // the left button was released over the control. The second press of a
  // double click brings no MouseDown, and its release MouseUp but no Click.
  MouseHandler onMouseDown, onMouseUp, onMouseMove;
  std::function<void()> onClick;

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  bool windowGone() const;
  QImage& blankImage();
  void drawPictureNow();
  std::function<QImage(int)> pictureSource_;
  QSize innerSize_;
  int ratio_;
  QColor background_;
  QImage image_;
  bool border_;
  QColor foreground_;
  bool releaseOfADoubleClick_ = false;
};
