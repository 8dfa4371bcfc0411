// Modal message boxes, with a seam through which tests answer them.
#include "platform/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTranslator>

namespace {
MessageBoxResponder g_responder;
int g_openBoxes = 0;

struct OpenBox {
  OpenBox() { ++g_openBoxes; }
  ~OpenBox() { --g_openBoxes; }
};

// A standard button in the program's language, without the desktop's icon.
QPushButton* addPlainButton(QMessageBox& box, QMessageBox::StandardButton which) {
  QPushButton* button = box.addButton(which);
  button->setIcon(QIcon());
  return button;
}
}  // namespace

QString qtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool loadStandardButtonTexts(const QString& folder) {
  static QTranslator* installed = nullptr;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ja"), folder) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  delete installed;  // a translation loaded before gives way to this one
  installed = translator;
  return true;
}

int messageBoxMinimumWidth(const QString& title) {
  // The window manager's title font is not ours to know: allow a quarter
  // more than the application's font needs, plus room for the frame's icon
  // and buttons beside the title.
  const QFontMetrics metrics(QApplication::font());
  return metrics.horizontalAdvance(title) * 5 / 4 + 160;
}

void setMessageBoxResponder(MessageBoxResponder responder) { g_responder = std::move(responder); }

bool modalBoxOpen() { return g_openBoxes > 0; }

std::unique_ptr<QMessageBox> buildMessageBox(QWidget* parent, const QString& text, int style,
                                             const QString& title) {
  const QString caption = title.isEmpty() ? QStringLiteral("Rimbelo") : title;
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(caption);
  box->setText(text);
  box->setIcon((style & msgbox::kQuestion) ? QMessageBox::Question : QMessageBox::NoIcon);
  if ((style & 7) == msgbox::kYesNo) {
    QPushButton* yes = addPlainButton(*box, QMessageBox::Yes);
    addPlainButton(*box, QMessageBox::No);
    box->setDefaultButton(yes);
    box->setEscapeButton(QMessageBox::No);
  } else {
    addPlainButton(*box, QMessageBox::Ok);
  }
  // The box sizes itself to its layout's minimum: a spacer as wide as the
  // title needs keeps the title whole in the frame.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    grid->addItem(new QSpacerItem(messageBoxMinimumWidth(caption), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box;
}

int messageBox(QWidget* parent, const QString& text, int style, const QString& title) {
  const QString caption = title.isEmpty() ? QStringLiteral("Rimbelo") : title;
  OpenBox open;
  if (g_responder) return g_responder(MessageBoxRequest{text, style, caption});

  const std::unique_ptr<QMessageBox> box = buildMessageBox(parent, text, style, caption);
  box->exec();
  if ((style & 7) == msgbox::kYesNo) {
    return box->clickedButton() == box->button(QMessageBox::Yes) ? msgbox::kYes : msgbox::kNo;
  }
  return msgbox::kOk;
}
