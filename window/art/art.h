// Every picture of the game, drawn by our own code at start-up.
#pragma once

#include <QColor>
#include <QImage>

namespace art {

enum class ButtonWord { Start, Help, Record, End };

QImage cardSheet();                         // 819 x 431: 13 x 5 cells of 63 x 86 on navy
QImage tintedSheet(const QImage& sheet);    // the same sheet in the picked (pink) look
QRgb tint(QRgb colour);                     // the colour mapping behind tintedSheet
QImage tableArt();                          // 800 x 546: frame, navy table area, button strip
QImage buttonFace(ButtonWord word);         // 116 x 32
QImage clockPanel();                        // 103 x 32: three blank digit cells
QImage recordPanel();                       // 244 x 190, with its OK plate
QImage helpPanel();                         // 729 x 456: the rules, the address figure, OK plate
QImage windowIcon();                        // 32 x 32, transparent around the joker's head

}  // namespace art
