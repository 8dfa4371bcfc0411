// The window-system layer: rectangle copies, outlines, pointer routing to controls, click semantics, the window itself.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <string>
#include <utility>
#include <vector>

#include "platform/fonts.h"
#include "platform/surface.h"
#include "support/window_fixture.h"

namespace {

// A bare kept image, for copies outside any window.
struct ImageSurface : Surface {
  // Wraps a plain QImage as a Surface so that bitBlt can be tested without a window; refresh does
  // nothing because nothing is on screen.
  explicit ImageSurface(QImage i) : image(std::move(i)) {}
  QImage& keptImage() override { return image; }
  void refresh() override {}
  QImage image;
};

// An image in which no two pixels are alike.
QImage patterned(int w, int h, QImage::Format format, int seed) {
  // Red comes from x, green from 3y (3 is invertible mod 256) and blue from x/256 and y/256, so
  // pixels stay distinct past 256; e.g. seed 11 at (1, 2) gives qRgb(12, 17, 0).
  QImage image(w, h, format);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x + seed) & 0xff, (y * 3 + seed) & 0xff, (x / 256) * 64 + y / 256));
  }
  return image;
}

// What a clipped copy must leave in dst: every destination pixel whose source
// pixel exists comes from src, every other stays.
QImage expectedCopy(const QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy) {
  // Reference model for bitBlt. It visits every destination pixel; those outside the target
  // rectangle are skipped, so a zero or negative width or height changes nothing.
  QImage out = dst.copy();
  for (int y = 0; y < dst.height(); ++y) {
    for (int x = 0; x < dst.width(); ++x) {
      if (x < dx || x >= dx + w || y < dy || y >= dy + h) continue;
      const int fx = sx + (x - dx);
      const int fy = sy + (y - dy);
      // Destination pixels whose source would fall outside src keep their own value. In the
      // "negative source" case, dst x 10..14 maps to src -5..-1 and stays, while x 15 gets src x
      // 0.
      if (src.valid(fx, fy)) out.setPixel(x, y, src.pixel(fx, fy));
    }
  }
  return out;
}

struct CopyCase {
  const char* name;
  int dx, dy, w, h, sx, sy;
};

}  // namespace

// Each case runs with both an opaque and an alpha-carrying source format, onto a 50 x 35
// destination that must never be resized.
TEST(WindowPlatformCopy, ClippedCopyGivesExactlyTheSourcePixels) {
  const CopyCase cases[] = {
      {"inside both", 5, 7, 20, 10, 3, 2},
      {"whole source", 0, 0, 40, 30, 0, 0},
      {"larger than the source", 2, 1, 100, 100, 0, 0},
      {"past the destination's right and bottom", 45, 25, 20, 20, 0, 0},
      {"negative destination", -4, -6, 15, 15, 2, 3},
      {"negative source", 10, 10, 15, 15, -5, -7},
      {"source beyond its image", 0, 0, 10, 10, 39, 29},
      {"entirely off the destination", 60, 0, 10, 10, 0, 0},
      {"entirely off the source", 0, 0, 10, 10, 40, 0},
      {"empty", 3, 3, 0, 10, 0, 0},
      {"negative size", 3, 3, -5, 10, 0, 0},
  };
  for (const QImage::Format srcFormat : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
    for (const CopyCase& c : cases) {
      // Fresh images for every case, so one copy cannot hide another's mistakes.
      ImageSurface src(patterned(40, 30, srcFormat, 11));
      ImageSurface dst(patterned(50, 35, QImage::Format_RGB32, 200));
      const QImage want = expectedCopy(dst.image, c.dx, c.dy, c.w, c.h, src.image, c.sx, c.sy);
      bitBlt(dst, c.dx, c.dy, c.w, c.h, src, c.sx, c.sy);
      EXPECT_EQ(dst.image.size(), QSize(50, 35)) << c.name;
      // differingPixels counts mismatches over the compared region, so 0 means the copy matched
      // the model pixel for pixel.
      EXPECT_EQ(WindowTest::differingPixels(dst.image, {0, 0}, want, {0, 0}, want.size()), 0)
          << c.name << " (source format " << srcFormat << ")";
    }
  }
}

using WindowPlatform = WindowTest;

// Picture9 sits at x 792 or beyond, outside the 792-wide client area. Refreshing and processing
// events must not alter its kept image, and reading back 118 x 34 from a 116 x 32 control is
// clipped to what exists.
TEST_F(WindowPlatform, OffScreenSurfacesKeepWhatIsDrawnAndCopyItBackExactly) {
  // Picture9 lies beyond the client area; what goes in comes out unchanged.
  ImageSurface pattern(patterned(116, 32, QImage::Format_RGB32, 77));
  bitBlt(*form->Picture9, 0, 0, 116, 32, pattern, 0, 0);
  form->Picture9->refresh();
  QApplication::processEvents();
  ImageSurface back(QImage(116, 32, QImage::Format_RGB32));
  back.image.fill(Qt::black);
  bitBlt(back, 0, 0, 118, 34, *form->Picture9, 0, 0);
  EXPECT_EQ(differingPixels(back.image, {0, 0}, pattern.image, {0, 0}, {116, 32}), 0);
  EXPECT_GE(form->Picture9->x(), 792);
}

// The client area is filled red first, so any pixel the clipped copy missed would show as a
// difference.
TEST_F(WindowPlatform, TheTableCopyIsCutAtTheClientArea) {
  // 804 x 544 from an 800 x 546 image onto a 792 x 541 client area.
  ImageSurface table(patterned(800, 546, QImage::Format_RGB32, 5));
  form->keptImage().fill(Qt::red);
  bitBlt(*form, 0, 0, 804, 544, table, 0, 0);
  EXPECT_EQ(form->keptImage().size(), QSize(792, 541));
  EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, table.image, {0, 0}, kClientSize), 0);
}

// Outlines are inclusive of both corners. The cases cover Picture9's whole 116 x 32 edge, an inset
// box, a one-pixel-wide vertical line and a single pixel.
TEST_F(WindowPlatform, OutlinesIncludeBothCorners) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (const Case c : {Case{0, 0, 115, 31}, Case{2, 2, 113, 29}, Case{10, 5, 10, 20}, Case{7, 9, 7, 9}}) {
    PictureBox* p = form->Picture9;
    p->keptImage().fill(Qt::white);
    p->drawOutline(c.x1, c.y1, c.x2, c.y2, Qt::black);
    int wrong = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 116; ++x) {
        const bool inBox = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
        // A pixel is on the ring if it lies in the box and on one of its four edges; every other
        // pixel must stay white.
        const bool onRing = inBox && (x == c.x1 || x == c.x2 || y == c.y1 || y == c.y2);
        const QRgb want = onRing ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        if (p->keptImage().pixel(x, y) != want) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

// The grab must show the form's kept image, START's kept image inside a one-pixel black border and
// the clock with none. START's border runs from (32, 496) to (149, 529), and its image starts at
// (33, 497).
TEST_F(WindowPlatform, TheScreenShowsTheKeptImagesAndTheBorders) {
  form->keptImage().fill(qRgb(1, 2, 3));
  form->keptImage().setPixel(600, 100, qRgb(200, 100, 50));
  form->refresh();
  // Converted to RGB32 so that pixel values compare equal to qRgb colours whatever format the grab
  // returns.
  const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(792, 541));
  EXPECT_EQ(shown.pixel(600, 100), qRgb(200, 100, 50));
  EXPECT_EQ(shown.pixel(10, 10), qRgb(1, 2, 3));
  // START: a one-pixel black line around its kept image.
  EXPECT_EQ(shown.pixel(32, 496), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(32 + 117, 496 + 33), qRgb(0, 0, 0));
  EXPECT_EQ(differingPixels(shown, {33, 497}, form->Picture5->keptImage(), {0, 0}, {116, 32}), 0);
  // The clock has no border.
  EXPECT_EQ(differingPixels(shown, {664, 496}, form->Picture12->keptImage(), {0, 0}, {103, 32}), 0);
}

// ---- Pointer routing ----

namespace {

// Replaces the handlers of the window and its controls by a log of what arrives where.
struct EventLog {
  // Each entry reads "who what bN x,y", with the position cut to whole pixels.
  std::vector<std::string> entries;
  void add(const std::string& who, const char* what, const MouseArgs& a) {
    entries.push_back(who + " " + what + " b" + std::to_string(a.button) + " " +
                      std::to_string(static_cast<int>(a.x)) + "," + std::to_string(static_cast<int>(a.y)));
  }
  // Each handler of the control is replaced by one that only appends to the log, so no game logic
  // runs during these tests.
  void tap(PictureBox* p, const std::string& who) {
    p->onMouseDown = [this, who](const MouseArgs& a) { add(who, "down", a); };
    p->onMouseUp = [this, who](const MouseArgs& a) { add(who, "up", a); };
    p->onMouseMove = [this, who](const MouseArgs& a) { add(who, "move", a); };
    p->onClick = [this, who] { entries.push_back(who + " click"); };
  }
  // The window gets only down and move handlers, so it never logs a release or a click.
  void tap(Form1& f) {
    f.onMouseDown = [this](const MouseArgs& a) { add("window", "down", a); };
    f.onMouseMove = [this](const MouseArgs& a) { add("window", "move", a); };
    tap(f.Picture5, "start");
    tap(f.Picture6, "help");
    tap(f.Picture7, "record");
    tap(f.Picture8, "end");
    tap(f.Picture12, "clock");
    tap(f.Picture13, "recordpanel");
    tap(f.Picture14, "helppanel");
  }
  // Entries of one kind ("window down", "help click", ...).
  int count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& e : entries) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

}  // namespace

// A right click and then a left click at each point. Only the control there may hear them, and it
// reports positions counted from the inside of its border, e.g. HELP's border pixel (285, 529)
// becomes 116,32 and RECORD's (305, 497) becomes 0,0.
TEST_F(WindowPlatform, PressesOnVisibleControlsNeverReachTheWindow) {
  struct Case {
    const char* who;
    QPoint at;        // in the client area
    QPoint inner;     // the position the control reports
    // Panel visibility is set per case, so the panels are tested both above the buttons and above
    // the table.
    bool showRecordPanel, showHelpPanel;
  };
  const Case cases[] = {
      {"start", {40, 500}, {7, 3}, false, false},
      {"help", {168 + 117, 496 + 33}, {116, 32}, false, false},  // bottom-right border pixel
      {"record", {304 + 1, 496 + 1}, {0, 0}, false, false},
      {"end", {500, 520}, {59, 23}, false, false},
      {"clock", {664, 496}, {0, 0}, false, false},
      {"clock", {766, 527}, {102, 31}, false, false},
      {"recordpanel", {272 + 1, 152 + 1}, {0, 0}, true, false},  // the artwork's top-left pixel
      {"recordpanel", {272 + 20 + 1 + 5, 152 + 24 + 1 + 3}, {25, 27}, true, false},  // over Label1(0)
      {"recordpanel", {272 + 94 + 1, 152 + 142 + 1}, {94, 142}, true, false},
      {"helppanel", {32 + 338, 16 + 427}, {338, 427}, false, true},
      {"helppanel", {40, 20}, {8, 4}, false, true},
  };
  for (const Case& c : cases) {
    EventLog log;
    log.tap(*form);
    form->Picture13->setVisible(c.showRecordPanel);
    form->Picture14->setVisible(c.showHelpPanel);
    // Button numbers in the log are 1 for left and 2 for right; only the left press and release
    // yield a click.
    systemClick(c.at, Qt::RightButton);
    systemClick(c.at, Qt::LeftButton);
    const std::string inner = std::to_string(c.inner.x()) + "," + std::to_string(c.inner.y());
    EXPECT_EQ(log.count("window"), 0) << c.who << " at " << c.at.x() << "," << c.at.y();
    const std::vector<std::string> want = {
        std::string(c.who) + " move b0 " + inner,    std::string(c.who) + " down b2 " + inner,
        std::string(c.who) + " up b2 " + inner,      std::string(c.who) + " move b0 " + inner,
        std::string(c.who) + " down b1 " + inner,    std::string(c.who) + " up b1 " + inner,
        std::string(c.who) + " click",
    };
    // The second move is to the same place, which the window system may or may not report.
    std::vector<std::string> got = log.entries;
    // If the system left out the repeated move, it is put back at index 3, so the order of the
    // other entries is still checked.
    if (got.size() == want.size() - 1) got.insert(got.begin() + 3, want[3]);
    EXPECT_EQ(got, want) << c.who << " at " << c.at.x() << "," << c.at.y();
  }
}

// Moves over START, the clock and the record panel stay with those controls; (300, 200) and (400,
// 300) are both inside the panel, hence its count of 2.
TEST_F(WindowPlatform, MovesOverControlsNeverReachTheWindow) {
  EventLog log;
  log.tap(*form);
  form->Picture13->show();
  for (const QPoint p : {QPoint(40, 500), QPoint(700, 510), QPoint(300, 200), QPoint(400, 300)}) {
    systemMove(p);
  }
  EXPECT_EQ(log.count("window"), 0);
  EXPECT_EQ(log.count("start move"), 1);
  EXPECT_EQ(log.count("clock move"), 1);
  EXPECT_EQ(log.count("recordpanel move"), 2);
  // A move over bare table reaches the window with its client position.
  systemMove({600, 100});
  EXPECT_EQ(log.entries.back(), "window move b0 600,100");
}

// With the buttons and both panels hidden, each click falls through to the window as one move and
// one press, so six places give 12 entries, and entry 1 is the first press.
TEST_F(WindowPlatform, HiddenControlsGetNothingAndTheWindowGetsTheirPlace) {
  EventLog log;
  log.tap(*form);
  form->hideButtons();
  ASSERT_FALSE(form->Picture13->isVisible());
  ASSERT_FALSE(form->Picture14->isVisible());
  const QPoint places[] = {{40, 500}, {200, 510}, {350, 520}, {500, 505},  // the four buttons
                           {300, 200},                                      // under the record panel
                           {40, 20}};                                       // under the help panel
  for (const QPoint p : places) systemClick(p);
  EXPECT_EQ(log.count("window down"), 6);
  EXPECT_EQ(log.entries.size(), 12u);  // a move and a press for each, nothing else
  for (const char* who : {"start", "help", "record", "end", "recordpanel", "helppanel"}) {
    EXPECT_EQ(log.count(who), 0) << who;
  }
  EXPECT_EQ(log.entries[1], "window down b1 40,500");
}

// The control that took the press keeps the pointer until the release. HELP's image begins at
// (169, 497), so a release at (300, 300) reports 300 - 169 = 131 and 300 - 497 = -197.
TEST_F(WindowPlatform, AReleaseAwayFromTheControlBringsMouseUpAndNoClick) {
  EventLog log;
  log.tap(*form);
  systemMove(helpButton());
  systemPress(helpButton());
  systemMove({300, 300});  // over the table, the button still held
  systemRelease({300, 300});
  ASSERT_GE(log.entries.size(), 3u);
  EXPECT_EQ(log.count("help down"), 1);
  EXPECT_EQ(log.count("help up"), 1);
  EXPECT_EQ(log.count("help click"), 0);
  EXPECT_EQ(log.count("window"), 0);
  // The release went to HELP, at a position outside it, counted from inside its border.
  EXPECT_EQ(log.entries.back(), "help up b1 131,-197");

  // Back over the button before the release: a click after all.
  EventLog again;
  again.tap(*form);
  systemPress(helpButton());
  systemMove({300, 300});
  systemMove(helpButton());
  systemRelease(helpButton());
  EXPECT_EQ(again.count("help click"), 1);
}

// The replacement handler logs its own "help up" entry and hides HELP; a control that hides itself
// in its mouse-up handler must get no click.
TEST_F(WindowPlatform, AControlHiddenByItsMouseUpGetsNoClick) {
  EventLog log;
  log.tap(*form);
  form->Picture6->onMouseUp = [this, &log](const MouseArgs&) {
    log.entries.push_back("help up");
    form->Picture6->hide();
  };
  systemClick(helpButton());
  EXPECT_EQ(log.count("help up"), 1);
  EXPECT_EQ(log.count("help click"), 0);
}

// The filter counts double-click events at the receiving widget, to prove the system really made
// one; returning false lets the event go on.
TEST_F(WindowPlatform, TheSecondPressOfADoubleClickBringsNoMouseDownAndNoClick) {
  // A real double click through the window system: MouseDown, MouseUp, Click
  // for the first press and release, then only MouseUp for the second.
  struct DoubleClicks : QObject {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseButtonDblClick) ++seen;
      return false;
    }
  };
  struct Case {
    const char* who;
    QPoint at;
    Qt::MouseButton button;
    std::vector<std::string> want;
  };
  // On a control, the second press of a double click yields only a mouse up, and only a left press
  // clicks. The window logs just the first press, because it has no up handler and the second
  // press brings no mouse down.
  const Case cases[] = {
      {"start", startButton(), Qt::LeftButton, {"start down b1 58,16", "start up b1 58,16", "start click", "start up b1 58,16"}},
      {"start", startButton(), Qt::RightButton, {"start down b2 58,16", "start up b2 58,16", "start up b2 58,16"}},
      {"clock", {700, 510}, Qt::LeftButton, {"clock down b1 36,14", "clock up b1 36,14", "clock click", "clock up b1 36,14"}},
      {"window", {300, 300}, Qt::LeftButton, {"window down b1 300,300"}},
      {"window", {300, 300}, Qt::RightButton, {"window down b2 300,300"}},
  };
  EventLog log;
  log.tap(*form);
  for (const Case& c : cases) {
    DoubleClicks doubleClicks;
    // The filter goes on the widget under the point, where the double-click event arrives.
    QWidget* receiver = widgetAt(c.at);
    receiver->installEventFilter(&doubleClicks);
    systemMove(c.at);
    // Cleared after the move, so only the double click's entries are compared.
    log.entries.clear();
    QTest::mouseDClick(nativeWindow(), c.button, Qt::NoModifier, c.at);
    receiver->removeEventFilter(&doubleClicks);
    ASSERT_EQ(doubleClicks.seen, 1) << c.who << ": the window system saw no double click";
    EXPECT_EQ(log.entries, c.want) << c.who << " button " << c.button;
  }
}

// The double click is sent by hand to the widget under the second point. (148, 513) is START's
// last image column (inner 115), and (151, 513) is just past its border at 149, on the window.
TEST_F(WindowPlatform, ADoubleClickOnAnotherControlThanTheFirstPressIsAPress) {
  // The window system pairs presses a few pixels apart across a control's
  // edge; only the control that took the first press treats the second as
  // part of a double click.
  const QPoint onStart(148, 513), besideStart(151, 513);
  struct Case {
    const char* name;
    QPoint first, second;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"start, then the window", onStart, besideStart,
       {"start down b1 115,16", "start up b1 115,16", "start click", "window down b1 151,513"}},
      {"the window, then start", besideStart, onStart,
       {"window down b1 151,513", "start down b1 115,16", "start up b1 115,16", "start click"}},
  };
  EventLog log;
  log.tap(*form);
  for (const Case& c : cases) {
    log.entries.clear();
    systemMove(c.first);
    systemPress(c.first);
    systemRelease(c.first);
    QWidget* second = widgetAt(c.second);
    // Converts the form-relative point into the receiver's own coordinates, as a real event would
    // carry them.
    const QPoint local = second->mapFrom(form.get(), c.second);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(local), QPointF(second->mapToGlobal(local)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(second, &doubleClick);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(second->mapToGlobal(local)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(second, &release);
    std::vector<std::string> got;
    // Moves are dropped, because how many the system reports is not part of what is checked.
    for (const std::string& e : log.entries)
      if (e.find(" move ") == std::string::npos) got.push_back(e);
    EXPECT_EQ(got, c.want) << c.name;
  }
}

// MouseArgs gives middle as 4 and right as 2, and its shift mask uses 1 for Shift, 2 for Ctrl and
// 4 for Alt, so Shift+Alt reads 5. Only presses are logged.
TEST_F(WindowPlatform, ButtonsAndKeysAreReported) {
  std::vector<MouseArgs> got;
  form->onMouseDown = [&got](const MouseArgs& a) { got.push_back(a); };
  systemPress({300, 300}, Qt::MiddleButton, Qt::ShiftModifier | Qt::AltModifier);
  systemRelease({300, 300}, Qt::MiddleButton);
  systemPress({300, 300}, Qt::RightButton, Qt::ControlModifier);
  systemRelease({300, 300}, Qt::RightButton);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].button, 4);
  EXPECT_EQ(got[0].shift, 1 | 4);
  EXPECT_EQ(got[1].button, 2);
  EXPECT_EQ(got[1].shift, 2);
  EXPECT_EQ(got[1].x, 300.0f);
  EXPECT_EQ(got[1].y, 300.0f);
}

// ---- The window ----

TEST_F(WindowPlatform, TheProgramFolderEndsInOneSeparator) {
  const std::string folder = KeptWindow::programFolder();
  EXPECT_EQ(folder, QCoreApplication::applicationDirPath().toStdString() + "/");
  // Checks the last two characters, so a doubled separator would fail.
  EXPECT_NE(folder.substr(folder.size() - 2), "//");
}

// The window is moved near the corner first, so centring must actually move it. One pixel of slack
// allows for halving an odd difference.
TEST_F(WindowPlatform, CentringPutsTheOuterFrameInTheMiddleOfTheScreen) {
  form->move(3, 4);
  QApplication::processEvents();
  form->centreOnScreen();
  QApplication::processEvents();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = form->frameGeometry();
  EXPECT_LE(std::abs(frame.left() - screen.left() - (screen.width() - frame.width()) / 2), 1);
  EXPECT_LE(std::abs(frame.top() - screen.top() - (screen.height() - frame.height()) / 2), 1);
  // Centring must not change the 792 x 541 client size.
  EXPECT_EQ(form->size(), QSize(792, 541));
}

TEST_F(WindowPlatform, NoMinimiseOrMaximiseAndAFixedSize) {
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  // Equal minimum and maximum sizes keep the client area at exactly 792 x 541.
  EXPECT_EQ(form->minimumSize(), QSize(792, 541));
  EXPECT_EQ(form->maximumSize(), QSize(792, 541));
}

// Each imposed size, larger, smaller or just taller, must be undone on both the widget and its
// native window.
TEST_F(WindowPlatform, ASizeImposedByTheWindowSystemIsUndone) {
  // As a window manager that ignores the size hints would: the native window
  // is resized behind the widget's back.
  for (const QSize imposed : {QSize(900, 700), QSize(400, 300), QSize(792, 600)}) {
    form->windowHandle()->resize(imposed);
    QApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(792, 541)) << imposed.width() << " x " << imposed.height();
    EXPECT_EQ(form->windowHandle()->size(), QSize(792, 541)) << imposed.width() << " x " << imposed.height();
  }
}

// endProgram is called twice and must still end cleanly. Afterwards the window is hidden and a
// close() request no longer reaches onCloseRequest.
TEST_F(WindowPlatform, AfterTheEndNoHandlerRuns) {
  EventLog log;
  log.tap(*form);
  int closes = 0;
  form->onCloseRequest = [&closes](bool&) { ++closes; };
  form->endProgram();
  form->endProgram();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(form->ended());
  EXPECT_FALSE(form->isVisible());
  form->close();
  EXPECT_EQ(closes, 0);
}

// Setting cancel refuses the close: close() returns false, the window stays and the program is not
// ended. A handler that leaves cancel alone lets the close through and ends it.
TEST_F(WindowPlatform, ARefusedCloseKeepsTheWindow) {
  form->onCloseRequest = [](bool& cancel) { cancel = true; };
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(ended);
  form->onCloseRequest = [](bool&) {};
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(ended);
}

TEST_F(WindowPlatform, MessageBoxesCarryTheProgramsTitleUnlessGivenOne) {
  bool openWhileAsking = false;
  // The responder stands in for the real box: it records each request, notes whether a modal box
  // counts as open while it runs, and answers kYes whatever the style.
  setMessageBoxResponder([&](const MessageBoxRequest& r) {
    boxes.push_back(r);
    openWhileAsking = modalBoxOpen();
    return msgbox::kYes;
  });
  // messageBox returns the responder's answer unchanged, and with no title given the request
  // carries "Rimbelo".
  EXPECT_EQ(messageBox(form.get(), QStringLiteral("a"), msgbox::kOkOnly), msgbox::kYes);
  messageBox(form.get(), QStringLiteral("b"), msgbox::kYesNo | msgbox::kQuestion, QStringLiteral("確認"));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Rimbelo"));
  EXPECT_EQ(boxes[1].title, QStringLiteral("確認"));
  // The request keeps the style it was given, which the test expects to read 36.
  EXPECT_EQ(boxes[1].style, 36);
  EXPECT_TRUE(openWhileAsking);
  // Once the call returns, no modal box counts as open.
  EXPECT_FALSE(modalBoxOpen());
}

TEST_F(WindowPlatform, TheRecordLinesAreCentredLabelsInsideThePanel) {
  for (int i = 0; i < 4; ++i) {
    Label* label = form->Label1[i];
    EXPECT_EQ(label->parentWidget(), form->Picture13);
    // Labels sit inside Picture13's one-pixel border, 20 across and 24 down, 32 pixels apart; e.g.
    // i = 2 gives y = 1 + 24 + 64 = 89.
    EXPECT_EQ(label->geometry(), QRect(1 + 20, 1 + 24 + 32 * i, 201, 17)) << i;
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 128, 255));
    EXPECT_EQ(label->font().pixelSize(), 13);  // 9.75 points on the 96-dpi scale
    // The face asked for in both its spellings, then the game's one fallback list.
    const QStringList families = label->font().families();
    EXPECT_EQ(families.mid(0, 2), QStringList({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic")}));
    EXPECT_EQ(families.mid(2), fallbackFamilies());
    // Each label starts out showing the form's record line of the same index.
    EXPECT_EQ(label->caption(), form->recordLine(i));
  }
  // setCaption changes what caption() returns.
  form->Label1[2]->setCaption("只今3連勝中");
  EXPECT_EQ(form->Label1[2]->caption(), "只今3連勝中");
}

// Two 5 ms timers, one that pauses while a modal box is open and one that keeps running. Waiting
// first for both to tick proves they work before the box opens.
TEST(WindowPlatformTimer, ATimerThatWaitsForBoxesLetsTheirTicksPass) {
  // Short periods; every wait is bounded and waits for something to happen.
  Timer waits(5, /*runsDuringModalBoxes=*/false);
  Timer runs(5, /*runsDuringModalBoxes=*/true);
  int waitsTicks = 0, runsTicks = 0;
  waits.onTimer = [&] { ++waitsTicks; };
  runs.onTimer = [&] { ++runsTicks; };
  waits.setEnabled(true);
  runs.setEnabled(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return waitsTicks > 0 && runsTicks > 0; }, 5000));

  int waitsDuringBox = -1;
  setMessageBoxResponder([&](const MessageBoxRequest&) {
    const int before = waitsTicks;
    const int runsBefore = runsTicks;
    // Inside the box, three ticks of the running timer show that time passed; the waiting timer
    // must add none.
    const bool ticked = QTest::qWaitFor([&] { return runsTicks >= runsBefore + 3; }, 5000);
    // -2 marks a wait that timed out, told apart from -1, which means the responder never ran.
    waitsDuringBox = ticked ? waitsTicks - before : -2;
    return msgbox::kOk;
  });
  messageBox(nullptr, QStringLiteral("wait"), msgbox::kOkOnly);
  // The responder is removed so later boxes do not call a lambda holding this test's locals.
  setMessageBoxResponder(nullptr);
  EXPECT_EQ(waitsDuringBox, 0);
  // A box pauses the waiting timer but does not disable it.
  EXPECT_TRUE(waits.enabled());

  // fire() is one tick now, enabled or not; disabling stops the ticks.
  waits.setEnabled(false);
  const int now = waitsTicks;
  waits.fire();
  EXPECT_EQ(waitsTicks, now + 1);
  EXPECT_FALSE(waits.enabled());
  // The running timer is stopped so that no further tick touches runsTicks.
  runs.setEnabled(false);
}

// ---- Message boxes as the player sees them ----

TEST_F(WindowPlatform, BoxesWorkInEnglishWithoutTheTranslation) {
  // Before any translation is loaded: ctest runs each test in a process of its
  // own, and in this file this test comes before the one that loads it.
  EXPECT_FALSE(loadStandardButtonTexts(QStringLiteral("/nonexistent-folder")));
  const auto box = buildMessageBox(form.get(), QStringLiteral("q"), msgbox::kYesNo | msgbox::kQuestion,
                                   QStringLiteral("確認"));
  ASSERT_NE(box->button(QMessageBox::Yes), nullptr);
  ASSERT_NE(box->button(QMessageBox::No), nullptr);
  EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Yes"));
  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
}

TEST_F(WindowPlatform, BoxesReadInJapaneseAndAreWideEnoughForTheirTitle) {
  // Needs the Japanese Qt translation from the system.
  ASSERT_TRUE(loadStandardButtonTexts()) << "qtbase_ja.qm (qt6-translations-l10n) is not installed";
  struct Case {
    const char* name;
    QString text, title;
    int style;
    QMessageBox::Icon icon;
    std::vector<std::pair<QMessageBox::StandardButton, QString>> buttons;  // and how each label begins
  };
  const Case cases[] = {
      {"abandon question", QStringLiteral("途中放棄は負けになりますがよろしいですか？"), QStringLiteral("確認"),
       msgbox::kYesNo | msgbox::kQuestion, QMessageBox::Question,
       {{QMessageBox::Yes, QStringLiteral("はい")}, {QMessageBox::No, QStringLiteral("いいえ")}}},
      {"no moves", QStringLiteral("もう取れません"), QString(), msgbox::kOkOnly, QMessageBox::NoIcon,
       {{QMessageBox::Ok, QStringLiteral("OK")}}},
      {"time up", QStringLiteral("時間切れだよ！"), QString(), msgbox::kOkOnly, QMessageBox::NoIcon,
       {{QMessageBox::Ok, QStringLiteral("OK")}}},
  };
  // A bold application font is used to measure the title.
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  for (const Case& c : cases) {
    const auto box = buildMessageBox(form.get(), c.text, c.style, c.title);
    // A box given no title is expected to carry the program title.
    const QString title = c.title.isEmpty() ? QStringLiteral("Rimbelo") : c.title;
    EXPECT_EQ(box->windowTitle(), title) << c.name;
    EXPECT_EQ(box->icon(), c.icon) << c.name;
    EXPECT_EQ(box->buttons().size(), static_cast<qsizetype>(c.buttons.size())) << c.name;
    for (const auto& [which, label] : c.buttons) {
      QAbstractButton* button = box->button(which);
      ASSERT_NE(button, nullptr) << c.name;
      EXPECT_TRUE(button->text().startsWith(label)) << c.name << ": " << button->text().toStdString();
      // Standard buttons must carry no icons, only their text.
      EXPECT_TRUE(button->icon().isNull()) << c.name << ": the button carries an icon";
    }
    // The box is shown and events are processed so it lays itself out and reaches its real width
    // before it is measured.
    box->show();
    QApplication::processEvents();
    // Room for the title in a bold face, the frame's icon and three buttons.
    const int titleRoom = QFontMetrics(titleFont).horizontalAdvance(title) + 4 * 24;
    EXPECT_GE(box->width(), titleRoom) << c.name;
    // The box must also be at least messageBoxMinimumWidth for its title and never narrower than
    // 200 pixels.
    EXPECT_GE(box->width(), messageBoxMinimumWidth(title)) << c.name;
    EXPECT_GE(box->width(), 200) << c.name;
    box->hide();
  }
}
