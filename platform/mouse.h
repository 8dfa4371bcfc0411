// Pointer event arguments as the game's handlers receive them.
#pragma once

#include <functional>

class QMouseEvent;

struct MouseArgs {
  int button = 0;  // mousebutton::kLeft, kRight or kMiddle; 0 for any other
  int shift = 0;   // 1 shift, 2 control, 4 alt
  float x = 0;     // position in the receiving control's own pixels (inside its border)
  float y = 0;
};

using MouseHandler = std::function<void(const MouseArgs&)>;

// Translates a Qt event, with the control's border width taken off the position.
MouseArgs mouseArgsFrom(const QMouseEvent& event, int border);
