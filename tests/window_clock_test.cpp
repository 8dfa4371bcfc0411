// The elapsed-time clock (Timer1), the music loop check (Timer2), and both timers while a message box is open.
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include <map>
#include <set>
#include <tuple>

#include "platform/fonts.h"
#include "support/probed_window.h"

namespace {

const QString kTimeUp = QStringLiteral("時間切れだよ！");

// The digit cells of the clock panel: hundreds, tens, units.
const QRect kCell[3] = {QRect(QPoint(2, 2), QPoint(33, 29)), QRect(QPoint(35, 2), QPoint(67, 29)),
                        QRect(QPoint(69, 2), QPoint(100, 29))};
// How far right a place's digit must move to stand where the units digit
// stands: the print positions are -3, 32 and 65.
const int kToUnits[3] = {68, 33, 0};
const QRgb kPink = qRgb(255, 128, 255);

// The pixels of one digit: position (moved to the units place) and colour.
using Glyph = std::set<std::tuple<int, int, QRgb>>;

// The clock split into its places: what differs from the blank panel in each
// cell, and how many differing pixels lie outside every cell.
struct ClockFace {
  Glyph place[3];
  int stray = 0;
};

ClockFace readClock(const QImage& clock, const QImage& blank) {
  ClockFace face;
  for (int y = 0; y < clock.height(); ++y) {
    for (int x = 0; x < clock.width(); ++x) {
      if (clock.pixel(x, y) == blank.pixel(x, y)) continue;
      bool inCell = false;
      for (int p = 0; p < 3; ++p) {
        if (kCell[p].contains(x, y)) {
          face.place[p].insert({x + kToUnits[p], y, clock.pixel(x, y) & 0xffffff});
          inCell = true;
        }
      }
      if (!inCell) ++face.stray;
    }
  }
  return face;
}

bool hasPink(const Glyph& g) {
  for (const auto& [x, y, c] : g) {
    if (c == (kPink & 0xffffff)) return true;
  }
  return false;
}

}  // namespace

class WindowClock : public ProbedWindowTest {
protected:
  ClockFace shown() { return readClock(form->Picture12->keptImage(), form->Picture11->keptImage()); }
  QImage clockImage() { return form->Picture12->keptImage().copy(); }
  // One tick from the given count.
  void tickFrom(int count) {
    form->elapsed = static_cast<std::int16_t>(count);
    form->Timer1.fire();
  }
  int timeUpBoxes() const {
    int n = 0;
    for (const auto& b : boxes) n += b.text == kTimeUp;
    return n;
  }
  // The units digit's pixels for 0 to 9, taken from the first ten ticks of a game.
  std::map<int, Glyph> digitsFromTheFirstTenTicks() {
    std::map<int, Glyph> digit;
    for (int t = 1; t <= 10; ++t) {
      form->Timer1.fire();
      EXPECT_EQ(form->elapsed, t);
      digit[t % 10] = shown().place[2];
    }
    return digit;
  }
};

TEST_F(WindowClock, ShowsTheBlankPanelAtStartUp) {
  EXPECT_EQ(form->Picture12->keptImage(), form->Picture11->keptImage());
  EXPECT_EQ(form->Picture10->keptImage(), form->Picture11->keptImage());
}

TEST_F(WindowClock, DigitsStandInTheirCellsWithoutLeadingZeros) {
  systemClick(startButton());
  const std::map<int, Glyph> digit = digitsFromTheFirstTenTicks();
  // Every digit is drawn, in the pink of the surface, and no two look alike.
  for (int d = 0; d <= 9; ++d) {
    EXPECT_FALSE(digit.at(d).empty()) << d;
    EXPECT_TRUE(hasPink(digit.at(d))) << d;
    for (int e = 0; e < d; ++e) EXPECT_NE(digit.at(d), digit.at(e)) << d << " and " << e;
  }

  struct Case {
    int count;
    int hundreds, tens, units;  // -1 for a blank cell
  };
  const Case cases[] = {{1, -1, -1, 1},  {9, -1, -1, 9}, {10, -1, 1, 0},  {47, -1, 4, 7},
                        {99, -1, 9, 9},  {100, 1, 0, 0}, {305, 3, 0, 5}, {999, 9, 9, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    tickFrom(c.count - 1);
    ASSERT_EQ(form->elapsed, c.count);
    const ClockFace face = shown();
    EXPECT_EQ(face.stray, 0) << "digit pixels outside the cells";
    const int want[3] = {c.hundreds, c.tens, c.units};
    for (int p = 0; p < 3; ++p) {
      if (want[p] < 0) {
        EXPECT_TRUE(face.place[p].empty()) << "place " << p << " should be blank";
      } else {
        EXPECT_EQ(face.place[p], digit.at(want[p])) << "place " << p << " should show " << want[p];
      }
    }
    // The window's clock is the drawing surface, copied whole.
    EXPECT_EQ(form->Picture12->keptImage(), form->Picture10->keptImage());
  }
}

TEST_F(WindowClock, EachDigitStandsInTheMiddleOfItsCell) {
  // The face's blank is as wide as the print positions expect, so the ink of
  // the digits leaves about as much of each cell free on the left as on the
  // right: for every digit of fair width, and for the ten digits together (the
  // narrow 1 is drawn off the middle of its own width by the face).
  const QFontInfo face(clockFont());
  EXPECT_EQ(face.family(), QStringLiteral("IPAGothic"));
  const int blank = QFontMetrics(clockFont()).horizontalAdvance(QLatin1Char(' '));
  EXPECT_GE(blank, 13);
  EXPECT_LE(blank, 14);

  systemClick(startButton());
  const QImage blankPanel = form->Picture11->keptImage().copy();
  auto expectCentred = [](int left, int right, const QRect& cell, const std::string& what) {
    const int marginLeft = left - cell.left();
    const int marginRight = cell.right() - right;
    EXPECT_LE(std::abs(marginLeft - marginRight), 2)
        << what << ": " << marginLeft << " px free on the left, " << marginRight << " on the right";
  };
  int allLeft[3] = {999, 999, 999}, allRight[3] = {-1, -1, -1};
  for (const int count : {100, 111, 222, 333, 444, 555, 666, 777, 888, 999}) {
    tickFrom(count - 1);
    const QImage clock = form->Picture12->keptImage().copy();
    for (int p = 0; p < 3; ++p) {
      const QRect cell = kCell[p];
      int left = cell.right(), right = cell.left();
      for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
          if (clock.pixel(x, y) == blankPanel.pixel(x, y)) continue;
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
      const std::string what = std::to_string(count) + " place " + std::to_string(p);
      ASSERT_LE(left, right) << what << ": no digit";
      allLeft[p] = std::min(allLeft[p], left);
      allRight[p] = std::max(allRight[p], right);
      if (right - left + 1 >= blank / 2) expectCentred(left, right, cell, what);
    }
  }
  for (int p = 0; p < 3; ++p) expectCentred(allLeft[p], allRight[p], kCell[p], "all digits in place " + std::to_string(p));
}

TEST_F(WindowClock, TheTimeIsUpOnceAtNineNineNine) {
  systemClick(startButton());
  bool checkedInBox = false;
  inBox = [&](const MessageBoxRequest& box) {
    if (box.text != kTimeUp) return;
    // The clock shows 999 and has stopped before the message opens.
    EXPECT_EQ(form->elapsed, elapsedtime::kLimit);
    EXPECT_FALSE(form->Timer1.enabled());
    const ClockFace face = shown();
    EXPECT_FALSE(face.place[0].empty());
    EXPECT_EQ(face.place[0], face.place[2]);
    EXPECT_EQ(face.place[1], face.place[2]);
    checkedInBox = true;
  };
  int ticks = 0;
  while (form->Timer1.enabled() && ticks < 2000) {
    form->Timer1.fire();
    ++ticks;
    if (ticks < 999) {
      ASSERT_EQ(timeUpBoxes(), 0) << "at " << ticks;
    }
  }
  EXPECT_EQ(ticks, 999);
  EXPECT_EQ(form->elapsed, elapsedtime::kLimit);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kTimeUp);
  EXPECT_EQ(boxes[0].style, 0);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Rimbelo"));
  EXPECT_TRUE(checkedInBox);
  // The game goes on.
  EXPECT_EQ(form->gamestate, state::kPlaying);
  EXPECT_TRUE(form->Timer2.enabled());
}

TEST_F(WindowClock, APanelDoesNotRestartTheClockOnceTimeIsUp) {
  systemClick(startButton());
  tickFrom(998);
  ASSERT_FALSE(form->Timer1.enabled());
  const QImage clock = clockImage();
  systemClick(helpButton());
  helpOk();
  EXPECT_FALSE(form->Timer1.enabled());
  systemClick(recordButton());
  recordOk();
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_EQ(form->gamestate, state::kPlaying);
  EXPECT_EQ(form->elapsed, elapsedtime::kLimit);
  EXPECT_EQ(clockImage(), clock);
  EXPECT_EQ(timeUpBoxes(), 1);
}

class WindowClockPanel : public WindowClock, public ::testing::WithParamInterface<bool> {
protected:
  bool help() const { return GetParam(); }
  QPoint button() const { return help() ? helpButton() : recordButton(); }
  void ok() { help() ? helpOk() : recordOk(); }
};

TEST_P(WindowClockPanel, TheCountStandsStillWhileThePanelIsOpen) {
  systemClick(startButton());
  tickFrom(40);
  const QImage clock = clockImage();
  // The press alone stops the clock, before the panel opens.
  systemMove(button());
  systemPress(button());
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_EQ(form->gamestate, state::kPlaying);
  systemRelease(button());
  EXPECT_EQ(form->gamestate, help() ? 3 : 2);
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_EQ(form->elapsed, 41);
  EXPECT_EQ(clockImage(), clock);
  ok();
  EXPECT_TRUE(form->Timer1.enabled());
  EXPECT_EQ(form->elapsed, 41);
  form->Timer1.fire();
  EXPECT_EQ(form->elapsed, 42);
}

TEST_P(WindowClockPanel, APanelOpenedAtNineNineEightLetsTheClockReachTheEnd) {
  systemClick(startButton());
  tickFrom(997);
  ASSERT_EQ(form->elapsed, 998);
  systemClick(button());
  EXPECT_FALSE(form->Timer1.enabled());
  ok();
  ASSERT_TRUE(form->Timer1.enabled());
  form->Timer1.fire();
  EXPECT_EQ(form->elapsed, elapsedtime::kLimit);
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_EQ(timeUpBoxes(), 1);
}

INSTANTIATE_TEST_SUITE_P(HelpOrRecord, WindowClockPanel, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Help" : "Record"; });

TEST_F(WindowClock, KeepsTheLastCountUntilTheNextGamesFirstTick) {
  systemClick(startButton());
  form->Timer1.fire();
  const QImage one = clockImage();
  tickFrom(56);
  const QImage fiftySeven = clockImage();
  ASSERT_NE(one, fiftySeven);

  winTheGame();
  EXPECT_EQ(clockImage(), fiftySeven);
  recordOk();
  ASSERT_EQ(form->gamestate, state::kIdle);
  EXPECT_EQ(clockImage(), fiftySeven);
  systemClick(startButton());
  ASSERT_EQ(form->gamestate, state::kPlaying);
  EXPECT_EQ(form->elapsed, 0);
  EXPECT_EQ(clockImage(), fiftySeven);
  form->Timer1.fire();
  EXPECT_EQ(form->elapsed, 1);
  EXPECT_EQ(clockImage(), one);
}

TEST_F(WindowClock, StartAfterTheTimeIsUpRestartsTheClockOnlyOnYes) {
  systemClick(startButton());
  tickFrom(998);
  ASSERT_FALSE(form->Timer1.enabled());
  answers = {msgbox::kNo};
  systemClick(startButton());
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_EQ(form->elapsed, elapsedtime::kLimit);
  answers = {msgbox::kYes};
  systemClick(startButton());
  EXPECT_TRUE(form->Timer1.enabled());
  EXPECT_EQ(form->elapsed, 0);
  form->Timer1.fire();
  EXPECT_EQ(form->elapsed, 1);
  EXPECT_EQ(timeUpBoxes(), 1);
}

// ---- Timer2: the music loop check ----

TEST_F(WindowClock, TheLoopCheckReplaysOnlyATuneThatHasStopped) {
  systemClick(startButton());
  ASSERT_TRUE(form->Timer2.enabled());
  const std::pair<const char*, bool> replies[] = {
      {"stopped", true},  {"playing", false}, {"stopped and more", true}, {"stoppe", false},
      {"Stopped", false}, {"paused", false},  {"", false},                 {"stopped", true},
  };
  for (const auto& [reply, replays] : replies) {
    SCOPED_TRACE(reply);
    media.statusReply = reply;
    media.commands.clear();
    form->Timer2.fire();
    std::vector<std::string> want{"status bgm mode"};
    if (replays) want.push_back("play bgm from 0");
    EXPECT_EQ(media.commands, want);
  }
}

// ---- Both timers while a message box is open ----

TEST_F(WindowClock, UnderTheAbandonQuestionTheClockWaitsAndTheMusicLoops) {
  systemClick(startButton());
  tickFrom(997);  // one more tick would be the time-up message
  const QImage clock = clockImage();
  media.statusReply = "stopped";
  std::vector<std::string> inside;
  inBox = [&](const MessageBoxRequest&) {
    media.commands.clear();
    form->Timer1.fire();
    form->Timer2.fire();
    inside = media.commands;
  };
  answers = {msgbox::kNo};
  systemClick(startButton());
  ASSERT_EQ(boxes.size(), 1u) << "no time-up message over the question";
  EXPECT_EQ(form->elapsed, 998);
  EXPECT_EQ(clockImage(), clock);
  EXPECT_TRUE(form->Timer1.enabled());
  EXPECT_EQ(inside, (std::vector<std::string>{"status bgm mode", "play bgm from 0"}));
  // After the box the clock goes on.
  inBox = nullptr;
  form->Timer1.fire();
  EXPECT_EQ(form->elapsed, elapsedtime::kLimit);
  EXPECT_EQ(timeUpBoxes(), 1);
}

TEST_F(WindowClock, UnderTheNoMovesMessageNoTimeUpMessageOpens) {
  dealFixed(rankOrderDeal());
  layCards({0, 13, 1, 15});  // two aces to take, then a two and a three: no take left
  form->elapsed = 998;
  inBox = [&](const MessageBoxRequest& box) {
    if (box.text == QStringLiteral("もう取れません")) form->Timer1.fire();
  };
  systemClick(cellCentre(0));
  systemClick(cellCentre(1));
  ASSERT_EQ(form->gamestate, state::kGameOver);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("もう取れません"));
  EXPECT_EQ(form->elapsed, 998);
  EXPECT_FALSE(form->Timer1.enabled());
}

TEST_F(WindowClock, RealTicksUnderABoxRunForTheMusicOnly) {
  // Both timers tick every millisecond here, so that waiting for real ticks is short.
  Timer::testSwitch.intervalMs = 1;
  systemClick(startButton());
  ASSERT_EQ(form->Timer1.interval(), 1);
  ASSERT_EQ(form->Timer2.interval(), 1);
  form->elapsed = 500;
  media.statusReply = "playing";
  int clockTicks = 0, loopTicks = 0;
  Timer::testSwitch.realTickObserver = [&](const Timer& t) {
    clockTicks += &t == &form->Timer1;
    loopTicks += &t == &form->Timer2;
  };
  bool sawTicks = false;
  int loopTicksInBox = 0;
  std::vector<std::string> inside;
  inBox = [&](const MessageBoxRequest&) {
    media.commands.clear();
    clockTicks = loopTicks = 0;
    Timer::testSwitch.holdRealTicks = false;
    // The window system ticks both timers while the box waits.
    sawTicks = QTest::qWaitFor([&] { return clockTicks >= 2 && loopTicks >= 2; }, 10000);
    Timer::testSwitch.holdRealTicks = true;
    loopTicksInBox = loopTicks;
    inside = media.commands;
  };
  answers = {msgbox::kNo};
  systemClick(startButton());
  ASSERT_TRUE(sawTicks);
  // Every loop check ran and sent its query; no clock tick counted.
  EXPECT_EQ(std::count(inside.begin(), inside.end(), "status bgm mode"), loopTicksInBox);
  EXPECT_EQ(inside.size(), static_cast<std::size_t>(loopTicksInBox));
  EXPECT_EQ(form->elapsed, 500);
  EXPECT_TRUE(form->Timer1.enabled());
}

TEST_F(WindowClock, BothTimersTickOnceASecond) {
  systemClick(startButton());
  EXPECT_EQ(form->Timer1.interval(), 1000);
  EXPECT_EQ(form->Timer2.interval(), 1000);
}
