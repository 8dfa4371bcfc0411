// The start-up pictures as the build drew them, linked into the program (no drawing at start-up).
#pragma once

#include <QImage>

#include "window/art/art.h"

namespace art::baked {

// Each is the same picture as its namesake in art.h, drawn at build time.
// The images share the program's read-only pixels until they are drawn on.
QImage cardSheet();
QImage tintedSheet();
QImage tableArt();
QImage buttonFace(ButtonWord word);
QImage clockPanel();
QImage recordPanel();
QImage windowIcon();

}  // namespace art::baked
