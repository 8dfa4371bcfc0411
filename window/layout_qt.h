// The window's layout as Qt's points, sizes and rectangles, for the window, the art and the widget tests.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "window/layout.h"

namespace layout {

constexpr QPoint qt(Point p) { return {p.x, p.y}; }
constexpr QSize qt(Size s) { return {s.width, s.height}; }
constexpr QRect qt(Rect r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace layout
