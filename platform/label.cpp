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
}

// The text is laid out only when the label is on the screen: the Japanese face
// is large, and the record panel stays hidden for most of a session.
void Label::setCaption(const std::string& utf8Text) {
  caption_ = utf8Text;
  shownCaptionStale_ = true;
  if (isVisible()) applyCaption();
}

std::string Label::caption() const { return caption_; }

void Label::showEvent(QShowEvent* event) {
  applyCaption();
  QLabel::showEvent(event);
}

void Label::applyCaption() {
  if (!shownCaptionStale_) return;
  shownCaptionStale_ = false;
  setText(QString::fromStdString(caption_));
}
