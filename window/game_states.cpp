// Game states: covering the table, the abandon question, START, END and the close request.
#include "window/form1.h"

namespace {

// A game is in progress while it is played or a panel opened from play is showing.
bool gameInProgress(const Form1& form) {
  return form.gamestate == state::kPlaying || form.savedstate == state::kPlaying;
}

// END or the close request during a game: the abandon question, then either
// the end or the game going on as it was. True when the game goes on.
bool leaveOrGoOn(Form1& form) {
  if (!form.abandonGame()) return true;
  form.sound.stopMusic();
  form.endAtOnce();
  return false;
}

}  // namespace

void Form1::coverTable() {
  const std::int16_t last = static_cast<std::int16_t>(cardsleft - 1);
  for (loopindex = 0; loopindex <= last; ++loopindex) boardsave[loopindex] = board[loopindex];
  for (loopindex = 0; loopindex <= last; ++loopindex) board[loopindex] = cards::kFaceDown;
  redrawTable();
}

void Form1::uncoverTable() {
  pickstate = pick::kNone;
  const std::int16_t last = static_cast<std::int16_t>(cardsleft - 1);
  for (loopindex = 0; loopindex <= last; ++loopindex) board[loopindex] = boardsave[loopindex];
  for (loopindex = 0; loopindex <= last; ++loopindex) boardsave[loopindex] = cards::kEmpty;
  redrawTable();
}

bool Form1::abandonGame() {
  // Under the record panel the cards are face down already; covering them
  // again would put the backs where the real cards are kept.
  const bool recordPanelShowing = gamestate == state::kRecordPanel;
  if (!recordPanelShowing) coverTable();
  if (!abandonQuestion()) {
    // The record panel's OK turns its cards up.
    if (!recordPanelShowing) uncoverTable();
    return false;
  }
  bookAbandoned();
  return true;
}

bool Form1::abandonQuestion() {
  const int answer = messageBox(this, QStringLiteral("途中放棄は負けになりますがよろしいですか？"),
                                msgbox::kYesNo | msgbox::kQuestion, QStringLiteral("確認"));
  return answer == msgbox::kYes;
}

// START, END and the close request do nothing once the program has ended: an
// event already on its way may still be delivered to the hidden window.

void Form1::Picture5_Click() {
  if (ended()) return;
  if (gamestate == state::kIdle) {
    sound.startMusic("rimbelo.mid");
    Timer2.setEnabled(true);
  } else if (gamestate == state::kPlaying) {
    if (!abandonGame()) return;
    // The game tune plays on into the new game.
  } else {
    return;
  }
  syokika();
  itikettei();
  redrawTable();
  Timer1.setEnabled(true);
  gamestate = state::kPlaying;
}

void Form1::Picture8_Click() {
  if (ended()) return;
  if (gameInProgress(*this)) {
    leaveOrGoOn(*this);
    return;
  }
  endAtOnce();
}

void Form1::Form_QueryUnload(bool& cancel) {
  if (ended()) return;
  if (gameInProgress(*this)) {
    cancel = leaveOrGoOn(*this);
    return;
  }
  endAtOnce();
}
