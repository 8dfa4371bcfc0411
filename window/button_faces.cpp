// Button faces: the pressed look while a mouse button is held on START, HELP, RECORD or END.
#include "platform/surface.h"
#include "window/form1.h"

void Form1::buttonMouseDown(PictureBox* button) {
  const bool followsState = button == Picture5 || button == Picture7;
  if (followsState && gamestate != state::kIdle && gamestate != state::kPlaying) return;
  bitBlt(*Picture9, 0, 0, 118, 34, *button, 0, 0);
  Picture9->refresh();
  button->drawOutline(0, 0, 115, 31, Qt::black);
  button->drawOutline(1, 1, 114, 30, Qt::black);
  button->drawOutline(2, 2, 113, 29, Qt::black);
  button->refresh();
  if (button == Picture6 || button == Picture7) Timer1.setEnabled(false);
}

void Form1::buttonMouseUp(PictureBox* button) {
  const bool followsState = button == Picture5 || button == Picture7;
  if (followsState && gamestate != state::kIdle && gamestate != state::kPlaying) return;
  bitBlt(*button, 0, 0, 118, 34, *Picture9, 0, 0);
  button->refresh();
}
