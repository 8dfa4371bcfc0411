// Button faces: the pressed look while a mouse button is held on START, HELP, RECORD or END.
#include "window/form1.h"

namespace {
// The copies of a face take the button's whole size, border included (the
// copy is clipped to the face).
constexpr layout::Size kWhole = layout::kStartButton.size();
}  // namespace

void Form1::buttonMouseDown(PictureBox* button) {
  const bool followsState = button == Picture5 || button == Picture7;
  if (followsState && gamestate != state::kIdle && gamestate != state::kPlaying) return;
  bitBlt(*Picture9, 0, 0, kWhole.width, kWhole.height, *button, 0, 0);
  Picture9->refresh();
  // Three black rings round the edge of the face.
  const int right = layout::kButtonFace.width - 1, bottom = layout::kButtonFace.height - 1;
  for (int ring = 0; ring < 3; ++ring) button->drawOutline(ring, ring, right - ring, bottom - ring, Qt::black);
  button->refresh();
  if (button == Picture6 || button == Picture7) Timer1.setEnabled(false);
}

void Form1::buttonMouseUp(PictureBox* button) {
  const bool followsState = button == Picture5 || button == Picture7;
  if (followsState && gamestate != state::kIdle && gamestate != state::kPlaying) return;
  bitBlt(*button, 0, 0, kWhole.width, kWhole.height, *Picture9, 0, 0);
  button->refresh();
}
