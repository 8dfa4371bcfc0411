// Pointer input on the table: the cell under the pointer, and what a press of each button does.
#include "window/form1.h"

void Form1::Form_MouseMove(const MouseArgs& args) {
  if (gamestate != state::kPlaying) return;
  const float x = args.x;
  const float y = args.y;
  // Every lower bound is inclusive and every upper bound exclusive, so each
  // pixel of the table belongs to exactly one cell.
  int column = -1;
  for (int c = 0; c <= 10; ++c) {
    if (50 + 63 * c <= x && x < 50 + 63 * (c + 1)) {
      column = c;
      break;
    }
  }
  if (column < 0) {
    hovercell = cards::kEmpty;
    return;
  }
  const float bottom = column == 10 ? 374.0f : 460.0f;
  if (!(30 <= y && y < bottom)) {
    hovercell = cards::kEmpty;
    return;
  }
  const int row = static_cast<int>((y - 30) / 86);
  hovercell = static_cast<std::int16_t>(column % 2 == 0 ? 5 * column + row : 5 * column + 4 - row);
}

void Form1::Form_MouseDown(const MouseArgs& args) {
  if (gamestate != state::kPlaying) return;
  if (args.button == mousebutton::kLeft) {
    if (pickstate == pick::kNone) {
      ikkaime();
    } else if (pickstate == pick::kFirstPicked) {
      nikaime();
    }
  } else if (args.button == mousebutton::kRight && pickstate == pick::kFirstPicked) {
    showTable();  // the table image is current: this takes the highlight away
    pickstate = pick::kNone;
    pickvalue[0] = cards::kEmpty;
    pickcell[0] = cards::kEmpty;
    otodasi("torikesi.wav", 0);
  }
}
