// A label: one line of centred text on a transparent background.
#include "platform/label.h"

Label::Label(QWidget* container, int innerOffset, int x, int y, int width, int height,
             QColor foreground, const QFont& font)
    : QLabel(container) {
  setGeometry(x + innerOffset, y + innerOffset, width, height);
  setAlignment(Qt::AlignCenter);
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  setFont(font);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, foreground);
  setPalette(pal);
  setTextFormat(Qt::PlainText);
  // Presses on a label belong to the panel that holds it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setText(QStringLiteral("Label1"));
}

void Label::setCaption(const std::string& utf8Text) { setText(QString::fromStdString(utf8Text)); }

std::string Label::caption() const { return text().toStdString(); }
