// Reads the 54 table cells of a screenshot by matching each against the card sheet and its tinted twin.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

struct CellReading {
  enum Kind { Card, Unknown, Skipped };
  Kind kind = Unknown;
  int code = -1;        // 0..51 a card, 52 a joker (both look alike), 54 the back, 55 empty
  bool tinted = false;  // shown in the picked look

  // "17", "17*" (tinted), "?" (no picture matches) or "-" (not looked at).
  QString token() const;
};

class TableReader {
public:
  // sheet: the card sheet (13 x 5 cells of 63 x 86); tinted: its picked look.
  TableReader(const QImage& sheet, const QImage& tinted);

  // Empty when every picture the table can show is told apart from every other.
  QString problem() const { return problem_; }

  // The cells of a window screenshot; cells that touch a skip rectangle
  // (something lies over them) are not looked at.
  std::vector<CellReading> read(const QImage& shot, const std::vector<QRect>& skip = {}) const;

  // A cell's rectangle on the window.
  static QRect cellRect(int address);

private:
  QHash<QByteArray, CellReading> pictures_;
  QString problem_;
};
