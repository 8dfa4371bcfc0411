// Kept images: anything the game draws on (the window's client area, every picture) and the rectangle copy between them.
#pragma once

#include <QImage>
#include <QRect>

// A surface keeps every pixel drawn on it; refresh() brings the screen up to
// date with that kept image.
//
// Every coordinate the game uses is a logical pixel. A kept image holds
// keptImageRatio() device pixels per logical pixel in each direction (its
// devicePixelRatio()), so that pictures drawn by our code are as fine as the
// screen; at ratio 1 a logical pixel is one device pixel.
class Surface {
public:
  virtual ~Surface() = default;
  virtual QImage& keptImage() = 0;
  virtual void refresh() = 0;
  // Told, at every copy into the kept image, the rectangle of what the copy
  // changed (empty when it changed no pixel), so that the next refresh can
  // bring up just that part of the screen.
  virtual void copiedInto(const QRect& /*area*/) {}
};

// Device pixels per logical pixel for kept images made now: the screen's ratio
// rounded up to a whole number, so that every logical pixel is a whole square
// of device pixels and copies stay exact (1 on an ordinary screen, 2 on a
// screen scaled by 1.25 to 2; the window system scales the rest smoothly).
int keptImageRatio();

// A blank kept image of the given logical size at the given ratio.
QImage newKeptImage(int width, int height, int ratio);

// Plain copy of the w x h rectangle at (sx, sy) of src to (dx, dy) of dst,
// pixel for pixel, all in logical pixels. Whatever falls outside either image
// is left out, so a copy larger than its source or destination simply stops
// at the edge. Between kept images of one ratio every device pixel is copied
// as it is; from another ratio the rectangle is scaled smoothly.
void bitBlt(Surface& dst, int dx, int dy, int w, int h, Surface& src, int sx, int sy);
