// Pointer event arguments as the game's handlers receive them.
#pragma once

#include <functional>

class QMouseEvent;
class QObject;

struct MouseArgs {
  int button = 0;  // mousebutton::kLeft, kRight or kMiddle; 0 for any other
  int shift = 0;   // 1 shift, 2 control, 4 alt
  float x = 0;     // position in the receiving control's own pixels (inside its border)
  float y = 0;
};

using MouseHandler = std::function<void(const MouseArgs&)>;

// Translates a Qt event, with the control's border width taken off the position.
MouseArgs mouseArgsFrom(const QMouseEvent& event, int border);

// The second press of a double click. The window system reports it to the
// control under the pointer as a double click instead of a press; a control
// that also took the first press raises no MouseDown for it, and its release
// raises MouseUp but no Click. Any other control takes it as an ordinary press.
// Every control notes each press it takes, so that the two can be told apart.
void notePress(const QObject* receiver);
bool tookTheFirstPress(const QObject* receiver);
