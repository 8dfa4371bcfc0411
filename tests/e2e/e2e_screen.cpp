// The end-to-end tests' eyes and robot: grabs the game's window from the X server, reads and checks it, picks takes.
//
//   e2e_screen grab SOURCE FILE                        save a screenshot as PNG
//   e2e_screen cells SOURCE [--skip R]...              print the 54 cells (see table_reader.h)
//   e2e_screen expect-cells SOURCE PATTERN [--skip R]... [--wait S]
//   e2e_screen match SOURCE CHECK... [--wait S]        every area shows exactly what it says
//   e2e_screen differ SOURCE CHECK... [--wait S]       every area differs from what it says
//   e2e_screen diff SOURCE SOURCE [--ignore R]...      the two agree outside the ignored areas
//   e2e_screen play WINDOW win|lose                    the robot plays the dealt game to its end (robot_play.h)
//   e2e_screen layout                                  the window's places as shell assignments, for eval
//
// SOURCE is window:ID (grabbed from $DISPLAY) or a PNG file; R is X,Y,W,H; CHECK is
// described in pixel_checks.h; PATTERN holds 54 tokens N, N* (tinted), c (any face-up
// card, not tinted) or x (anything).
// With --wait the source is grabbed again until the condition holds or S seconds
// have passed. The art folder comes from $E2E_ART; a failed check saves its last
// screenshot in $E2E_SHOTS when that is set. Exit status 0 when the condition
// holds, 1 when it does not, 2 on a usage or input error.
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "pixel_checks.h"
#include "robot_play.h"
#include "screen_source.h"
#include "table_reader.h"
#include "window/layout.h"

namespace {

constexpr int kUsage = 2;
constexpr int kMaxTakes = 60;

void say(const QString& text) { std::printf("%s\n", qPrintable(text)); }
void complain(const QString& text) { std::fprintf(stderr, "e2e_screen: %s\n", qPrintable(text)); }

// Pulls "--name value" options out of the argument list.
struct Options {
  std::vector<QRect> skip;
  std::vector<QRect> ignore;
  double waitSeconds = 0;
  QString error;
};

Options takeOptions(QStringList& args) {
  Options options;
  QStringList rest;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if ((a == "--skip" || a == "--ignore" || a == "--wait") && i + 1 < args.size()) {
      const QString value = args[++i];
      if (a == "--wait") {
        bool ok = false;
        options.waitSeconds = value.toDouble(&ok);
        if (!ok || options.waitSeconds < 0) options.error = "bad --wait " + value;
      } else if (const auto r = parseRect(value)) {
        (a == "--skip" ? options.skip : options.ignore).push_back(*r);
      } else {
        options.error = "bad rectangle " + value;
      }
    } else {
      rest << a;
    }
  }
  args = rest;
  return options;
}

// Evaluates a condition on fresh screenshots until it holds or the wait is over.
// The condition returns an empty string when it holds, otherwise what is wrong.
int untilHolds(ScreenSource& source, double waitSeconds, const std::function<QString(const QImage&)>& holds) {
  if (waitSeconds > 0 && !source.isWindow()) {
    complain(QStringLiteral("--wait needs a window source"));
    return kUsage;
  }
  QElapsedTimer clock;
  clock.start();
  QString wrong;
  for (;;) {
    const std::optional<QImage> image = source.take();
    if (!image) {
      wrong = QStringLiteral("cannot get a picture from %1").arg(source.origin());
    } else {
      wrong = holds(*image);
      if (wrong.isEmpty()) return 0;
    }
    if (clock.elapsed() >= waitSeconds * 1000) break;
    QThread::msleep(25);
  }
  if (waitSeconds > 0) wrong += QStringLiteral(" (after waiting %1 s)").arg(waitSeconds);
  complain(wrong);
  keepFailedShot(source.last());
  return 1;
}

std::unique_ptr<TableReader> makeReader() {
  const QDir art(qEnvironmentVariable("E2E_ART"));
  const QImage sheet(art.filePath(QStringLiteral("card_sheet.png")));
  const QImage tinted(art.filePath(QStringLiteral("tinted_sheet.png")));
  if (sheet.isNull() || tinted.isNull()) {
    complain(QStringLiteral("no card sheets in $E2E_ART (%1)").arg(art.path()));
    return nullptr;
  }
  auto reader = std::make_unique<TableReader>(sheet, tinted);
  if (!reader->problem().isEmpty()) {
    complain(reader->problem());
    return nullptr;
  }
  return reader;
}

QString tokens(const std::vector<CellReading>& cells) {
  QStringList list;
  for (const CellReading& c : cells) list << c.token();
  return list.join(QLatin1Char(' '));
}

int commandGrab(QStringList args) {
  if (args.size() != 2) return kUsage;
  ScreenSource source(args[0]);
  const std::optional<QImage> image = source.take();
  if (!image || !image->save(args[1])) {
    complain(QStringLiteral("cannot grab %1 into %2").arg(args[0], args[1]));
    return 1;
  }
  return 0;
}

int commandCells(QStringList args) {
  const Options options = takeOptions(args);
  if (!options.error.isEmpty() || args.size() != 1) return kUsage;
  const auto reader = makeReader();
  if (!reader) return kUsage;
  ScreenSource source(args[0]);
  const std::optional<QImage> image = source.take();
  if (!image) {
    complain(QStringLiteral("cannot get a picture from %1").arg(args[0]));
    return 1;
  }
  say(tokens(reader->read(*image, options.skip)));
  return 0;
}

int commandExpectCells(QStringList args) {
  const Options options = takeOptions(args);
  if (!options.error.isEmpty() || args.size() != 2) return kUsage;
  const QStringList pattern = args[1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (pattern.size() != 54) {
    complain(QStringLiteral("the pattern has %1 tokens, not 54").arg(pattern.size()));
    return kUsage;
  }
  const auto reader = makeReader();
  if (!reader) return kUsage;
  ScreenSource source(args[0]);
  QString lastReading;
  const int result = untilHolds(source, options.waitSeconds, [&](const QImage& image) {
    const std::vector<CellReading> cells = reader->read(image, options.skip);
    lastReading = tokens(cells);
    QStringList wrong;
    for (int a = 0; a < 54; ++a) {
      const QString seen = cells[a].token();
      const bool faceUp = cells[a].kind == CellReading::Card && !cells[a].tinted && cells[a].code <= 52;
      if (seen == "-" || pattern[a] == "x" || pattern[a] == seen || (pattern[a] == "c" && faceUp))
        continue;
      wrong << QStringLiteral("cell %1 shows %2, expected %3").arg(a).arg(seen, pattern[a]);
    }
    return wrong.isEmpty() ? QString() : wrong.join(QStringLiteral("; "));
  });
  say(lastReading);
  return result;
}

int commandMatch(QStringList args, bool wantDifferent) {
  const Options options = takeOptions(args);
  if (!options.error.isEmpty() || args.size() < 2) return kUsage;
  std::vector<PixelCheck> checks;
  for (int i = 1; i < args.size(); ++i) {
    QString error;
    const std::optional<PixelCheck> check =
        parseCheck(args[i], qEnvironmentVariable("E2E_ART"), &error);
    if (!check) {
      complain(error);
      return kUsage;
    }
    checks.push_back(*check);
  }
  ScreenSource source(args[0]);
  return untilHolds(source, options.waitSeconds, [&](const QImage& image) {
    QStringList wrong;
    for (const PixelCheck& check : checks) {
      const int n = mismatches(image, check);
      if (wantDifferent && n == 0) wrong << check.text + ": shown exactly";
      if (!wantDifferent && n != 0) wrong << check.text + QStringLiteral(": %1 pixels differ").arg(n);
    }
    return wrong.join(QStringLiteral("; "));
  });
}

int commandDiff(QStringList args) {
  const Options options = takeOptions(args);
  if (!options.error.isEmpty() || args.size() != 2) return kUsage;
  ScreenSource a(args[0]);
  ScreenSource b(args[1]);
  if (!a.take() || !b.take()) {
    complain(QStringLiteral("cannot get both pictures"));
    return kUsage;
  }
  const Difference d = difference(a.last(), b.last(), options.ignore);
  if (d.count == 0) return 0;
  if (d.count < 0) {
    complain(QStringLiteral("the two pictures differ in size"));
  } else {
    complain(QStringLiteral("%1 pixels differ within %2,%3,%4,%5")
                 .arg(d.count)
                 .arg(d.bounds.x())
                 .arg(d.bounds.y())
                 .arg(d.bounds.width())
                 .arg(d.bounds.height()));
  }
  keepFailedShot(b.last());
  return 1;
}

int commandPlay(QStringList args) {
  if (args.size() != 2 || (args[1] != "win" && args[1] != "lose")) return kUsage;
  ScreenSource window(QStringLiteral("window:") + args[0]);
  const auto reader = makeReader();
  if (!reader) return kUsage;
  return playUntilEnd(window, *reader, args[1] == "win" ? robot::Aim::Win : robot::Aim::Lose, kMaxTakes);
}

// The scripts take every place on the window from here, so that none is
// written out twice. Rectangles are X,Y,W,H and points "(X Y)" arrays.
void printLayout() {
  const auto rect = [](const layout::Rect& r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.x).arg(r.y).arg(r.width).arg(r.height);
  };
  const auto point = [](layout::Point p) { return QStringLiteral("(%1 %2)").arg(p.x).arg(p.y); };
  const auto size = [](layout::Size s) { return QStringLiteral("%1,%2").arg(s.width).arg(s.height); };
  QStringList cells;
  for (int a = 0; a < cards::kCells; ++a) cells << rect(layout::cellRect(a));
  QStringList lines;
  for (int i = 0; i < layout::kRecordLines; ++i) lines << rect(layout::recordLine(i));
  say(QStringLiteral("CLIENT_SIZE=(%1 %2)").arg(layout::kClient.width).arg(layout::kClient.height));
  say(QStringLiteral("CELL_RECTS=(%1)").arg(cells.join(QLatin1Char(' '))));
  say(QStringLiteral("START_RECT=") + rect(layout::kStartButton));
  say(QStringLiteral("HELP_RECT=") + rect(layout::kHelpButton));
  say(QStringLiteral("RECORD_RECT=") + rect(layout::kRecordButton));
  say(QStringLiteral("END_RECT=") + rect(layout::kEndButton));
  say(QStringLiteral("START_AT=") + point(layout::kStartButton.centre()));
  say(QStringLiteral("HELP_AT=") + point(layout::kHelpButton.centre()));
  say(QStringLiteral("RECORD_AT=") + point(layout::kRecordButton.centre()));
  say(QStringLiteral("END_AT=") + point(layout::kEndButton.centre()));
  say(QStringLiteral("BORDER=%1").arg(layout::kBorder));
  say(QStringLiteral("CLOCK_RECT=") + rect(layout::kClock));
  say(QStringLiteral("RECORD_PANEL_RECT=") + rect(layout::kRecordPanel));
  say(QStringLiteral("RECORD_PANEL_INSIDE=%1,%2").arg(layout::kRecordPanelInside.x).arg(layout::kRecordPanelInside.y));
  say(QStringLiteral("RECORD_PANEL_FACE=") + size(layout::kRecordPanelFace));
  say(QStringLiteral("RECORD_LINE_RECTS=(%1)").arg(lines.join(QLatin1Char(' '))));
  say(QStringLiteral("RECORD_OK_AT=") + point(layout::kRecordOkOnWindow.centre()));
  say(QStringLiteral("HELP_OK_AT=") + point(layout::kHelpOkOnWindow.centre()));
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (args.isEmpty()) {
    complain(QStringLiteral("usage: see the head of e2e_screen.cpp"));
    return kUsage;
  }
  const QString command = args.takeFirst();
  if (command == "layout") {
    // Needs no display, not even Qt's offscreen one.
    if (!args.isEmpty()) return kUsage;
    printLayout();
    return 0;
  }

  // Grabbing needs the X server; reading files works anywhere.
  const bool fromWindow = command == "play" || args.join(QLatin1Char(' ')).contains(QStringLiteral("window:"));
  if (!fromWindow && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  int result = kUsage;
  if (command == "grab") result = commandGrab(args);
  else if (command == "cells") result = commandCells(args);
  else if (command == "expect-cells") result = commandExpectCells(args);
  else if (command == "match") result = commandMatch(args, false);
  else if (command == "differ") result = commandMatch(args, true);
  else if (command == "diff") result = commandDiff(args);
  else if (command == "play") result = commandPlay(args);
  if (result == kUsage) complain(QStringLiteral("bad arguments for %1").arg(command));
  return result;
}
