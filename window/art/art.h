// Every picture of the game, drawn by our own code at start-up.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include "window/layout_qt.h"

namespace art {

enum class ButtonWord { Start, Help, Record, End };

// Sizes and places are logical pixels. Each picture is drawn with ratio x ratio
// device pixels per logical pixel (its devicePixelRatio()), for screens whose
// pixels are finer; at ratio 1 a logical pixel is one pixel of the image.
QImage cardSheet(int ratio = 1);                     // 819 x 431: 13 x 5 cells of 63 x 86 on navy
QImage tintedSheet(const QImage& sheet);             // the same sheet in the picked (pink) look
QRgb tint(QRgb colour);                              // the colour mapping behind tintedSheet
QImage tableArt(int ratio = 1);                      // 800 x 546: frame, navy table area, button strip
QImage buttonFace(ButtonWord word, int ratio = 1);   // 116 x 32
QImage clockPanel(int ratio = 1);                    // 103 x 32: three blank digit cells
QImage recordPanel(int ratio = 1);                   // 244 x 190, with its OK plate
QImage helpPanel(int ratio = 1);                     // 729 x 456: the rules, the address figure, OK plate
QImage windowIcon(int ratio = 1);                    // 32 x 32, transparent around the joker's head

// ---- Colours the pictures are built from ----
inline constexpr QRgb navy = qRgb(0, 0, 128);            // card-sheet ground and table area
inline constexpr QRgb lime = qRgb(198, 255, 41);         // mottled frame, on average
inline constexpr QRgb darkGreen = qRgb(92, 132, 0);      // outer shadow line of a sunken edge
inline constexpr QRgb paleGreen = qRgb(219, 255, 134);   // inner light line of a sunken edge
inline constexpr QRgb buttonPink = qRgb(255, 140, 255);  // mottled button face, on average
inline constexpr QRgb darkMagenta = qRgb(227, 0, 227);   // inner shadow line of a raised button
inline constexpr QRgb wordBlue = qRgb(0, 0, 159);        // button and OK lettering
inline constexpr QRgb helpPink = qRgb(255, 153, 204);    // help panel text
inline constexpr QRgb figureCyan = qRgb(0, 255, 255);    // help panel address figure

// ---- Sizes and places ----
inline constexpr int cellWidth = layout::kCell.width;  // one card-sheet cell
inline constexpr int cellHeight = layout::kCell.height;
inline constexpr QSize sheetSize = layout::qt(layout::kSheet);
inline constexpr QSize tableSize = layout::qt(layout::kTableImage);
inline constexpr QSize buttonSize = layout::qt(layout::kButtonFace);
inline constexpr QSize clockSize = layout::qt(layout::kClockFace);
inline constexpr QSize recordPanelSize = layout::qt(layout::kRecordPanelFace);
inline constexpr QSize helpPanelSize = layout::qt(layout::kHelpPanelFace);
inline constexpr QSize iconSize = layout::qt(layout::kIcon);

inline constexpr QRect tableArea{32, 13, 731, 465};       // navy, x 32..762, y 13..477
inline constexpr QRect recordNavyArea{15, 12, 215, 163};  // x 15..229, y 12..174
inline constexpr QRect recordOkOutline{93, 143, 57, 25};  // black outline x 93..149, y 143..167
inline constexpr QRect helpOkOutline{338, 427, 57, 25};   // black outline x 338..394, y 427..451
inline constexpr int clockDividerX[2] = {34, 68};         // dark green lines between the digits
inline constexpr QRect clockDigitCell[3] = {{2, 2, 32, 28}, {35, 2, 33, 28}, {69, 2, 32, 28}};

// Card-sheet cells of the pictures that are not ordinary cards (column, row).
inline constexpr QPoint jokerCell = layout::qt(layout::kJokerCell);
inline constexpr QPoint emptyCell = layout::qt(layout::kEmptyCell);
inline constexpr QPoint backCell = layout::qt(layout::kBackCell);

}  // namespace art
