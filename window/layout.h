// The window's geometry in one place: client area, table cells, card sheet, buttons, clock and panels.
//
// Plain C++ with no Qt, so that the window, the art, the tests and the
// end-to-end tools all read the same numbers. Every rectangle covers columns
// x .. x + width - 1 and rows y .. y + height - 1; places are in the window's
// client area unless a comment says otherwise.
#pragma once

#include "rules/card_codes.h"
#include "rules/game.h"

namespace layout {

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr int right() const { return x + width - 1; }   // last column inside
  constexpr int bottom() const { return y + height - 1; }  // last row inside
  constexpr Point topLeft() const { return {x, y}; }
  constexpr Size size() const { return {width, height}; }
  // The middle pixel (for an even size, the first past the middle).
  constexpr Point centre() const { return {x + width / 2, y + height / 2}; }
  constexpr bool contains(Point p) const { return x <= p.x && p.x <= right() && y <= p.y && p.y <= bottom(); }
  // The same rectangle moved by (dx, dy).
  constexpr Rect movedBy(Point d) const { return {x + d.x, y + d.y, width, height}; }
  friend constexpr bool operator==(Rect, Rect) = default;
};

// ---- The window ----
inline constexpr Size kClient{792, 541};

// ---- The table: 11 columns of 5 cells (the last has 4), zigzag by address ----
inline constexpr Size kCell{63, 86};           // one table cell, and one card-sheet cell
inline constexpr Point kTableOrigin{50, 30};   // top-left of address 0
inline constexpr int kColumns = 11;
inline constexpr int kRows = 5;

// A table address's place: column 0..10 from the left, row 0..4 from the top.
// The zigzag itself is the rules' (Game::columnOf, Game::rowOf).
constexpr Point tablePlace(int address) { return {Game::columnOf(address), Game::rowOf(address)}; }
// The address at a column and row: within a column the zigzag is its own
// inverse, so the row taken from the column's first address gives the offset.
constexpr int addressAt(int column, int row) { return kRows * column + Game::rowOf(kRows * column + row); }
static_assert([] {
  for (int a = 0; a < cards::kCells; ++a) {
    if (addressAt(tablePlace(a).x, tablePlace(a).y) != a) return false;
  }
  return true;
}());

constexpr int cellLeft(int address) { return kTableOrigin.x + kCell.width * tablePlace(address).x; }
constexpr int cellTop(int address) { return kTableOrigin.y + kCell.height * tablePlace(address).y; }
// A cell's rectangle on the window, the table image and its highlighted twin.
constexpr Rect cellRect(int address) { return {cellLeft(address), cellTop(address), kCell.width, kCell.height}; }
// The row below a column's last cell: the last column holds addresses 50..53 only.
constexpr int columnBottom(int column) {
  const int cellsInColumn = column == kColumns - 1 ? cards::kCells - kRows * column : kRows;
  return kTableOrigin.y + kCell.height * cellsInColumn;
}
// The rectangle round every cell of the table.
inline constexpr Rect kTableCells{kTableOrigin.x, kTableOrigin.y, kColumns * kCell.width, kRows * kCell.height};
// The table image as the window shows it: copied whole from the corner.
inline constexpr Size kTableCopy{804, 544};

// ---- The card sheet: 13 x 5 cells of kCell ----
inline constexpr Size kSheet{819, 431};
inline constexpr int kSheetColumns = 13;
inline constexpr Point kJokerCell{0, 4};   // column, row
inline constexpr Point kEmptyCell{1, 4};
inline constexpr Point kBackCell{2, 4};
// The sheet cell (column, row) that shows a card code: faces by suit and rank,
// both jokers alike, the empty cell, and the back for 54 and any stray value.
constexpr Point sheetCellOf(int code) {
  if (code >= 0 && code < cards::kJoker) return {code % kSheetColumns, code / kSheetColumns};
  if (code == cards::kJoker || code == cards::kOtherJoker) return kJokerCell;
  if (code == cards::kEmpty) return kEmptyCell;
  return kBackCell;
}
constexpr Point sheetCorner(int code) {
  const Point cell = sheetCellOf(code);
  return {cell.x * kCell.width, cell.y * kCell.height};
}

// ---- Pictures: their sizes ----
inline constexpr Size kTableImage{800, 546};
inline constexpr Size kHighlightImage{802, 542};  // the highlighted twin of the table image
inline constexpr Size kButtonFace{116, 32};
inline constexpr Size kClockFace{103, 32};
inline constexpr Size kRecordPanelFace{244, 190};
inline constexpr Size kHelpPanelFace{729, 456};
inline constexpr Size kIcon{32, 32};

// ---- The buttons along the bottom: a one-pixel border round each face ----
inline constexpr int kBorder = 1;
inline constexpr Rect kStartButton{32, 496, kButtonFace.width + 2 * kBorder, kButtonFace.height + 2 * kBorder};
inline constexpr Rect kHelpButton{168, 496, kStartButton.width, kStartButton.height};
inline constexpr Rect kRecordButton{304, 496, kStartButton.width, kStartButton.height};
inline constexpr Rect kEndButton{440, 496, kStartButton.width, kStartButton.height};

// ---- The clock: no border ----
inline constexpr Rect kClock{664, 496, kClockFace.width, kClockFace.height};
// Where the hundreds, tens and units are printed on the clock face (the
// number's leading space stands left of its digit).
inline constexpr int kClockDigitX[3] = {-3, 32, 65};
inline constexpr int kClockDigitY = 3;

// ---- The record panel: bordered, its four lines of text inside ----
inline constexpr Rect kRecordPanel{272, 152, kRecordPanelFace.width + 2 * kBorder,
                                   kRecordPanelFace.height + 2 * kBorder};
inline constexpr Point kRecordPanelInside{kRecordPanel.x + kBorder, kRecordPanel.y + kBorder};
// Line i of the records, in the panel's own pixels: kRecordLine moved down by i * kRecordLineStep.
inline constexpr Rect kRecordLine{20, 24, 201, 17};
inline constexpr int kRecordLineStep = 32;
inline constexpr int kRecordLines = 4;
constexpr Rect recordLine(int i) { return kRecordLine.movedBy({0, kRecordLineStep * i}); }
// A press here (panel's own pixels) closes it.
inline constexpr Rect kRecordOk{94, 142, 58, 26};   // x 94..151, y 142..167

// ---- The help panel: no border ----
inline constexpr Rect kHelpPanel{32, 16, kHelpPanelFace.width, kHelpPanelFace.height};
inline constexpr Point kHelpPanelInside{kHelpPanel.x, kHelpPanel.y};
inline constexpr Rect kHelpOk{338, 427, 58, 26};    // x 338..395, y 427..452, panel's own pixels

// The OK areas on the window.
inline constexpr Rect kRecordOkOnWindow = kRecordOk.movedBy(kRecordPanelInside);
inline constexpr Rect kHelpOkOnWindow = kHelpOk.movedBy(kHelpPanelInside);

}  // namespace layout
