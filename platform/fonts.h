// Fonts by the face the game asks for, with explicit fallbacks that exist on Linux.
#pragma once

#include <QFont>

// Pixels for a point size on the 96-dpi scale the game's layout was made for.
int pixelsForPoints(double points);

// The Japanese Gothic face of the record lines ("ＭＳ ゴシック"), served by IPAGothic on Linux.
QFont gothicFont(double points);
