// The help and record panels: opening them from HELP and RECORD, closing them through their OK areas.
#include "window/form1.h"

// Every handler here does nothing once the program has ended: an event already
// on its way may still be delivered to the hidden window.

void Form1::Picture6_Click() {
  if (ended()) return;
  if (gamestate != state::kIdle && gamestate != state::kPlaying) return;
  Picture14->show();
  hideButtons();
  savedstate = gamestate;
  gamestate = state::kHelpPanel;
}

void Form1::Picture14_MouseDown(const MouseArgs& args) {
  if (ended()) return;
  if (args.x < 338 || args.y < 427 || args.x > 395 || args.y > 452) return;
  Picture14->hide();
  showButtons();
  if (savedstate == state::kPlaying && elapsed < elapsedtime::kLimit) Timer1.setEnabled(true);
  gamestate = savedstate;
  savedstate = state::kIdle;
}

void Form1::Picture7_Click() {
  if (ended()) return;
  if (gamestate != state::kIdle && gamestate != state::kPlaying) return;
  coverTable();
  Picture13->show();
  hideButtons();
  savedstate = gamestate;
  gamestate = state::kRecordPanel;
}

void Form1::Picture13_MouseDown(const MouseArgs& args) {
  if (ended()) return;
  if (args.x < 94 || args.x > 151 || args.y < 142 || args.y > 167) return;
  Picture13->hide();
  showButtons();
  if (savedstate == state::kPlaying) {
    if (elapsed < elapsedtime::kLimit) Timer1.setEnabled(true);
  } else if (savedstate == state::kGameOver) {
    sound.stopMusic();
    Timer2.setEnabled(false);
    gamestate = state::kIdle;
    savedstate = state::kIdle;
    startupSteps();
    return;
  }
  gamestate = savedstate;
  uncoverTable();
}
