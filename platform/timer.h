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
  // Runs one tick now, as the window system would (tests drive timers this way).
  void fire();

  std::function<void()> onTimer;

private:
  QTimer timer_;
  bool runsDuringModalBoxes_;
};
