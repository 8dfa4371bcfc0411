// The help and record panels: opening them from HELP and RECORD, closing them through their OK areas.
#include "window/form1.h"

namespace {
// A press inside a panel's OK area, its edges included.
bool insideOk(const layout::Rect& ok, const MouseArgs& args) {
  return ok.x <= args.x && args.x <= ok.right() && ok.y <= args.y && args.y <= ok.bottom();
}
}  // namespace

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
  if (!insideOk(layout::kHelpOk, args)) return;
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
  if (!insideOk(layout::kRecordOk, args)) return;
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
