// Times programs' starts to their first complete frame on the X screen, and their peak resident memory at that moment, run by run in turn.
//
//   rimbelo_first_frame_bench RUNS FOLDER PROGRAM...
//
// Meant for an otherwise empty X server (Xvfb). The whole screen is grabbed over
// and over. A warm-up run of each program waits until its window has appeared
// and has not changed for a second: that picture is the program's first
// complete frame. Then RUNS rounds each start every program once, in the order
// given, so that a change in the machine's load falls on all of them alike.
// Each start is timed from starting the program (in FOLDER) to the screen
// showing exactly its first frame; the program's peak resident memory (VmHWM)
// is read then, and it is stopped. Prints every round, then for program i
// "median_ms i", "median_hwm_kib i", and for every later program the median
// of the round-by-round ratios to it, "median_ratio 1/i".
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
  if (args.size() < 4 || args[1].toInt() < 1) {
    std::fprintf(stderr, "usage: rimbelo_first_frame_bench RUNS FOLDER PROGRAM...\n");
    return 2;
  }
  const int runs = args[1].toInt();
  const QString folder = args[2];
  const QStringList programs = args.mid(3);
  const int count = static_cast<int>(programs.size());

  const QImage blank = grabScreen();
  auto start = [&](QProcess& process, const QString& program) {
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {});
    return process.waitForStarted(5000);
  };

  // Warm-up: find each program's first complete frame.
  std::vector<QImage> frames;
  for (const QString& program : programs) {
    QProcess process;
    if (!start(process, program) || !grabUntil(20000, [&](const QImage& s) { return s != blank; })) {
      std::fprintf(stderr, "first_frame_bench: %s shows nothing\n", qPrintable(program));
      return 1;
    }
    QElapsedTimer still;
    still.start();
    QImage frame = grabScreen();
    while (still.elapsed() < 1000) {
      const QImage now = grabScreen();
      if (now != frame) {
        frame = now;
        still.restart();
      }
      QThread::msleep(20);
    }
    frames.push_back(frame);
    stop(process);
    grabUntil(5000, [&](const QImage& s) { return s == blank; });
  }

  std::vector<std::vector<double>> times(count), ratios(count);
  std::vector<std::vector<long>> peaks(count);
  for (int run = 0; run < runs; ++run) {
    std::printf("round %d:", run + 1);
    std::vector<double> round;
    for (int i = 0; i < count; ++i) {
      QProcess process;
      QElapsedTimer clock;
      clock.start();
      if (!start(process, programs[i])) return 1;
      if (!grabUntil(20000, [&](const QImage& s) { return s == frames[i]; })) {
        std::fprintf(stderr, "first_frame_bench: %s never showed its first frame\n", qPrintable(programs[i]));
        stop(process);
        return 1;
      }
      const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      const long peak = peakResidentKib(process.processId());
      times[i].push_back(ms);
      peaks[i].push_back(peak);
      round.push_back(ms);
      std::printf("  %.1f ms (%ld KiB)", ms, peak);
      std::fflush(stdout);
      stop(process);
      if (!grabUntil(5000, [&](const QImage& s) { return s == blank; })) {
        std::fprintf(stderr, "first_frame_bench: the window did not go away\n");
        return 1;
      }
    }
    for (int i = 1; i < count; ++i) ratios[i].push_back(round[0] / round[i]);
    std::printf("\n");
  }
  for (int i = 0; i < count; ++i) {
    std::printf("median_ms %d %.1f\nmedian_hwm_kib %d %ld\n", i + 1, median(times[i]), i + 1, median(peaks[i]));
    if (i > 0) std::printf("median_ratio 1/%d %.2f\n", i + 1, median(ratios[i]));
  }
  return 0;
}
