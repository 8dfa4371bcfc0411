// The card sheet: 52 faces, the joker, the empty cell and the card back in 63 x 86 cells on navy.
#include "window/art/art.h"
#include "window/art/kit.h"

namespace art {

QImage cardSheet(int ratio) {
  QImage sheet = kit::canvas(sheetSize, ratio);
  sheet.fill(QColor(navy));
  const QImage blank = kit::cardBlank(ratio);
  kit::SuitStamps stamps;
  QPainter painter(&sheet);
  auto place = [&painter](QPoint cell, const QImage& picture) {
    painter.drawImage(QPoint(cell.x() * cellWidth, cell.y() * cellHeight), picture);
  };
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 0; rank < 13; ++rank)
      place(QPoint(rank, suit), kit::cardFace(blank, stamps, static_cast<kit::Suit>(suit), rank));
  place(jokerCell, kit::jokerCard(blank));
  place(backCell, kit::cardBack(blank));
  // The empty cell, the rest of row 4 and the last pixel row stay plain navy.
  return sheet;
}

}  // namespace art
