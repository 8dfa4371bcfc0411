// The elapsed-time clock (Timer1) and the music loop check (Timer2).
#include <QFont>

#include "window/form1.h"

namespace {
// A number printed as text begins with a space, the place of its sign.
QString numberText(int value) { return QStringLiteral(" ") + QString::number(value); }
}  // namespace

void Form1::Timer1_Timer() {
  // Timer1 lets ticks pass while a message box waits for the player (the table
  // may be covered for the abandon question, and the time-up box must never
  // open over another box); see its construction in form1.cpp.
  if (ended()) return;
  ++elapsed;
  bitBlt(*Picture10, 0, 0, layout::kClockFace.width, layout::kClockFace.height, *Picture11, 0, 0);
  Picture10->refresh();
  static const QFont font = clockFont();
  if (elapsed >= 100) {
    Picture10->printText(layout::kClockDigitX[0], layout::kClockDigitY, numberText(elapsed / 100), font);
    Picture10->printText(layout::kClockDigitX[1], layout::kClockDigitY, numberText((elapsed % 100) / 10), font);
    Picture10->printText(layout::kClockDigitX[2], layout::kClockDigitY, numberText((elapsed % 100) % 10), font);
  } else if (elapsed >= 10) {
    Picture10->printText(layout::kClockDigitX[1], layout::kClockDigitY, numberText(elapsed / 10), font);
    Picture10->printText(layout::kClockDigitX[2], layout::kClockDigitY, numberText(elapsed % 10), font);
  } else {
    Picture10->printText(layout::kClockDigitX[2], layout::kClockDigitY, numberText(elapsed), font);
  }
  Picture10->refresh();
  bitBlt(*Picture12, 0, 0, layout::kClockFace.width, layout::kClockFace.height, *Picture10, 0, 0);
  Picture12->refresh();
  if (elapsed == elapsedtime::kLimit) {
    Timer1.setEnabled(false);
    messageBox(this, QStringLiteral("時間切れだよ！"), msgbox::kOkOnly);
  }
}

void Form1::Timer2_Timer() {
  // The loop check only sends music commands, so it goes on under a message box.
  if (ended()) return;
  sound.loopCheck();
}
