// A timer control: fires its handler every interval while enabled.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class Timer : public QObject {
  Q_OBJECT
public:
  explicit Timer(int intervalMs, bool runsDuringModalBoxes);
  void setEnabled(bool enabled);
  bool enabled() const { return timer_.isActive(); }
  int interval() const { return timer_.interval(); }
  // Runs one tick now, as the window system would (tests drive timers this way).
  void fire();

  std::function<void()> onTimer;

  // ---- Test seam, shared by every timer ----
  // The window system's own ticks (not fire()) are first shown to the
  // observer, if any; while held they then run nothing, so that only the
  // ticks a test fires itself reach the handlers, however long it takes.
  // A test interval, when not 0, replaces every timer's own from its next
  // start. Tests set these before making their timers and reset them after.
  struct TestSwitch {
    bool holdRealTicks = false;
    std::function<void(const Timer&)> realTickObserver;
    int intervalMs = 0;
  };
  static TestSwitch testSwitch;

private:
  QTimer timer_;
  int intervalMs_;
  bool runsDuringModalBoxes_;
};
