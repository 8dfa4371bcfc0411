// Pointer event arguments from Qt's mouse events.
#include "platform/mouse.h"

#include <QMouseEvent>
#include <QPointer>

#include "rules/field_values.h"

// Takes the border width off both coordinates, so a press at (11, 6) on a control with a one-pixel
// border gives x = 10, y = 5.
MouseArgs mouseArgsFrom(const QMouseEvent& event, int border) {
  MouseArgs args;
  switch (event.button()) {
    case Qt::LeftButton: args.button = mousebutton::kLeft; break;
    case Qt::RightButton: args.button = mousebutton::kRight; break;
    case Qt::MiddleButton: args.button = mousebutton::kMiddle; break;
    default: args.button = 0; break;
  }
  const Qt::KeyboardModifiers mods = event.modifiers();
  // The key bits add up: shift with alt held gives 1 | 4 = 5.
  args.shift = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
               (mods & Qt::AltModifier ? 4 : 0);
  args.x = static_cast<float>(event.position().x() - border);
  args.y = static_cast<float>(event.position().y() - border);
  return args;
}

namespace {
// A QPointer clears itself when the control is destroyed, so a later control made at the same
// address does not count as the last one pressed.
QPointer<const QObject> g_lastPressed;  // the control (or window) that took the last press
}  // namespace

void notePress(const QObject* receiver) { g_lastPressed = receiver; }

// A null receiver never matches, even before the first press, when the pointer is also null.
bool tookTheFirstPress(const QObject* receiver) { return receiver && g_lastPressed == receiver; }
