// The robot player at the table: reads the cells, clicks a take, watches the pick and the close-up, until the game ends.
#include "robot_play.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <functional>

namespace {

constexpr int kPlanBudget = 20000;
constexpr int kWaitMs = 30000;  // bounded, and generous for a busy machine

void complain(const QString& text) { std::fprintf(stderr, "e2e_screen: %s\n", qPrintable(text)); }

// A real pointer click through the X server (XTEST), as a player's. Successive
// clicks land 8 pixels left and right of the point in turn: two quick clicks on
// one cell would otherwise make a double click, whose second press picks nothing.
bool click(const ScreenSource& window, int x, int y) {
  static bool right = false;
  right = !right;
  x += right ? 8 : -8;
  return QProcess::execute(QStringLiteral("xdotool"),
                           {QStringLiteral("mousemove"), QStringLiteral("--window"), window.windowId(),
                            QString::number(x), QString::number(y), QStringLiteral("click"),
                            QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("1")}) == 0;
}

// What the cells should show: one token per cell as CellReading::token() gives it.
using Tokens = QStringList;

Tokens tokensOf(const robot::Table& table, int tinted = -1) {
  Tokens tokens;
  for (int a = 0; a < 54; ++a) tokens << QString::number(table[a]) + (a == tinted ? "*" : "");
  return tokens;
}

Tokens tokensOf(const std::vector<CellReading>& cells) {
  Tokens tokens;
  for (const CellReading& c : cells) tokens << c.token();
  return tokens;
}

// Reads the window until the cells show the tokens; the last reading in seen.
bool waitFor(ScreenSource& window, const TableReader& reader, const Tokens& wanted, Tokens& seen) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (const auto image = window.take()) {
      seen = tokensOf(reader.read(*image));
      if (seen == wanted) return true;
    }
    if (clock.elapsed() > kWaitMs) return false;
    QThread::msleep(10);
  }
}

QString differences(const Tokens& wanted, const Tokens& seen) {
  QStringList out;
  for (int a = 0; a < 54 && a < seen.size(); ++a) {
    if (seen[a] != wanted[a]) out << QStringLiteral("cell %1 shows %2, expected %3").arg(a).arg(seen[a], wanted[a]);
  }
  return out.join(QStringLiteral("; "));
}

}  // namespace

int playUntilEnd(ScreenSource& window, const TableReader& reader, robot::Aim aim, int maxTakes) {
  const auto image = window.take();
  if (!image) {
    complain(QStringLiteral("cannot grab %1").arg(window.origin()));
    return 1;
  }
  robot::Table table{};
  const std::vector<CellReading> cells = reader.read(*image);
  for (int a = 0; a < 54; ++a) {
    if (cells[a].kind != CellReading::Card || cells[a].tinted || cells[a].code == 54) {
      complain(QStringLiteral("cell %1 shows %2, not a card in play").arg(a).arg(cells[a].token()));
      keepFailedShot(window.last());
      return 1;
    }
    table[a] = cells[a].code;
  }
  if (const auto problem = robot::layoutProblem(table)) {
    complain(QString::fromStdString(*problem));
    keepFailedShot(window.last());
    return 1;
  }

  for (int step = 1; step <= maxTakes; ++step) {
    const std::optional<robot::Take> chosen = robot::chooseTake(table, aim, kPlanBudget);
    if (!chosen) {
      complain(QStringLiteral("no take is left, but the game goes on"));
      return 1;
    }
    // Odd steps click the two cards the other way round: the rules take either order.
    robot::Take take = *chosen;
    if (step % 2 == 1) std::swap(take.first, take.second);
    const robot::Table after = robot::afterTake(table, take);
    const char* then = robot::cardsOn(after) == 0              ? "won"
                       : robot::possibleTakes(after).empty() ? "stuck"
                                                              : "more";
    std::printf("take %d: cells %d (%d) and %d (%d), %s\n", step, take.first, table[take.first],
                take.second, table[take.second], then);
    std::fflush(stdout);

    Tokens seen;
    const auto [x1, y1] = robot::cellCentre(take.first);
    if (!click(window, x1, y1)) {
      complain(QStringLiteral("xdotool cannot click"));
      return 1;
    }
    const Tokens picked = tokensOf(table, take.first);
    if (!waitFor(window, reader, picked, seen)) {
      complain(QStringLiteral("the first pick of cell %1 is not shown: %2")
                   .arg(take.first)
                   .arg(differences(picked, seen)));
      keepFailedShot(window.last());
      return 1;
    }
    const auto [x2, y2] = robot::cellCentre(take.second);
    if (!click(window, x2, y2)) {
      complain(QStringLiteral("xdotool cannot click"));
      return 1;
    }
    if (then != QStringLiteral("more")) {
      std::printf("end %s\nafter %s\n", then, qPrintable(tokensOf(after).join(QLatin1Char(' '))));
      return 0;
    }
    const Tokens closed = tokensOf(after);
    if (!waitFor(window, reader, closed, seen)) {
      complain(QStringLiteral("after taking cells %1 and %2 the table is not closed up as the rules say: %3")
                   .arg(take.first)
                   .arg(take.second)
                   .arg(differences(closed, seen)));
      keepFailedShot(window.last());
      return 1;
    }
    table = after;
  }
  complain(QStringLiteral("no end after %1 takes").arg(maxTakes));
  return 1;
}
