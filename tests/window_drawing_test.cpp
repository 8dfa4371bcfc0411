// Drawing the table: the sheet cell of every code at every address, showing the table, the highlight copy.
#include <limits>

#include "platform/surface.h"
#include "support/window_fixture.h"
#include "window/art/art.h"

class WindowDrawing : public WindowTest {
protected:
  // Gives every cell of both card sheets a look of its own (a colour per cell
  // and a gradient inside it), so that any cell put in the wrong place shows;
  // the tinted sheet gets different colours from the normal one.
  void stampSheets() {
    for (PictureBox* sheet : {form->Picture1, form->Picture4}) {
      const int tone = sheet == form->Picture1 ? 0 : 128;
      QImage& image = sheet->keptImage();
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const int cell = (y / 86) * 13 + x / 63;
          image.setPixel(x, y, qRgb(cell * 3, tone + (x % 63), (y % 86) * 2));
        }
      }
    }
  }

  // Pixels of the cell at an address in the table image (and, tinted, in its
  // twin) that do not come from the sheet cell of the given value.
  int wrongInTable(int address, int value) {
    const QPoint sheet = expectedSheetCell(value);
    return differingPixels(form->Picture3->keptImage(), cellRect(address).topLeft(), form->Picture1->keptImage(),
                           {sheet.x() * 63, sheet.y() * 86}, kCellSize);
  }
  int wrongInTwin(int address, int value) {
    const QPoint sheet = expectedSheetCell(value);
    return differingPixels(form->Picture2->keptImage(), cellRect(address).topLeft(), form->Picture4->keptImage(),
                           {sheet.x() * 63, sheet.y() * 86}, kCellSize);
  }
};

TEST_F(WindowDrawing, CellCornersFollowTheZigzag) {
  const struct {
    int address, x, y;
  } corners[] = {{0, 50, 30},   {4, 50, 374},  {5, 113, 374}, {9, 113, 30},  {10, 176, 30},
                 {12, 176, 202}, {19, 239, 30}, {27, 365, 202}, {45, 617, 374}, {49, 617, 30},
                 {50, 680, 30}, {53, 680, 288}};
  for (const auto& c : corners) {
    EXPECT_EQ(cellRect(c.address).topLeft(), QPoint(c.x, c.y)) << c.address;
  }
}

TEST_F(WindowDrawing, EveryCodeIsDrawnFromItsSheetCellAtEveryAddress) {
  stampSheets();
  // Two layouts, so that every code 0..53 lands at two different addresses.
  for (const int shift : {0, 29}) {
    for (int a = 0; a < cards::kCells; ++a) form->board[a] = static_cast<std::int16_t>((a + shift) % 54);
    form->hairetsu();
    for (int a = 0; a < cards::kCells; ++a) {
      EXPECT_EQ(wrongInTable(a, form->board[a]), 0) << "address " << a << " code " << form->board[a];
      EXPECT_EQ(wrongInTwin(a, form->board[a]), 0) << "address " << a << " code " << form->board[a];
    }
  }
}

TEST_F(WindowDrawing, OddValuesDrawTheBackAndFiftyFiveTheEmptyCell) {
  stampSheets();
  const std::int16_t odd[] = {54, 55, 56, 99, 255, -1, -55, std::numeric_limits<std::int16_t>::min(),
                              std::numeric_limits<std::int16_t>::max(), 52, 53};
  for (int a = 0; a < cards::kCells; ++a) form->board[a] = odd[a % std::size(odd)];
  form->hairetsu();
  for (int a = 0; a < cards::kCells; ++a) {
    EXPECT_EQ(wrongInTable(a, form->board[a]), 0) << "value " << form->board[a];
    EXPECT_EQ(wrongInTwin(a, form->board[a]), 0) << "value " << form->board[a];
  }
  // The two jokers look the same, the back and the empty cell do not.
  EXPECT_EQ(differingPixels(form->Picture3->keptImage(), cellRect(9).topLeft(), form->Picture3->keptImage(),
                            cellRect(10).topLeft(), kCellSize),
            0);
  EXPECT_GT(differingPixels(form->Picture3->keptImage(), cellRect(0).topLeft(), form->Picture3->keptImage(),
                            cellRect(1).topLeft(), kCellSize),
            0);
}

TEST_F(WindowDrawing, OnlyTheCellsAreDrawnOverTheArtwork) {
  stampSheets();
  for (int a = 0; a < cards::kCells; ++a) form->board[a] = static_cast<std::int16_t>(a);
  form->board[54] = 17;  // never drawn
  form->board[55] = 18;
  form->hairetsu();
  const QImage art = art::tableArt().convertToFormat(QImage::Format_RGB32);
  // Cells cover x 50..742, y 30..459, except the missing fifth cell of column 10.
  QImage expected = art.copy();
  for (int a = 0; a < cards::kCells; ++a) {
    const QRect r = cellRect(a);
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) expected.setPixel(x, y, form->Picture3->keptImage().pixel(x, y));
    }
  }
  EXPECT_EQ(differingPixels(form->Picture3->keptImage(), {0, 0}, expected, {0, 0}, layout::qt(layout::kTableImage)), 0);
  EXPECT_EQ(differingPixels(form->Picture3->keptImage(), {680, 374}, art, {680, 374}, kCellSize), 0);
}

TEST_F(WindowDrawing, SheetPositionAndLoopIndexAfterADrawing) {
  struct Case {
    const char* name;
    std::int16_t last;  // what address 53 holds
    std::int16_t loopBefore;
    int sheetx, sheety;
  };
  const Case cases[] = {
      {"the idle table", 54, 0, 126, 344},
      {"53 empty", 55, -7, 63, 344},
      {"53 a joker", 53, 100, 0, 344},
      {"53 the king of spades", 51, 54, 756, 258},
      {"53 the ace of clubs", 0, 32767, 0, 0},
      {"53 the two of hearts", 27, 53, 63, 172},
      {"53 a stray value", -3, 1, 126, 344},
  };
  for (const Case& c : cases) {
    for (int a = 0; a < 53; ++a) form->board[a] = 54;
    form->board[53] = c.last;
    form->loopindex = c.loopBefore;
    const QImage windowBefore = windowImage();
    form->hairetsu();
    EXPECT_EQ(form->sheetx, c.sheetx) << c.name;
    EXPECT_EQ(form->sheety, c.sheety) << c.name;
    EXPECT_EQ(form->loopindex, 54) << c.name;
    EXPECT_EQ(form->board[53], c.last) << c.name;
    // hairetsu draws off the window only.
    EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, windowBefore, {0, 0}, kClientSize), 0) << c.name;
  }
}

TEST_F(WindowDrawing, ShowingTheTableMakesEveryVisiblePixelTheTableImages) {
  stampSheets();
  for (int a = 0; a < cards::kCells; ++a) form->board[a] = static_cast<std::int16_t>(53 - a);
  form->hairetsu();
  form->keptImage().fill(Qt::green);
  form->showTable();
  EXPECT_EQ(form->keptImage().size(), QSize(792, 541));
  EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, form->Picture3->keptImage(), {0, 0}, kClientSize), 0);
  // And the screen shows it where no control stands.
  const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(differingPixels(shown, {0, 0}, form->Picture3->keptImage(), {0, 0}, {792, 490}), 0);
}

TEST_F(WindowDrawing, RedrawDrawsAndShows) {
  stampSheets();
  for (int a = 0; a < cards::kCells; ++a) form->board[a] = static_cast<std::int16_t>(a % 3 == 0 ? 55 : a);
  form->loopindex = 3;
  form->redrawTable();
  EXPECT_EQ(form->loopindex, 54);
  for (int a = 0; a < cards::kCells; ++a) EXPECT_EQ(wrongInTable(a, form->board[a]), 0) << a;
  EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, form->Picture3->keptImage(), {0, 0}, kClientSize), 0);
}

TEST_F(WindowDrawing, AHighlightCopyIsUndoneByTheNextShow) {
  stampSheets();
  for (int a = 0; a < cards::kCells; ++a) form->board[a] = static_cast<std::int16_t>(a);
  form->redrawTable();
  const QImage table = form->Picture3->keptImage().copy();
  for (const int address : {0, 4, 5, 27, 50, 53}) {
    // The copy a first pick makes: one cell from the twin, same place.
    const QRect cell = cellRect(address);
    bitBlt(*form, cell.x(), cell.y(), cell.width(), cell.height(), *form->Picture2, cell.x(), cell.y());
    EXPECT_EQ(differingPixels(form->keptImage(), cell.topLeft(), form->Picture2->keptImage(), cell.topLeft(), cell.size()), 0)
        << address;
    EXPECT_EQ(differingOutside(form->keptImage(), table.copy(QRect(QPoint(0, 0), kClientSize)), cell), 0) << address;
    form->showTable();
    EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, table, {0, 0}, kClientSize), 0) << address;
  }
  // Showing never draws: the table image is what it was.
  EXPECT_EQ(differingPixels(form->Picture3->keptImage(), {0, 0}, table, {0, 0}, layout::qt(layout::kTableImage)), 0);
}

TEST_F(WindowDrawing, TheIdleTableShowsBacksInBothImages) {
  // After start-up, with the art as it is.
  for (int a = 0; a < cards::kCells; ++a) {
    EXPECT_EQ(wrongInTable(a, 54), 0) << a;
    EXPECT_EQ(wrongInTwin(a, 54), 0) << a;
  }
  EXPECT_EQ(form->sheetx, 126);
  EXPECT_EQ(form->sheety, 344);
  EXPECT_EQ(form->loopindex, 54);
}
