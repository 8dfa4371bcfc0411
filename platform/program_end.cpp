// Ending the program from outside the window: a signal that asks it to quit, or the display going away.
#include "platform/program_end.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kQuitSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, for the signal handler; -1 when nothing listens.
volatile std::sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;
ProgramEnd* g_current = nullptr;
struct sigaction g_previous[kQuitSignals.size()];

// Only async-signal-safe calls here: one write of one byte.
extern "C" void onQuitSignal(int sig) {
  const int savedErrno = errno;
  const int fd = g_writeEnd;
  if (fd >= 0) {
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

ProgramEnd::ProgramEnd(std::function<void()> lastWords) : lastWords_(std::move(lastWords)) {
  if (g_current) throw std::logic_error("one ProgramEnd at a time");
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for the quit signals");
  g_readEnd = fds[0];
  g_writeEnd = fds[1];
  g_current = this;

  notifier_ = std::make_unique<QSocketNotifier>(g_readEnd, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readPipe(); });

  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
    sigaction(kQuitSignals[i], nullptr, &g_previous[i]);
    // A signal the program was started to ignore (nohup, a background job
    // of a script) stays ignored.
    if (g_previous[i].sa_handler != SIG_IGN) sigaction(kQuitSignals[i], &action, nullptr);
  }

  static bool registered = false;
  if (!registered) registered = std::atexit(&ProgramEnd::atExit) == 0;
}

ProgramEnd::~ProgramEnd() {
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) sigaction(kQuitSignals[i], &g_previous[i], nullptr);
  notifier_.reset();
  const int writeEnd = g_writeEnd;
  g_writeEnd = -1;
  ::close(writeEnd);
  ::close(g_readEnd);
  g_readEnd = -1;
  g_current = nullptr;
}

void ProgramEnd::readPipe() {
  unsigned char bytes[64];
  ssize_t n;
  while ((n = ::read(g_readEnd, bytes, sizeof bytes)) > 0) {
    if (endingSignal_ == 0) endingSignal_ = bytes[0];
  }
  // Every loop of the thread ends, a message box's included, and no new one
  // starts from here on.
  if (endingSignal_ != 0) QCoreApplication::exit(0);
}

void ProgramEnd::runLastWords() {
  if (ran_) return;
  ran_ = true;
  if (lastWords_) lastWords_();
}

int ProgramEnd::finish(int status) {
  runLastWords();
  if (endingSignal_ != 0) {
    // Ended as the signal asks: the parent sees it.
    std::signal(endingSignal_, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, endingSignal_);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(endingSignal_);
  }
  return status;
}

void ProgramEnd::atExit() {
  // exit() called while the program still runs (not a return from main,
  // which finishes first): the results get their last write all the same.
  if (g_current) g_current->runLastWords();
}
