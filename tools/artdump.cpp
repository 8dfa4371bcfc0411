// Developer tool: writes every picture of the game, plus idle, dealt and picked tables, to PNG files.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "rules/card_codes.h"
#include "window/art/art.h"
#include "window/layout_qt.h"

namespace {

using Board = std::array<int, cards::kCells>;

// The table art with each address drawn from the card sheet (the picked one, if
// any, from the tinted sheet), cut to the window's client area.
QImage composeTable(const QImage& table, const QImage& sheet, const QImage& tinted, const Board& board,
                    int picked) {
  QImage out = table;
  QPainter painter(&out);
  for (int a = 0; a < cards::kCells; ++a) {
    const QImage& source = a == picked ? tinted : sheet;
    painter.drawImage(layout::qt(layout::cellRect(a).topLeft()), source,
                      QRect(layout::qt(layout::sheetCorner(board[static_cast<size_t>(a)])), layout::qt(layout::kCell)));
  }
  painter.end();
  return out.copy(QRect(QPoint(0, 0), layout::qt(layout::kClient)));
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

  Board faceDown{};
  faceDown.fill(cards::kFaceDown);
  // A fixed deal: the pack shuffled by a seeded Fisher-Yates; shown as dealt,
  // and again with the card at address 12 picked (drawn from the tinted sheet).
  Board dealt{};
  for (int i = 0; i < cards::kCells; ++i) dealt[static_cast<size_t>(i)] = i;
  std::mt19937 random(20240601u);
  for (int i = cards::kCells - 1; i > 0; --i) {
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
