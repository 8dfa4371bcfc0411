// The start-up pictures as the build drew them, linked into the program (no drawing at start-up).
#pragma once

#include <QImage>

#include "platform/platform.h"
#include "window/art/art.h"

namespace art::baked {

// Each is the same picture as its namesake in art.h, at the ratio of the
// screen's kept images unless told otherwise. At ratio 1 it is the drawing the
// build made, sharing the program's read-only pixels until drawn on; at any
// other ratio it is drawn now (the card sheet once for both sheets).
QImage cardSheet(int ratio = keptImageRatio());
QImage tintedSheet(int ratio = keptImageRatio());
QImage tableArt(int ratio = keptImageRatio());
QImage buttonFace(ButtonWord word, int ratio = keptImageRatio());
QImage clockPanel(int ratio = keptImageRatio());
QImage recordPanel(int ratio = keptImageRatio());
QImage windowIcon(int ratio = keptImageRatio());

}  // namespace art::baked
