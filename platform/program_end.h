// Ending the program from outside the window: a signal that asks it to quit, or the display going away.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

// While it lives:
// - SIGTERM, SIGINT and SIGHUP end the application's event loop, and every
//   loop of a message box open within it (a box ended so gives its "no"
//   answer), so that the code after exec() runs. The handler itself only
//   writes the signal's number to a pipe; the loop reads it. A signal that
//   the program was started to ignore (nohup) stays ignored.
// - When something ends the process through exit() while the loop runs (Qt's
//   X11 plugin does so when the connection to the X server breaks), lastWords
//   runs first, from exit's own handlers.
// The owner calls finish() once exec() has returned: lastWords runs there (at
// most once in all), and a signal that ended the loop then ends the process
// as that signal would have.
class ProgramEnd : public QObject {
public:
  explicit ProgramEnd(std::function<void()> lastWords);
  ~ProgramEnd() override;
  ProgramEnd(const ProgramEnd&) = delete;
  ProgramEnd& operator=(const ProgramEnd&) = delete;

  // The signal that ended the event loop, or 0.
  int endingSignal() const { return endingSignal_; }

  // Runs lastWords (unless it has run) and returns status; after a signal it
  // does not return, the process ends by that signal with its default effect.
  int finish(int status);

  // Runs lastWords unless it has run already.
  void runLastWords();

private:
  void readPipe();
  static void atExit();

  std::function<void()> lastWords_;
  bool ran_ = false;
  int endingSignal_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
};
