// Times the game's answer to real clicks under X: from the XTest press (the release, for START) to the last XDamage inside the table.
//
//   rimbelo_click_bench PROGRAM FOLDER RUNS [GAMES]
//
// Each run starts PROGRAM afresh with FOLDER as its current directory on
// $DISPLAY (an otherwise empty X server), waits for its window and then one
// second, as a player would, and then plays GAMES games (3 by default), each
// to its end, by the end-to-end robot: the first game from the first START
// (runs alternate between playing it for a dead end and for a win), every
// later one from a later START and played for a win, so that most runs bring
// wins; every first pick, take and now and then a cancel (right click)
// timed; the "もう取れません" box answered with Return and the record panel
// closed with its OK after each game; then the program is stopped.
//
// A click's answer is the last change that the X server reports (XDamage, raw
// rectangles) inside the 54 table cells, x 50..742, y 30..459 (the clock,
// the buttons and the rest of the window left out), once nothing has changed
// there for a quiet spell. For a take that ends the game in a dead end it is
// the last change before the message box is mapped; "box after" tells when
// that happened, and a table change after the box counts as "late".
// Prints every sample, then per kind of click the median and the 90th
// percentile in ms and the median as a fraction of a 60 Hz frame (16.7 ms).
#include <QImage>

// Qt's headers (through the platform's, here) come before X11's, which define Bool and Status.
#include "window/art/baked/baked_art.h"

#include "robot_rules.h"
#include "table_reader.h"
#include "tests/e2e/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kQuietMs = 150;         // no change on the table for this long: the answer is complete
constexpr int kAnswerLimitMs = 3000;  // a click that changes nothing stops waiting here
constexpr int kPlanBudget = 20000;

// Places on the window.
constexpr int kStartX = 91, kStartY = 513;
constexpr int kRecordOkX = 395, kRecordOkY = 307;

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Answer {
  double lastChangeMs = -1;  // -1: nothing changed on the table
  double boxMs = -1;         // -1: no box was mapped
  int changes = 0;
  int lateChanges = 0;       // table changes after the box was mapped
  Window box = 0;
};

class Session {
public:
  explicit Session(Display* dpy) : dpy_(dpy), root_(DefaultRootWindow(dpy)) {
    int error = 0;
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &error)) throw std::runtime_error("no XDamage");
    int major = 0, minor = 0;
    if (!XTestQueryExtension(dpy_, &error, &error, &major, &minor)) throw std::runtime_error("no XTest");
    XSelectInput(dpy_, root_, SubstructureNotifyMask);
  }

  bool findWindow(pid_t pid, int limitMs) {
    const auto start = Clock::now();
    while (msBetween(start, Clock::now()) < limitMs) {
      drain();
      if (Window w = windowOf(pid)) {
        window_ = w;
        damage_ = XDamageCreate(dpy_, window_, XDamageReportRawRectangles);
        XSync(dpy_, False);
        return true;
      }
      pause(10);
    }
    return false;
  }

  void forget() {
    if (damage_) XDamageDestroy(dpy_, damage_);
    damage_ = 0;
    window_ = 0;
    XSync(dpy_, True);
  }

  // Moves the pointer to a point of the window's client area and lets the program see it.
  void moveTo(int x, int y) {
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(dpy_, window_, root_, x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), rx, ry, 0);
    XSync(dpy_, False);
    pause(40);
    settle();
  }

  // A click; timed from the press, or from the release. Waits until the table
  // has changed at least the given number of times (and a box has been mapped,
  // when one is expected) and then stayed quiet for a spell.
  Answer click(unsigned button, bool fromRelease, int changes = 1, bool box = false) {
    settle();
    XTestFakeButtonEvent(dpy_, button, True, 0);
    if (fromRelease) XTestFakeButtonEvent(dpy_, button, False, 0);
    XFlush(dpy_);
    const Clock::time_point t0 = Clock::now();
    if (!fromRelease) {
      XTestFakeButtonEvent(dpy_, button, False, 0);
      XFlush(dpy_);
    }
    return watch(t0, changes, box);
  }

  void pressKey(KeySym key) {
    const KeyCode code = XKeysymToKeycode(dpy_, key);
    XTestFakeKeyEvent(dpy_, code, True, 0);
    XTestFakeKeyEvent(dpy_, code, False, 0);
    XSync(dpy_, False);
  }

  // Answers a message box with Return; true once it has gone.
  bool answerBox(Window box) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      XSetInputFocus(dpy_, box, RevertToParent, CurrentTime);
      XSync(dpy_, False);
      pause(30);
      pressKey(XK_Return);
      for (int i = 0; i < 50; ++i) {
        drain();
        if (!viewable(box)) return true;
        pause(10);
      }
    }
    return false;
  }

  // The window's client area as an image.
  QImage grab() {
    XImage* image = XGetImage(dpy_, window_, 0, 0, 792, 541, AllPlanes, ZPixmap);
    if (!image) return {};
    QImage copy = QImage(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                         image->bytes_per_line, QImage::Format_RGB32)
                      .copy();
    XDestroyImage(image);
    return copy;
  }

  // Waits until the table has been quiet for a spell.
  void settle() {
    Clock::time_point last = Clock::now();
    while (msBetween(last, Clock::now()) < kQuietMs) {
      if (waitEvents(kQuietMs) && drain().tableChanged) last = Clock::now();
    }
  }

private:
  struct Drained {
    bool tableChanged = false;
    Window mapped = 0;
  };

  Answer watch(Clock::time_point t0, int changes, bool box) {
    Answer answer;
    Clock::time_point quietFrom = t0;
    for (;;) {
      const double sinceQuiet = msBetween(quietFrom, Clock::now());
      const bool complete = answer.changes >= changes && (!box || answer.boxMs >= 0);
      if (sinceQuiet >= kQuietMs && complete) break;
      if (msBetween(t0, Clock::now()) > kAnswerLimitMs) break;
      if (!waitEvents(kQuietMs)) continue;
      while (XPending(dpy_)) {
        XEvent event;
        XNextEvent(dpy_, &event);
        const Clock::time_point now = Clock::now();
        if (event.type == damageEvent_ + XDamageNotify) {
          const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
          if (d.drawable != window_ || !x11::touchesTable(d.area)) continue;
          if (answer.boxMs >= 0) {
            ++answer.lateChanges;
          } else {
            ++answer.changes;
            answer.lastChangeMs = msBetween(t0, now);
          }
          quietFrom = now;
        } else if (event.type == MapNotify && event.xmap.window != window_ && answer.boxMs < 0 &&
                   !event.xmap.override_redirect) {
          answer.boxMs = msBetween(t0, now);
          answer.box = event.xmap.window;
          quietFrom = now;
        }
      }
    }
    return answer;
  }

  bool waitEvents(int ms) {
    if (XPending(dpy_)) return true;
    pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
    return poll(&fd, 1, ms) > 0 || XPending(dpy_);
  }

  Drained drain() {
    Drained d;
    while (XPending(dpy_)) {
      XEvent event;
      XNextEvent(dpy_, &event);
      if (event.type == damageEvent_ + XDamageNotify) {
        const auto& e = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (e.drawable == window_ && x11::touchesTable(e.area)) d.tableChanged = true;
      } else if (event.type == MapNotify) {
        d.mapped = event.xmap.window;
      }
    }
    return d;
  }

  bool viewable(Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable;
  }

  pid_t pidOf(Window w) {
    const Atom atom = XInternAtom(dpy_, "_NET_WM_PID", True);
    if (atom == None) return 0;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(dpy_, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data && items == 1) {
      pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return pid;
  }

  Window windowOf(pid_t pid) {
    Window rootBack = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(dpy_, root_, &rootBack, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      if (viewable(children[i]) && pidOf(children[i]) == pid && x11::titleOf(dpy_, children[i]) == "rimbelo") found = children[i];
    }
    if (children) XFree(children);
    return found;
  }

  Display* dpy_;
  Window root_;
  Window window_ = 0;
  Damage damage_ = 0;
  int damageEvent_ = 0;
};

std::map<std::string, std::vector<double>> g_samples;
std::vector<std::string> g_order;

void record(const std::string& kind, const Answer& a) {
  if (a.lastChangeMs < 0) {
    std::printf("sample %-18s nothing changed on the table\n", kind.c_str());
    return;
  }
  if (!g_samples.count(kind)) g_order.push_back(kind);
  g_samples[kind].push_back(a.lastChangeMs);
  std::printf("sample %-18s %7.2f ms (%d changes", kind.c_str(), a.lastChangeMs, a.changes);
  if (a.boxMs >= 0) std::printf(", box after %.2f ms, %d late", a.boxMs, a.lateChanges);
  std::printf(")\n");
  std::fflush(stdout);
}

pid_t startProgram(const char* program, const char* folder) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder) != 0) _exit(127);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void stopProgram(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    pause(10);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::optional<robot::Table> readTable(Session& s, const TableReader& reader) {
  const std::vector<CellReading> cells = reader.read(s.grab());
  robot::Table table{};
  for (int a = 0; a < 54; ++a) {
    if (cells[a].kind != CellReading::Card || cells[a].tinted || cells[a].code == 54) return std::nullopt;
    table[a] = cells[a].code;
  }
  if (robot::layoutProblem(table)) return std::nullopt;
  return table;
}

// Plays the dealt table to the end of the game; true when it ended (and the
// idle table is back).
bool play(Session& s, const TableReader& reader, robot::Aim aim, int& cancels) {
  constexpr int maxTakes = 60;  // more than a game can hold
  std::optional<robot::Table> table = readTable(s, reader);
  if (!table) {
    std::fprintf(stderr, "click_bench: cannot read the dealt table\n");
    return false;
  }
  for (int step = 0; step < maxTakes; ++step) {
    const std::optional<robot::Take> take = robot::chooseTake(*table, aim, kPlanBudget);
    if (!take) {
      std::fprintf(stderr, "click_bench: no take on a table in play\n");
      return false;
    }
    const robot::Table after = robot::afterTake(*table, *take);
    const bool won = robot::cardsOn(after) == 0;
    const bool stuck = !won && robot::possibleTakes(after).empty();
    const auto [x1, y1] = robot::cellCentre(take->first);
    s.moveTo(x1, y1);
    record("pick", s.click(Button1, false));
    if (++cancels % 5 == 0) {
      record("cancel", s.click(Button3, false));
      record("pick", s.click(Button1, false));
    }
    const auto [x2, y2] = robot::cellCentre(take->second);
    s.moveTo(x2, y2);
    // A take redraws the table twice; a win then opens the record panel over it.
    const Answer answer = s.click(Button1, false, won ? 3 : 2, stuck);
    if (!won && !stuck) {
      record("take", answer);
      table = after;
      continue;
    }
    record(won ? "game-ending take (win)" : "game-ending take", answer);
    if (answer.box && !s.answerBox(answer.box)) {
      std::fprintf(stderr, "click_bench: the message box does not close\n");
      return false;
    }
    s.settle();
    s.moveTo(kRecordOkX, kRecordOkY);
    s.click(Button1, false);  // the record panel's OK: back to the idle table
    return true;
  }
  return false;
}

void summary() {
  std::printf("== click to last change on the table (XTest to XDamage)\n");
  std::printf("%-24s %4s %10s %10s %12s\n", "click", "n", "median ms", "p90 ms", "of a frame");
  for (const std::string& kind : g_order) {
    std::vector<double> v = g_samples[kind];
    std::sort(v.begin(), v.end());
    const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    const double p90 = v[std::min(v.size() - 1, static_cast<std::size_t>(0.9 * static_cast<double>(v.size())))];
    std::printf("%-24s %4zu %10.2f %10.2f %12.2f\n", kind.c_str(), v.size(), median, p90, median / kFrameMs);
  }
}

// A window that went away between two requests (a box closing) is no error here.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if ((argc != 4 && argc != 5) || std::atoi(argv[3]) < 1 || (argc == 5 && std::atoi(argv[4]) < 1)) {
    std::fprintf(stderr, "usage: rimbelo_click_bench PROGRAM FOLDER RUNS [GAMES]\n");
    return 2;
  }
  char* program = realpath(argv[1], nullptr);  // the program is started from FOLDER
  if (!program) {
    std::fprintf(stderr, "click_bench: no program at %s\n", argv[1]);
    return 2;
  }
  const char* folder = argv[2];
  const int runs = std::atoi(argv[3]);
  const int games = argc == 5 ? std::atoi(argv[4]) : 3;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "click_bench: no X display\n");
    return 1;
  }
  XSetErrorHandler(ignoreErrors);
  const TableReader reader(art::baked::cardSheet(), art::baked::tintedSheet());
  if (!reader.problem().isEmpty()) {
    std::fprintf(stderr, "click_bench: %s\n", qPrintable(reader.problem()));
    return 1;
  }
  try {
    Session s(dpy);
    for (int run = 1; run <= runs; ++run) {
      const pid_t pid = startProgram(program, folder);
      if (!s.findWindow(pid, 20000)) {
        std::fprintf(stderr, "click_bench: run %d: no window\n", run);
        stopProgram(pid);
        return 1;
      }
      pause(1000);  // a player sees the window before clicking
      int cancels = run;
      s.moveTo(kStartX, kStartY);
      record("first START", s.click(Button1, true));
      bool ok = play(s, reader, run % 2 ? robot::Aim::Lose : robot::Aim::Win, cancels);
      for (int game = 2; ok && game <= games; ++game) {
        s.moveTo(kStartX, kStartY);
        record("later START", s.click(Button1, true));
        ok = play(s, reader, robot::Aim::Win, cancels);
      }
      if (!ok) std::fprintf(stderr, "click_bench: run %d: a game did not reach its end\n", run);
      s.forget();
      stopProgram(pid);
      if (!ok) return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "click_bench: %s\n", e.what());
    return 1;
  }
  summary();
  XCloseDisplay(dpy);
  return 0;
}
