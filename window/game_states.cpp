// Game states: covering the table, the abandon question, START, END and the close request.
#include "platform/message_box.h"
#include "window/form1.h"

void Form1::coverTable() {
  const std::int16_t last = static_cast<std::int16_t>(cardsleft - 1);
  for (loopindex = 0; loopindex <= last; ++loopindex) boardsave[loopindex] = board[loopindex];
  for (loopindex = 0; loopindex <= last; ++loopindex) board[loopindex] = cards::kFaceDown;
  redrawTable();
}

void Form1::uncoverTable() {
  pickstate = 0;
  const std::int16_t last = static_cast<std::int16_t>(cardsleft - 1);
  for (loopindex = 0; loopindex <= last; ++loopindex) board[loopindex] = boardsave[loopindex];
  for (loopindex = 0; loopindex <= last; ++loopindex) boardsave[loopindex] = cards::kEmpty;
  redrawTable();
}

bool Form1::abandonQuestion() {
  const int answer = messageBox(this, QStringLiteral("途中放棄は負けになりますがよろしいですか？"),
                                msgbox::kYesNo | msgbox::kQuestion, QStringLiteral("確認"));
  return answer == msgbox::kYes;
}

void Form1::Picture5_Click() {
  if (gamestate == 0) {
    sound.startMusic("rimbelo.mid");
    Timer2.setEnabled(true);
  } else if (gamestate == 1) {
    coverTable();
    if (!abandonQuestion()) {
      uncoverTable();
      return;
    }
    bookAbandoned();
    // The game tune plays on into the new game.
  } else {
    return;
  }
  syokika();
  itikettei();
  redrawTable();
  Timer1.setEnabled(true);
  gamestate = 1;
}

void Form1::Picture8_Click() {
  if (gamestate == 1 || savedstate == 1) {
    coverTable();
    if (abandonQuestion()) {
      bookAbandoned();
      sound.stopMusic();
      endAtOnce();
    } else {
      uncoverTable();
    }
    return;
  }
  endAtOnce();
}

void Form1::Form_QueryUnload(bool& cancel) {
  if (gamestate == 1 || savedstate == 1) {
    // Under the record panel the cards are face down already.
    const bool recordPanelShowing = gamestate == 2;
    if (!recordPanelShowing) coverTable();
    if (abandonQuestion()) {
      bookAbandoned();
      sound.stopMusic();
      endAtOnce();
      return;
    }
    cancel = true;
    if (!recordPanelShowing) uncoverTable();
    return;
  }
  endAtOnce();
}
