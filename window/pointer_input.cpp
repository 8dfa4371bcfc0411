// Pointer input on the table: the cell under the pointer, and what a press of each button does.
#include "window/form1.h"

void Form1::Form_MouseMove(const MouseArgs& args) {
  if (gamestate != state::kPlaying) return;
  const float x = args.x;
  const float y = args.y;
  // Every lower bound is inclusive and every upper bound exclusive, so each
  // pixel of the table belongs to exactly one cell.
  int column = -1;
  for (int c = 0; c < layout::kColumns; ++c) {
    const int left = layout::kTableOrigin.x + layout::kCell.width * c;
    if (left <= x && x < left + layout::kCell.width) {
      column = c;
      break;
    }
  }
  if (column < 0) {
    hovercell = cards::kEmpty;
    return;
  }
  const float top = static_cast<float>(layout::kTableOrigin.y);
  const float bottom = static_cast<float>(layout::columnBottom(column));
  if (!(top <= y && y < bottom)) {
    hovercell = cards::kEmpty;
    return;
  }
  const int row = static_cast<int>((y - top) / static_cast<float>(layout::kCell.height));
  hovercell = static_cast<std::int16_t>(layout::addressAt(column, row));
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
