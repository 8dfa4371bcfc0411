// Form1: the game's one window.
#include "window/form1.h"

Form1::Form1() {
  setWindowTitle("rimbelo");
  setFixedSize(792, 541);
}

void Form1::start() { show(); }
