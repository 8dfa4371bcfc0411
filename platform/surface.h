// Kept images: anything the game draws on (the window's client area, every picture) and the rectangle copy between them.
#pragma once

#include <QImage>
#include <QRect>

// A surface keeps every pixel drawn on it; refresh() brings the screen up to
// date with that kept image.
class Surface {
public:
  virtual ~Surface() = default;
  virtual QImage& keptImage() = 0;
  virtual void refresh() = 0;
  // Told the rectangle of every copy into the kept image, so that the next
  // refresh can bring up just that part of the screen.
  virtual void copiedInto(const QRect& /*area*/) {}
};

// Plain copy of the w x h rectangle at (sx, sy) of src to (dx, dy) of dst,
// pixel for pixel. Whatever falls outside either image is left out, so a copy
// larger than its source or destination simply stops at the edge.
void bitBlt(Surface& dst, int dx, int dy, int w, int h, Surface& src, int sx, int sy);
