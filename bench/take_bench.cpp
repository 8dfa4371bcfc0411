// Times one take end to end (the second pick's MouseDown to the return of the close-up) and one hairetsu, on Qt's offscreen platform.
//
//   rimbelo_take_bench [TAKES [FOLDER]]
//
// Drives Form1 through its own handlers with recorded sound and answered message
// boxes, in a fresh temporary folder (the record file is written there). Games are
// dealt and played by the end-to-end robot's rules until TAKES takes (default 600)
// have been timed. Takes that end a game also book the result and write the record
// file, so they are reported apart, and the record file write alone (sabe:
// lock, read, write, fsync, rename) is timed as well. The record file is written in
// a fresh folder inside FOLDER (default /tmp): give a folder on the disk whose
// cost is wanted. Wall time is what the player waits; thread CPU
// time is the same work without the share other programs on a busy machine take.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/files/posix_files.h"
#include "platform/platform.h"
#include "robot_rules.h"
#include "support/recording_multimedia.h"
#include "window/form1.h"

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Sample {
  double wall, cpu;  // milliseconds
};

Sample timed(const std::function<void()>& work) {
  const auto start = Clock::now();
  const double cpu = threadCpuMs();
  work();
  return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), threadCpuMs() - cpu};
}

void report(const char* what, std::vector<Sample> samples) {
  if (samples.empty()) {
    std::printf("%-28s no samples\n", what);
    return;
  }
  auto pick = [&](auto member, double fraction) {
    std::vector<double> v;
    for (const Sample& s : samples) v.push_back(s.*member);
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(fraction * static_cast<double>(v.size())))];
  };
  std::printf("%-28s n=%-4zu median %.3f ms (cpu %.3f)  p90 %.3f ms  max %.3f ms\n", what, samples.size(),
              pick(&Sample::wall, 0.5), pick(&Sample::cpu, 0.5), pick(&Sample::wall, 0.9),
              pick(&Sample::wall, 1.0));
}

MouseArgs leftAt(int address) {
  const auto [x, y] = robot::cellCentre(address);
  return MouseArgs{1, 0, static_cast<float>(x), static_cast<float>(y)};
}

robot::Table tableOf(const Form1& form) {
  robot::Table table;
  for (int a = 0; a < 54; ++a) {
    const int code = form.board[a];
    table[a] = code == 53 ? robot::kJoker : code;
  }
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int wanted = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;

  std::string pattern = std::string(argc > 2 ? argv[2] : "/tmp") + "/rimbelo-take-bench.XXXXXX";
  char* folder = mkdtemp(pattern.data());
  if (!folder) return 1;
  std::filesystem::current_path(folder);
  setMessageBoxResponder([](const MessageBoxRequest& r) { return r.style == 0 ? msgbox::kOk : msgbox::kYes; });

  RecordingMultimedia::Log log;
  Form1 form(SystemServices{std::make_unique<RecordingMultimedia>(log), std::make_unique<PosixFiles>()});
  form.onEnded = [] {};
  form.start();
  app.processEvents();

  std::vector<Sample> drawings;
  for (int i = 0; i < 500; ++i) drawings.push_back(timed([&] { form.hairetsu(); }));

  std::vector<Sample> takes, lastTakes;
  int games = 0, wins = 0;
  while (static_cast<int>(takes.size() + lastTakes.size()) < wanted) {
    if (form.gamestate == 0) {
      form.Picture5_Click();  // START
      ++games;
    }
    const std::optional<robot::Take> take = robot::chooseTake(tableOf(form), robot::Aim::Win, 200);
    if (!take) {
      std::fprintf(stderr, "take_bench: the game goes on without a take\n");
      return 1;
    }
    form.Form_MouseMove(leftAt(take->first));
    form.Form_MouseDown(leftAt(take->first));
    form.Form_MouseMove(leftAt(take->second));
    const int before = form.cardsleft;
    const Sample s = timed([&] { form.Form_MouseDown(leftAt(take->second)); });
    if (form.cardsleft == before && form.gamestate == 1) {
      std::fprintf(stderr, "take_bench: the take %d, %d was refused\n", take->first, take->second);
      return 1;
    }
    if (form.gamestate == 4) {
      lastTakes.push_back(s);
      wins += form.cardsleft == 0;
      form.Picture13_MouseDown(MouseArgs{1, 0, 120, 150});  // the record panel's OK
    } else {
      takes.push_back(s);
    }
    app.processEvents();  // the repaints the takes asked for, outside the timing
  }

  std::vector<Sample> writes;
  for (int i = 0; i < 200; ++i) writes.push_back(timed([&] { form.sabe(); }));

  std::printf("games %d (won %d), effects played %zu, music commands %zu\n", games, wins, log.effects.size(),
              log.commands.size());
  report("hairetsu", drawings);
  report("take (game goes on)", takes);
  report("take that ends the game", lastTakes);
  report("record file write", writes);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
