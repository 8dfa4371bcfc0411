// The help and record panels: opening them from HELP and RECORD, closing them through their OK areas.
#include "window/form1.h"

// Every handler here does nothing once the program has ended: an event already
// on its way may still be delivered to the hidden window.

void Form1::Picture6_Click() {
  if (ended()) return;
  if (gamestate != 0 && gamestate != 1) return;
  Picture14->show();
  hideButtons();
  savedstate = gamestate;
  gamestate = 3;
}

void Form1::Picture14_MouseDown(const MouseArgs& args) {
  if (ended()) return;
  if (args.x < 338 || args.y < 427 || args.x > 395 || args.y > 452) return;
  Picture14->hide();
  showButtons();
  if (savedstate == 1 && elapsed < 999) Timer1.setEnabled(true);
  gamestate = savedstate;
  savedstate = 0;
}

void Form1::Picture7_Click() {
  if (ended()) return;
  if (gamestate != 0 && gamestate != 1) return;
  coverTable();
  Picture13->show();
  hideButtons();
  savedstate = gamestate;
  gamestate = 2;
}

void Form1::Picture13_MouseDown(const MouseArgs& args) {
  if (ended()) return;
  if (args.x < 94 || args.x > 151 || args.y < 142 || args.y > 167) return;
  Picture13->hide();
  showButtons();
  if (savedstate == 1) {
    if (elapsed < 999) Timer1.setEnabled(true);
  } else if (savedstate == 4) {
    sound.stopMusic();
    Timer2.setEnabled(false);
    gamestate = 0;
    savedstate = 0;
    startupSteps();
    return;
  }
  gamestate = savedstate;
  uncoverTable();
}
