// Modal message boxes, with a seam through which tests answer them.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace msgbox {
// Style bits and answers, as the game's code names them.
constexpr int kOkOnly = 0;
constexpr int kYesNo = 4;
constexpr int kQuestion = 32;
constexpr int kOk = 1;
constexpr int kYes = 6;
constexpr int kNo = 7;
}  // namespace msgbox

// What a box asked, as a test's responder sees it.
struct MessageBoxRequest {
  QString text;
  int style = 0;
  QString title;
};

// Shows a modal box and waits for the answer. An empty title gives the
// program's title, "Rimbelo".
int messageBox(QWidget* parent, const QString& text, int style, const QString& title = QString());

// While a responder is set, boxes are not shown: the responder answers them.
using MessageBoxResponder = std::function<int(const MessageBoxRequest&)>;
void setMessageBoxResponder(MessageBoxResponder responder);

// True while a box is waiting for its answer.
bool modalBoxOpen();
