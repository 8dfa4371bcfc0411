// rimbelo_audio_bench: figures of our sound layer, taken from its recorded output (every
// buffer that leaves the mixer, through the layer's output tap).
//
//   rimbelo_audio_bench                  effect latency, the largest sample step at every kind
//                                        of stop, and the silent seam of each looping tune
//   rimbelo_audio_bench seams [TUNE...]  only the seams (of the given tunes, or of ours)
//   rimbelo_audio_bench render DIR F...  each file F played through the layer into DIR/<F>.raw
//                                        (SDL's disk driver; signed 16-bit stereo, 44100 Hz)
//   rimbelo_audio_bench cpu SECONDS PID...
//                                        the CPU share of each process over the same SECONDS,
//                                        side by side (for bench/measure.sh: the game beside
//                                        a bare Qt window)
//
// The layer runs on SDL's dummy driver unless SDL_AUDIODRIVER says otherwise; it plays in
// real time, so the seams take a few minutes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/midi_length.h"
#include "platform/audio/sdl_multimedia.h"
#include "sound/sound.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;
constexpr int kRate = SdlAudioWorker::kSampleRate;
constexpr int kSilence = 104;  // -50 dBFS of full scale: below it a frame counts as silent
const std::string kFolder = std::string(RIMBELO_BINARY_DIR) + "/";

double msSince(SteadyClock::time_point t) { return Ms(SteadyClock::now() - t).count(); }

// Everything that leaves the mixer: the level of every frame (the louder channel), the
// largest step between neighbouring samples since the last mark, and the wall-clock
// moment the first frame above a level came out after arm().
class Recorder {
public:
  SdlMultimedia::OutputTap tap() {
    return [this](const std::int16_t* s, std::size_t count) {
      const auto now = SteadyClock::now().time_since_epoch().count();
      std::lock_guard<std::mutex> lock(mutex_);
      for (std::size_t i = 0; i + 1 < count; i += 2) {
        const int level = std::max(std::abs(s[i]), std::abs(s[i + 1]));
        levels_.push_back(static_cast<std::uint16_t>(level));
        for (int c = 0; c < 2; ++c) {
          step_ = std::max(step_, std::abs(s[i + c] - last_[c]));
          last_[c] = s[i + c];
        }
        if (armed_ && level > armLevel_) {
          armed_ = false;
          firstLoudAt_ = now;
        }
      }
    };
  }
  std::uint64_t frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return levels_.size();
  }
  // The largest step since the last call.
  int takeStep() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(step_, 0);
  }
  void arm(int level = kSilence) {
    std::lock_guard<std::mutex> lock(mutex_);
    armLevel_ = level;
    armed_ = true;
    firstLoudAt_ = 0;
  }
  // Milliseconds from since to the first loud frame after arm(); negative when none came.
  double firstLoudAfter(SteadyClock::time_point since, double timeoutMs = 3000) {
    while (msSince(since) < timeoutMs) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (firstLoudAt_ != 0)
          return Ms(SteadyClock::time_point(SteadyClock::duration(firstLoudAt_)) - since).count();
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return -1;
  }
  // The longest run of silent frames between from and to.
  double longestSilenceSeconds(std::uint64_t from, std::uint64_t to) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint64_t run = 0, longest = 0;
    for (std::uint64_t f = from; f < std::min<std::uint64_t>(to, levels_.size()); ++f) {
      run = levels_[f] <= kSilence ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return static_cast<double>(longest) / kRate;
  }
  void waitFrames(std::uint64_t frame) {
    while (frames() < frame) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

private:
  std::mutex mutex_;
  std::vector<std::uint16_t> levels_;
  int last_[2] = {0, 0};
  int step_ = 0;
  bool armed_ = false;
  int armLevel_ = kSilence;
  SteadyClock::rep firstLoudAt_ = 0;
};

struct Stats {
  std::vector<double> values;
  void add(double v) { values.push_back(v); }
  void print(const std::string& what, const char* unit = "ms") const {
    if (values.empty()) {
      std::printf("  %-46s no samples\n", what.c_str());
      return;
    }
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    std::printf("  %-46s min %7.2f  mean %7.2f  median %7.2f  max %7.2f %s  (n=%zu)\n", what.c_str(), v.front(),
                sum / v.size(), v[v.size() / 2], v.back(), unit, v.size());
  }
};

bool warm(SdlMultimedia& mm) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  mm.warmUp();
  mm.waitUntilWarm(std::chrono::seconds(20));
  if (mm.audioState() != SdlMultimedia::AudioState::Ready) {
    std::printf("no audio output; nothing to measure\n");
    return false;
  }
  return true;
}

void waitHeld(SdlMultimedia& mm) {
  const auto start = SteadyClock::now();
  while (!mm.outputHeld() && msSince(start) < 5000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// From the call to the first non-silent frame out of the mixer. Each effect starts from
// the held output (nothing sounding), as every effect of the game does.
void effectLatency(SdlMultimedia& mm, Recorder& rec) {
  std::printf("\nEffects: sndPlaySound call to the first non-silent frame out of the mixer (output held before each)\n");
  for (const char* name : {"sentaku.wav", "toru.wav", "torikesi.wav"}) {
    Stats latency, call;
    for (int i = 0; i < 25; ++i) {
      waitHeld(mm);
      rec.arm();
      const auto start = SteadyClock::now();
      mm.sndPlaySound(kFolder + name, Multimedia::kSndAsync);
      call.add(msSince(start));
      if (const double ms = rec.firstLoudAfter(start); ms >= 0) latency.add(ms);
    }
    latency.print(std::string(name) + ", call to sound:");
    call.print(std::string(name) + ", time inside the call:");
  }
}

// Every way our layer stops a sound, each while it is loud: the largest step between two
// samples from the stop on, beside the largest step of the sound in the second before it.
void stopSteps(SdlMultimedia& mm, Recorder& rec) {
  std::printf("\nStops: largest sample step from the stop on, against the sound's own largest step before it\n");
  auto send = [&](const std::string& c) { mm.mciSendString(c, nullptr, 0); };
  const std::string game = "open \"" + kFolder + "rimbelo.mid\" alias bgm";
  const struct { const char* what; std::vector<std::string> before, stop; bool effect; } cases[] = {
      {"stop bgm (game tune)", {game, "play bgm"}, {"stop bgm"}, false},
      {"switch to the win tune", {game, "play bgm"}, {"stop bgm", "close bgm", "open \"" + kFolder + "yatta.mid\" alias bgm", "play bgm"}, false},
      {"play bgm from 0 in the middle", {game, "play bgm"}, {"play bgm from 0"}, false},
      {"effect cut off by the next", {}, {}, true},
  };
  for (const auto& c : cases) {
    Stats during, at;
    for (int i = 0; i < 5; ++i) {
      waitHeld(mm);
      for (const auto& command : c.before) send(command);
      if (c.effect) mm.sndPlaySound(kFolder + "toru.wav", Multimedia::kSndAsync);
      const std::uint64_t start = rec.frames();
      rec.waitFrames(start + (c.effect ? kRate / 10 : 2 * kRate));  // well into it
      rec.takeStep();
      rec.waitFrames(rec.frames() + (c.effect ? kRate / 50 : kRate));
      during.add(rec.takeStep());
      if (c.effect) mm.sndPlaySound(kFolder + "sentaku.wav", Multimedia::kSndAsync);
      for (const auto& command : c.stop) send(command);
      rec.waitFrames(rec.frames() + kRate / 5);
      at.add(rec.takeStep());
      send("stop bgm");
      send("close bgm");
    }
    during.print(std::string(c.what) + ", before:", "");
    at.print(std::string(c.what) + ", from the stop on:", "");
  }
}

// The game's loop check on a tune: its tick comes d seconds after the tune's end (from
// just after it to a whole second, where a tick just missed the end), it sends
// "play bgm from 0", and the silence in the output across the seam is measured.
void seams(SdlMultimedia& mm, Recorder& rec, const std::vector<std::string>& tunes) {
  std::printf("\nSeams: the longest silence (below -50 dBFS) in the output from 1 s before a tune's end until it sounds again\n");
  const double delays[] = {0.02, 0.25, 0.5, 0.75, 0.999};
  for (const std::string& tune : tunes) {
    const auto length = midiFileLengthSeconds(tune);
    if (!length) {
      std::printf("  %s: not a tune\n", tune.c_str());
      continue;
    }
    Stats seam;
    Sound sound(mm);
    waitHeld(mm);
    std::uint64_t start = rec.frames();
    sound.startMusic(tune);
    for (const double d : delays) {
      // The end is where the layer first answers "stopped".
      rec.waitFrames(start + static_cast<std::uint64_t>(std::max(0.0, *length - 0.2) * kRate));
      char reply[256] = {};
      do {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mm.mciSendString("status bgm mode", reply, 255);
      } while (std::strncmp(reply, "stopped", 7) != 0);
      const std::uint64_t end = rec.frames();
      rec.waitFrames(end + static_cast<std::uint64_t>(d * kRate));
      const std::uint64_t tick = rec.frames();
      sound.loopCheck();
      start = tick;
      rec.waitFrames(tick + kRate / 2);
      seam.add(rec.longestSilenceSeconds(end > kRate ? end - kRate : 0, rec.frames()));
    }
    sound.stopMusic();
    seam.print(std::filesystem::path(tune).filename().string() + " (" + std::to_string(*length).substr(0, 5) + " s):", "s");
  }
}

// Plays each file to its end through the layer with SDL's disk driver, one raw file each.
int render(const std::string& folder, const std::vector<std::string>& files) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as it can mix; the clock counts frames
  for (const std::string& file : files) {
    const std::string out = folder + "/" + std::filesystem::path(file).filename().string() + ".raw";
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    Recorder rec;
    SdlMultimedia mm{{rec.tap(), {}}};
    if (!warm(mm)) return 1;
    const bool midi = file.size() > 4 && file.substr(file.size() - 4) == ".mid";
    if (midi) {
      if (mm.mciSendString("open \"" + file + "\" alias bgm", nullptr, 0) != 0) return 1;
      mm.mciSendString("play bgm", nullptr, 0);
      char reply[256] = {};
      do {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        mm.mciSendString("status bgm mode", reply, 255);
      } while (std::string(reply) != "stopped");
    } else {
      mm.sndPlaySound(file, Multimedia::kSndSync);
    }
    const std::uint64_t end = rec.frames();
    std::printf("%s: %.2f s played to its end\n", out.c_str(), static_cast<double>(end) / kRate);
    if (midi) rec.waitFrames(end + kRate);  // a second of its tail
  }
  return 0;
}

// Nanoseconds on a CPU of all threads of a process, from schedstat (finer than stat's ticks).
double processCpuNs(const std::string& pid) {
  double total = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + pid + "/task", error)) {
    std::ifstream stat(entry.path() / "schedstat");
    double onCpu = 0;
    if (stat >> onCpu) total += onCpu;
  }
  return total;
}

int cpu(double seconds, const std::vector<std::string>& pids) {
  std::vector<double> before;
  for (const auto& pid : pids) before.push_back(processCpuNs(pid));
  const auto start = SteadyClock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double wall = msSince(start) / 1000;
  for (std::size_t i = 0; i < pids.size(); ++i)
    std::printf("%s %.3f\n", pids[i].c_str(), 100.0 * (processCpuNs(pids[i]) - before[i]) / 1e9 / wall);
  return 0;
}

std::vector<std::string> ourTunes() {
  return {kFolder + "rimbelo.mid", kFolder + "yatta.mid", kFolder + "dameda.mid"};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "cpu") return cpu(std::atof(args[1].c_str()), {args.begin() + 2, args.end()});
  if (args.size() >= 3 && args[0] == "render") return render(args[1], {args.begin() + 2, args.end()});
  Recorder rec;
  SdlMultimedia mm{{rec.tap(), {}}};
  const auto t = SteadyClock::now();
  if (!warm(mm)) return 1;
  if (!args.empty() && args[0] == "seams") {
    seams(mm, rec, args.size() > 1 ? std::vector<std::string>(args.begin() + 1, args.end()) : ourTunes());
    return 0;
  }
  std::printf("SDL audio driver: %s; mixer buffer %d frames (%.1f ms); stops fade over %.1f ms\n",
              std::getenv("SDL_AUDIODRIVER"), SdlAudioWorker::kBufferFrames,
              SdlAudioWorker::kBufferFrames * 1000.0 / kRate, SdlAudioWorker::kRampFrames * 1000.0 / kRate);
  std::printf("  %-46s %7.1f ms (on the audio thread, soundfont included)\n", "warm-up to ready:", msSince(t));
  effectLatency(mm, rec);
  stopSteps(mm, rec);
  seams(mm, rec, ourTunes());
  return 0;
}
