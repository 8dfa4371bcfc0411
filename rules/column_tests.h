// The cells in the columns either side of a cell that the dead-end check compares it with.
#pragma once

#include <array>

namespace rules {

// Up to six addresses. Together with the previous and the next address they
// make up the cell's neighbours; the zigzag turn at i - 1 or i + 1 is left to
// those two. Cells 45 and 46 also name 54, the cell beyond the table.
struct ColumnTestCells {
  int count = 0;
  std::array<int, 6> cells{};
};

// For i in 0..4 the first-column test, 50..53 the last-column test, 5..49 the
// middle test chosen by i mod 10.
ColumnTestCells columnTestCells(int i);

}  // namespace rules
