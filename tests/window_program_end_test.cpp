// Ending from outside: a quit signal ends the event loop (a message box's loop too), last words run once, an ignored signal stays ignored.
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

#include "platform/message_box.h"
#include "platform/program_end.h"

namespace {

// Raises the signal from within the running loop; a generous watchdog ends
// the loop with 99 should nothing else end it.
int runLoopRaising(int sig, int raiseAfterMs = 0) {
  QTimer::singleShot(raiseAfterMs, [sig] { std::raise(sig); });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  watchdog.start(20000);
  return QApplication::exec();
}

sighandler_t dispositionOf(int sig) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler;
}

extern "C" void someOtherHandler(int) {}

}  // namespace

TEST(ProgramEnd, EachQuitSignalEndsTheLoopAndLastWordsRunOnce) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    std::signal(sig, someOtherHandler);
    int lastWords = 0;
    {
      ProgramEnd end([&lastWords] { ++lastWords; });
      EXPECT_EQ(runLoopRaising(sig), 0) << "signal " << sig << " did not end the loop";
      EXPECT_EQ(end.endingSignal(), sig);
      EXPECT_EQ(lastWords, 0) << "the loop's end is the owner's to follow up";
      end.runLastWords();
      end.runLastWords();
      EXPECT_EQ(lastWords, 1);
    }
    EXPECT_EQ(dispositionOf(sig), &someOtherHandler) << "the handler before was not put back";
    std::signal(sig, SIG_DFL);
  }
}

TEST(ProgramEnd, QuitSignalEndsAnOpenMessageBoxWithNo) {
  ProgramEnd end([] {});
  int answer = -1;
  QTimer::singleShot(0, [&answer] {
    answer = messageBox(nullptr, QStringLiteral("途中放棄は負けになりますがよろしいですか？"),
                        msgbox::kYesNo | msgbox::kQuestion, QStringLiteral("確認"));
  });
  EXPECT_EQ(runLoopRaising(SIGTERM, 200), 0);
  EXPECT_EQ(answer, msgbox::kNo);
  EXPECT_FALSE(modalBoxOpen());
  EXPECT_EQ(end.endingSignal(), SIGTERM);
}

TEST(ProgramEnd, SignalIgnoredAtStartStaysIgnored) {
  std::signal(SIGHUP, SIG_IGN);
  {
    ProgramEnd end([] {});
    EXPECT_EQ(dispositionOf(SIGHUP), SIG_IGN);
    QTimer::singleShot(300, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(runLoopRaising(SIGHUP), 7) << "an ignored SIGHUP ended the loop";
    EXPECT_EQ(end.endingSignal(), 0);
  }
  EXPECT_EQ(dispositionOf(SIGHUP), SIG_IGN);
  std::signal(SIGHUP, SIG_DFL);
}
