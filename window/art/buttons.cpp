// The four button faces: mottled pink with a raised edge and the word in dark blue italic capitals.
#include "window/art/art.h"
#include "window/art/kit.h"

namespace art {

QImage buttonFace(ButtonWord word, int ratio) {
  QImage image = kit::canvas(buttonSize, ratio);
  const QRect whole(QPoint(0, 0), buttonSize);
  const int index = static_cast<int>(word);
  kit::mottle(image, whole, buttonPink, 22, 100 + static_cast<std::uint32_t>(index));
  QPainter painter(&image);
  kit::smooth(painter);
  kit::raisedEdge(painter, whole, darkMagenta);

  static const char* const words[4] = {"START", "HELP", "RECORD", "END"};
  QFont font = kit::latinFont(QStringLiteral("DejaVu Serif"), 18, true, true);
  if (word == ButtonWord::End) font.setLetterSpacing(QFont::AbsoluteSpacing, 9);
  painter.setFont(font);
  painter.setPen(QColor(wordBlue));
  // Letter spacing adds space after the last letter too; shift back by half of it.
  const qreal shift = word == ButtonWord::End ? 4.5 : 0.0;
  painter.drawText(QRectF(2 + shift, 2, 112, 28), Qt::AlignCenter, QString::fromLatin1(words[index]));
  return image;
}

}  // namespace art
