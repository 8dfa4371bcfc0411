// Benchmark: the cost of drawing every picture of the game, warm (median of repeats) and at a cold start.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "window/art/art.h"

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Timing {
  double wall, cpu;  // milliseconds
};

// Wall time is what the player waits; the thread's CPU time is the same work
// without the share that other programs on a busy machine take.
Timing timingOf(const std::function<void()>& work) {
  const auto start = Clock::now();
  const double cpuStart = threadCpuMilliseconds();
  work();
  return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
          threadCpuMilliseconds() - cpuStart};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Everything the window draws at start-up, kept alive together as the window keeps them.
size_t drawAll() {
  const QImage sheet = art::cardSheet();
  const QImage pictures[] = {sheet,
                             art::tintedSheet(sheet),
                             art::tableArt(),
                             art::buttonFace(art::ButtonWord::Start),
                             art::buttonFace(art::ButtonWord::Help),
                             art::buttonFace(art::ButtonWord::Record),
                             art::buttonFace(art::ButtonWord::End),
                             art::clockPanel(),
                             art::recordPanel(),
                             art::helpPanel(),
                             art::windowIcon()};
  size_t bytes = 0;
  for (const QImage& picture : pictures) bytes += static_cast<size_t>(picture.sizeInBytes());
  return bytes;
}

// One fresh process: Qt's font system (which the window's labels start anyway),
// then the first drawing, which loads our faces and touches new memory.
int coldRun() {
  const Timing fonts = timingOf([] { QFontMetrics(QFont()).height(); });
  const Timing first = timingOf([] { drawAll(); });
  std::printf("%f %f %f\n", fonts.wall, first.wall, first.cpu);
  return 0;
}

// One fresh process touching as many new bytes as the pictures hold: the
// floor that the machine's memory mapping sets for any first drawing.
int touchRun(size_t bytes) {
  const Timing touch = timingOf([bytes] {
    auto* memory = static_cast<char*>(std::malloc(bytes));
    std::memset(memory, 1, bytes);
    volatile char keep = memory[bytes / 2];
    (void)keep;
    std::free(memory);
  });
  std::printf("%f\n", touch.wall);
  return 0;
}

std::vector<double> runChild(const std::string& command, int column) {
  std::vector<double> values;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return values;
  double v[3] = {0, 0, 0};
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    const int n = std::sscanf(line, "%lf %lf %lf", &v[0], &v[1], &v[2]);
    if (n > column) values.push_back(v[column]);
  }
  pclose(pipe);
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--cold") == 0) return coldRun();
  if (argc > 2 && std::strcmp(argv[1], "--touch") == 0) return touchRun(std::strtoull(argv[2], nullptr, 10));
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
  const int starts = 11;
#ifdef __GLIBC__
  // For the repeats the allocator keeps freed images instead of handing them
  // back to the system, so they time the drawing itself; the fresh processes
  // below time a real start, new memory and all.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif

  QFontMetrics(QFont()).height();
  const size_t bytes = drawAll();

  const QImage sheet = art::cardSheet();
  struct Stage {
    const char* name;
    std::function<void()> work;
    std::vector<double> wall, cpu;
  };
  std::vector<Stage> stages = {
      {"card sheet", [] { art::cardSheet(); }, {}, {}},
      {"tinted sheet", [&sheet] { art::tintedSheet(sheet); }, {}, {}},
      {"table art", [] { art::tableArt(); }, {}, {}},
      {"four buttons", [] { for (int i = 0; i < 4; ++i) art::buttonFace(static_cast<art::ButtonWord>(i)); }, {}, {}},
      {"clock panel", [] { art::clockPanel(); }, {}, {}},
      {"record panel", [] { art::recordPanel(); }, {}, {}},
      {"help panel", [] { art::helpPanel(); }, {}, {}},
      {"window icon", [] { art::windowIcon(); }, {}, {}},
  };
  std::vector<double> totalWall, totalCpu;
  for (int run = 0; run < runs; ++run) {
    const Timing all = timingOf([] { drawAll(); });
    totalWall.push_back(all.wall);
    totalCpu.push_back(all.cpu);
    for (Stage& stage : stages) {
      const Timing t = timingOf(stage.work);
      stage.wall.push_back(t.wall);
      stage.cpu.push_back(t.cpu);
    }
  }

  std::vector<double> fonts, coldWall, coldCpu, touch;
  const std::string self = std::string("'") + argv[0] + "'";
  for (int i = 0; i < starts; ++i) {
    const std::string cold = self + " --cold 2>/dev/null";
    for (double v : runChild(cold, 0)) fonts.push_back(v);
    for (double v : runChild(cold, 1)) coldWall.push_back(v);
    for (double v : runChild(cold, 2)) coldCpu.push_back(v);
    for (double v : runChild(self + " --touch " + std::to_string(bytes) + " 2>/dev/null", 0)) touch.push_back(v);
  }

  std::printf("art drawing: every picture the window needs, %.1f MB of images\n", static_cast<double>(bytes) / 1e6);
  std::printf("%-50s %9s %9s\n", "", "wall ms", "cpu ms");
  std::printf("%-50s %9.2f %9.2f\n", ("drawing, median of " + std::to_string(runs) + " repeats in one process").c_str(),
              median(totalWall), median(totalCpu));
  for (const Stage& stage : stages) std::printf("  %-48s %9.2f %9.2f\n", stage.name, median(stage.wall), median(stage.cpu));
  if (!coldWall.empty()) {
    std::printf("%-50s %9.2f %9.2f\n", ("first drawing in a fresh process, median of " + std::to_string(starts)).c_str(),
                median(coldWall), median(coldCpu));
    std::printf("  %-48s %9.2f\n", "(before it: Qt font system start)", median(fonts));
    std::printf("  %-48s %9.2f\n", "(floor: first touch of as many new bytes)", median(touch));
  }
  return 0;
}
