// The start-up steps: the program's folder, a centred window, the idle face-down table, the records.
#include "window/form1.h"

void Form1::startupSteps() {
  sound.apppath = programFolder();
  centreOnScreen();
  for (loopindex = 0; loopindex < cards::kCells; ++loopindex) board[loopindex] = cards::kFaceDown;
  redrawTable();
  lood();
}
