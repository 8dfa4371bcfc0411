// Drawing the table: hairetsu into the table image and its highlighted twin, and showing it on the window.
#include "platform/surface.h"
#include "window/form1.h"

void Form1::hairetsu() {
  for (loopindex = 0; loopindex < cards::kCells; ++loopindex) {
    const std::int16_t b = board[loopindex];
    if (b >= 0 && b <= 12) {
      sheetx = static_cast<std::int16_t>(63 * b);
      sheety = 0;
    } else if (b >= 13 && b <= 25) {
      sheetx = static_cast<std::int16_t>(63 * (b - 13));
      sheety = 86;
    } else if (b >= 26 && b <= 38) {
      sheetx = static_cast<std::int16_t>(63 * (b - 26));
      sheety = 172;
    } else if (b >= 39 && b <= 51) {
      sheetx = static_cast<std::int16_t>(63 * (b - 39));
      sheety = 258;
    } else if (b >= 52 && b <= 53) {
      sheetx = 0;  // the joker
      sheety = 344;
    } else if (b == cards::kEmpty) {
      sheetx = 63;  // bare table
      sheety = 344;
    } else {
      sheetx = 126;  // the card back, for 54 and any stray value
      sheety = 344;
    }
    const int x = cellLeft(loopindex);
    const int y = cellTop(loopindex);
    bitBlt(*Picture3, x, y, 63, 86, *Picture1, sheetx, sheety);
    bitBlt(*Picture2, x, y, 63, 86, *Picture4, sheetx, sheety);
  }
  // Both images lie off the window; one refresh each brings them up to date.
  Picture3->refresh();
  Picture2->refresh();
}

void Form1::showTable() {
  bitBlt(*this, 0, 0, 804, 544, *Picture3, 0, 0);
  refresh();
}

void Form1::redrawTable() {
  hairetsu();
  showTable();
}
