// Pointer event arguments from Qt's mouse events.
#include "platform/mouse.h"

#include <QMouseEvent>

MouseArgs mouseArgsFrom(const QMouseEvent& event, int border) {
  MouseArgs args;
  switch (event.button()) {
    case Qt::LeftButton: args.button = 1; break;
    case Qt::RightButton: args.button = 2; break;
    case Qt::MiddleButton: args.button = 4; break;
    default: args.button = 0; break;
  }
  const Qt::KeyboardModifiers mods = event.modifiers();
  args.shift = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
               (mods & Qt::AltModifier ? 4 : 0);
  args.x = static_cast<float>(event.position().x() - border);
  args.y = static_cast<float>(event.position().y() - border);
  return args;
}
