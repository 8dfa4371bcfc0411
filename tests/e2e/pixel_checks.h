// Exact pixel comparisons of screenshot areas with the game's pictures, plain colours and other screenshots.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

// One expectation about an area of a screenshot, written as
//   NAME@X,Y              the whole picture NAME at X,Y
//   NAME:x,y,w,h@X,Y      the part x,y,w,h of picture NAME at X,Y
//   #RRGGBB:w,h@X,Y       a plain rectangle of that colour
//   frame#RRGGBB:w,h@X,Y  a one-pixel outline of that colour
// NAME is a PNG file written by the art dump (NAME.png in the art folder) or a path to a PNG file.
struct PixelCheck {
  QString text;       // as written
  QImage expected;    // the expected pixels of the area
  QImage mask;        // pixels that count (for an outline); null when all count
  QPoint place;       // the area's top-left corner in the screenshot
};

// Parses one expectation; on error returns nothing and sets error.
std::optional<PixelCheck> parseCheck(const QString& text, const QString& artFolder, QString* error);

// The number of pixels in the area that differ from the expectation; pixels
// outside the screenshot count as differing.
int mismatches(const QImage& shot, const PixelCheck& check);

struct Difference {
  int count = 0;   // differing pixels
  QRect bounds;    // the smallest rectangle holding them
};

// Compares two screenshots of the same size pixel by pixel, leaving out the ignored rectangles.
Difference difference(const QImage& a, const QImage& b, const std::vector<QRect>& ignore);

// "X,Y,W,H" to a rectangle.
std::optional<QRect> parseRect(const QString& text);
