// Modal message boxes, with a seam through which tests answer them.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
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

// The box that messageBox shows, made but not shown.
std::unique_ptr<QMessageBox> buildMessageBox(QWidget* parent, const QString& text, int style,
                                             const QString& title = QString());

// Makes the standard buttons read in Japanese (はい, いいえ, OK) whatever the
// desktop's language, from Qt's own translation in the given folder (Qt's
// translations folder by default); false when it is not there, and the
// buttons stay as they were, in English at first. Needs the application object.
QString qtTranslationsFolder();
bool loadStandardButtonTexts(const QString& folder = qtTranslationsFolder());

// The least width of a box whose frame shows this title in full.
int messageBoxMinimumWidth(const QString& title);

// While a responder is set, boxes are not shown: the responder answers them.
using MessageBoxResponder = std::function<int(const MessageBoxRequest&)>;
void setMessageBoxResponder(MessageBoxResponder responder);

// True while a box is waiting for its answer.
bool modalBoxOpen();
