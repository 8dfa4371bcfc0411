// Reads the 54 table cells of a screenshot by matching each against the card sheet and its tinted twin.
#include "table_reader.h"

#include "window/layout.h"

namespace {

// The size of one cell, which is also the size of each picture on the sheet.
constexpr int kWidth = layout::kCell.width;
constexpr int kHeight = layout::kCell.height;

// The pixels of one cell-sized block, alpha ignored.
QByteArray block(const QImage& image, int left, int top) {
  // The key is the raw bytes of the block in RGB32, with alpha forced to full, so matching is
  // exact. The block must lie inside the image.
  QByteArray bytes;
  bytes.reserve(kWidth * kHeight * 4);
  for (int y = top; y < top + kHeight; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = left; x < left + kWidth; ++x) {
      const QRgb pixel = line[x] | 0xff000000u;
      bytes.append(reinterpret_cast<const char*>(&pixel), sizeof pixel);
    }
  }
  return bytes;
}

}  // namespace

QString CellReading::token() const {
  switch (kind) {
    case Card:
      return QString::number(code) + (tinted ? QStringLiteral("*") : QString());
    case Skipped:
      return QStringLiteral("-");
    case Unknown:
      break;
  }
  return QStringLiteral("?");
}

QRect TableReader::cellRect(int address) {
  const layout::Rect r = layout::cellRect(address);
  return {r.x, r.y, r.width, r.height};
}

TableReader::TableReader(const QImage& sheet, const QImage& tinted) {
  const QImage sheets[2] = {sheet.convertToFormat(QImage::Format_RGB32),
                            tinted.convertToFormat(QImage::Format_RGB32)};
  for (int look = 0; look < 2; ++look) {
    // Both the plain and the tinted sheet must hold the whole 13 x 5 grid before any block is cut
    // from them.
    if (sheets[look].width() < layout::kSheet.width || sheets[look].height() < layout::kSheet.height) {
      problem_ = QStringLiteral("a card sheet is smaller than 13 x 5 cells");
      return;
    }
    // Every code the table can show: the 52 cards, a joker, the back, the empty cell.
    for (int code = 0; code < cards::kArraySize; ++code) {
      // The two jokers look alike, so only one joker picture is keyed; keying both would raise the
      // error below.
      if (code == cards::kOtherJoker) continue;
      const layout::Point corner = layout::sheetCorner(code);
      const QByteArray key = block(sheets[look], corner.x, corner.y);
      CellReading reading;
      reading.kind = CellReading::Card;
      reading.code = code;
      reading.tinted = look == 1;
      // Two codes with identical pixels would make readings ambiguous, so construction stops and
      // the map stays partial.
      if (pictures_.contains(key)) {
        problem_ = QStringLiteral("the pictures of %1 and %2 cannot be told apart")
                       .arg(pictures_.value(key).token(), reading.token());
        return;
      }
      pictures_.insert(key, reading);
    }
  }
}

std::vector<CellReading> TableReader::read(const QImage& shot, const std::vector<QRect>& skip) const {
  const QImage image = shot.convertToFormat(QImage::Format_RGB32);
  std::vector<CellReading> cells(cards::kCells);
  for (int address = 0; address < cards::kCells; ++address) {
    const QRect rect = cellRect(address);
    bool covered = false;
    // Any overlap with a skip rectangle, even a single pixel, skips the cell.
    for (const QRect& r : skip) covered = covered || r.intersects(rect);
    if (covered) {
      cells[address].kind = CellReading::Skipped;
      continue;
    }
    // A cell the shot does not fully reach keeps the default Unknown reading, shown as "?".
    if (!image.rect().contains(rect)) continue;  // unknown: the shot does not reach it
    // A block matching no sheet picture also falls back to Unknown.
    cells[address] = pictures_.value(block(image, rect.x(), rect.y()), CellReading{});
  }
  return cells;
}
