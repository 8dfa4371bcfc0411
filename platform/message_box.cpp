// Modal message boxes, with a seam through which tests answer them.
#include "platform/message_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
MessageBoxResponder g_responder;
int g_openBoxes = 0;

struct OpenBox {
  OpenBox() { ++g_openBoxes; }
  ~OpenBox() { --g_openBoxes; }
};
}  // namespace

void setMessageBoxResponder(MessageBoxResponder responder) { g_responder = std::move(responder); }

bool modalBoxOpen() { return g_openBoxes > 0; }

int messageBox(QWidget* parent, const QString& text, int style, const QString& title) {
  const QString caption = title.isEmpty() ? QStringLiteral("Rimbelo") : title;
  OpenBox open;
  if (g_responder) return g_responder(MessageBoxRequest{text, style, caption});

  QMessageBox box(parent);
  box.setWindowTitle(caption);
  box.setText(text);
  box.setIcon((style & msgbox::kQuestion) ? QMessageBox::Question : QMessageBox::NoIcon);
  if ((style & 7) == msgbox::kYesNo) {
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    box.addButton(QMessageBox::No);
    box.setDefaultButton(yes);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == yes ? msgbox::kYes : msgbox::kNo;
  }
  box.addButton(QMessageBox::Ok);
  box.exec();
  return msgbox::kOk;
}
