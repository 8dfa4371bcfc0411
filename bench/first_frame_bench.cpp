// Times a program's start to its first complete frame on the X screen, and its peak resident memory at that moment.
//
//   rimbelo_first_frame_bench RUNS FOLDER PROGRAM
//
// Meant for an otherwise empty X server (Xvfb). The whole screen is grabbed over
// and over. A warm-up run waits until the program's window has appeared and has
// not changed for a second: that picture is the program's first complete frame.
// Each timed run measures from starting the program (in FOLDER) to the screen
// showing exactly that picture, reads the program's peak resident memory
// (VmHWM), and stops it. Prints every run, then "median_ms" and "median_hwm_kib".
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

QImage grabScreen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

// Grabs until the condition holds; false after the time limit.
template <typename Condition>
bool grabUntil(int limitMs, Condition condition) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < limitMs) {
    if (condition(grabScreen())) return true;
    QThread::msleep(1);
  }
  return false;
}

long peakResidentKib(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

void stop(QProcess& process) {
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

template <typename T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4 || args[1].toInt() < 1) {
    std::fprintf(stderr, "usage: rimbelo_first_frame_bench RUNS FOLDER PROGRAM\n");
    return 2;
  }
  const int runs = args[1].toInt();
  const QString folder = args[2];
  const QString program = args[3];

  const QImage blank = grabScreen();
  auto start = [&](QProcess& process) {
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {});
    return process.waitForStarted(5000);
  };

  // Warm-up: find the program's first complete frame.
  QImage frame;
  {
    QProcess process;
    if (!start(process) || !grabUntil(20000, [&](const QImage& s) { return s != blank; })) {
      std::fprintf(stderr, "first_frame_bench: %s shows nothing\n", qPrintable(program));
      return 1;
    }
    QElapsedTimer still;
    still.start();
    frame = grabScreen();
    while (still.elapsed() < 1000) {
      const QImage now = grabScreen();
      if (now != frame) {
        frame = now;
        still.restart();
      }
      QThread::msleep(20);
    }
    stop(process);
    grabUntil(5000, [&](const QImage& s) { return s == blank; });
  }

  std::vector<double> times;
  std::vector<long> peaks;
  for (int run = 0; run < runs; ++run) {
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    if (!start(process)) return 1;
    if (!grabUntil(20000, [&](const QImage& s) { return s == frame; })) {
      std::fprintf(stderr, "first_frame_bench: run %d never showed the first frame\n", run + 1);
      stop(process);
      return 1;
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const long peak = peakResidentKib(process.processId());
    times.push_back(ms);
    peaks.push_back(peak);
    std::printf("run %d: %.1f ms, peak resident %ld KiB\n", run + 1, ms, peak);
    std::fflush(stdout);
    stop(process);
    if (!grabUntil(5000, [&](const QImage& s) { return s == blank; })) {
      std::fprintf(stderr, "first_frame_bench: the window did not go away\n");
      return 1;
    }
  }
  std::printf("median_ms %.1f\nmedian_hwm_kib %ld\n", median(times), median(peaks));
  return 0;
}
