// Drawing the table: hairetsu into the table image and its highlighted twin, and showing it on the window.
#include "window/form1.h"

void Form1::hairetsu() {
  for (loopindex = 0; loopindex < cards::kCells; ++loopindex) {
    // The card sheet's picture of the code: a face by suit and rank, the
    // joker, the bare table for an empty cell, and the back for 54 and any
    // stray value.
    const layout::Point corner = layout::sheetCorner(board[loopindex]);
    sheetx = static_cast<std::int16_t>(corner.x);
    sheety = static_cast<std::int16_t>(corner.y);
    const layout::Rect cell = layout::cellRect(loopindex);
    bitBlt(*Picture3, cell.x, cell.y, cell.width, cell.height, *Picture1, sheetx, sheety);
    bitBlt(*Picture2, cell.x, cell.y, cell.width, cell.height, *Picture4, sheetx, sheety);
  }
  // Both images lie off the window; one refresh each brings them up to date.
  Picture3->refresh();
  Picture2->refresh();
}

void Form1::showTable() {
  bitBlt(*this, 0, 0, layout::kTableCopy.width, layout::kTableCopy.height, *Picture3, 0, 0);
  refresh();
}

void Form1::redrawTable() {
  hairetsu();
  showTable();
}
