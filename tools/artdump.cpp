// Developer tool: writes every picture of the game, plus idle, dealt and picked tables, to PNG files.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "window/art/art.h"

namespace {

// Top-left corner of the table cell at an address: zigzag down and up the columns.
QPoint cellPlace(int address) {
  const int column = address / 5;
  const int row = column % 2 == 0 ? address % 5 : 4 - address % 5;
  return {50 + art::cellWidth * column, 30 + art::cellHeight * row};
}

// Sheet cell of a card code: faces by suit and rank, the joker, the empty cell, otherwise the back.
QPoint sheetPlace(int code) {
  QPoint cell = art::backCell;
  if (code >= 0 && code <= 51) cell = QPoint(code % 13, code / 13);
  else if (code == 52 || code == 53) cell = art::jokerCell;
  else if (code == 55) cell = art::emptyCell;
  return {cell.x() * art::cellWidth, cell.y() * art::cellHeight};
}

// The table art with each address drawn from the card sheet (the picked one, if
// any, from the tinted sheet), cut to the window's 792 x 541.
QImage composeTable(const QImage& table, const QImage& sheet, const QImage& tinted,
                    const std::array<int, 54>& board, int picked) {
  QImage out = table;
  QPainter painter(&out);
  for (int a = 0; a < 54; ++a) {
    const QImage& source = a == picked ? tinted : sheet;
    painter.drawImage(cellPlace(a), source, QRect(sheetPlace(board[static_cast<size_t>(a)]),
                                                   QSize(art::cellWidth, art::cellHeight)));
  }
  painter.end();
  return out.copy(0, 0, 792, 541);
}

bool save(const QDir& dir, const char* name, const QImage& image) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "rimbelo_artdump: cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // An optional ratio draws the pictures that many device pixels per logical
  // pixel, as on a finer screen; the composed tables are written at ratio 1 only.
  const int ratio = argc == 3 ? std::atoi(argv[2]) : 1;
  if ((argc != 2 && argc != 3) || ratio < 1 || ratio > 4) {
    std::fprintf(stderr, "usage: rimbelo_artdump DIR [RATIO]\n");
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "rimbelo_artdump: cannot make %s\n", argv[1]);
    return 1;
  }

  const QImage sheet = art::cardSheet(ratio);
  const QImage tinted = art::tintedSheet(sheet);
  const QImage table = art::tableArt(ratio);

  std::array<int, 54> faceDown{};
  faceDown.fill(54);
  // A fixed deal: the pack shuffled by a seeded Fisher-Yates; shown as dealt,
  // and again with the card at address 12 picked (drawn from the tinted sheet).
  std::array<int, 54> dealt{};
  for (int i = 0; i < 54; ++i) dealt[static_cast<size_t>(i)] = i;
  std::mt19937 random(20240601u);
  for (int i = 53; i > 0; --i) {
    const int j = static_cast<int>(random() % static_cast<unsigned>(i + 1));
    std::swap(dealt[static_cast<size_t>(i)], dealt[static_cast<size_t>(j)]);
  }

  bool ok = true;
  ok &= save(dir, "card_sheet.png", sheet);
  ok &= save(dir, "tinted_sheet.png", tinted);
  ok &= save(dir, "table.png", table);
  ok &= save(dir, "button_start.png", art::buttonFace(art::ButtonWord::Start, ratio));
  ok &= save(dir, "button_help.png", art::buttonFace(art::ButtonWord::Help, ratio));
  ok &= save(dir, "button_record.png", art::buttonFace(art::ButtonWord::Record, ratio));
  ok &= save(dir, "button_end.png", art::buttonFace(art::ButtonWord::End, ratio));
  ok &= save(dir, "clock_panel.png", art::clockPanel(ratio));
  ok &= save(dir, "record_panel.png", art::recordPanel(ratio));
  ok &= save(dir, "help_panel.png", art::helpPanel(ratio));
  ok &= save(dir, "icon.png", art::windowIcon(ratio));
  if (ratio != 1) return ok ? 0 : 1;
  ok &= save(dir, "table_idle.png", composeTable(table, sheet, tinted, faceDown, -1));
  ok &= save(dir, "table_dealt.png", composeTable(table, sheet, tinted, dealt, -1));
  ok &= save(dir, "table_picked.png", composeTable(table, sheet, tinted, dealt, 12));
  return ok ? 0 : 1;
}
