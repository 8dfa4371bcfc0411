// A timer control: fires its handler every interval while enabled.
#include "platform/timer.h"

#include "platform/message_box.h"

Timer::TestSwitch Timer::testSwitch;

Timer::Timer(int intervalMs, bool runsDuringModalBoxes)
    : intervalMs_(intervalMs), runsDuringModalBoxes_(runsDuringModalBoxes) {
  timer_.setInterval(intervalMs);
  timer_.setTimerType(Qt::CoarseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (testSwitch.realTickObserver) testSwitch.realTickObserver(*this);
    if (testSwitch.holdRealTicks) return;
    fire();
  });
}

void Timer::setEnabled(bool enabled) {
  // Enabling a running timer keeps its period going rather than restarting it.
  if (enabled && !timer_.isActive()) {
    timer_.setInterval(testSwitch.intervalMs > 0 ? testSwitch.intervalMs : intervalMs_);
    timer_.start();
  }
  if (!enabled) timer_.stop();
}

void Timer::fire() {
  // A timer that must not act while a message box waits for the player
  // simply lets those ticks pass.
  if (!runsDuringModalBoxes_ && modalBoxOpen()) return;
  if (onTimer) onTimer();
}
