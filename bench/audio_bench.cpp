// rimbelo_audio_bench: figures of our sound layer, taken from its recorded output (every
// buffer that leaves the mixer, through the layer's output tap).
//
//   rimbelo_audio_bench                  effect latency, the largest sample step at every kind
//                                        of stop, and the silent seam of each looping tune
//   rimbelo_audio_bench effects          all but the seams (a minute, not a few)
//   rimbelo_audio_bench seams [TUNE...]  only the seams (of the given tunes, or of ours)
//   rimbelo_audio_bench render DIR F...  each file F played through the layer into DIR/<F>.raw
//                                        (SDL's disk driver; signed 16-bit stereo, 44100 Hz)
//   rimbelo_audio_bench sink MONITOR     on a real sound server (bench/sound_server.sh): effect
//                                        latency and the seams, heard on the sink's monitor
//                                        (recorded with parec)
//   rimbelo_audio_bench cpu SECONDS PID...
//                                        the CPU share of each process over the same SECONDS,
//                                        side by side (for bench/measure.sh: the game beside
//                                        a bare Qt window)
//
// The layer runs on SDL's dummy driver unless SDL_AUDIODRIVER says otherwise; it plays in
// real time, so the seams take a few minutes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "tools/soundgen/smf_writer.h"
#include "tools/soundgen/wave_writer.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;
constexpr int kRate = SdlAudioWorker::kSampleRate;
constexpr int kSilence = 104;  // -50 dBFS of full scale: below it a frame counts as silent
const std::string kFolder = std::string(RIMBELO_BINARY_DIR) + "/";

double msSince(SteadyClock::time_point t) { return Ms(SteadyClock::now() - t).count(); }

// Everything that leaves the mixer: the level of every frame (the louder channel), when
// each buffer was mixed, the largest step between neighbouring samples since the last
// mark, and the wall-clock moment the first frame above a level came out after arm().
// While the output is held no buffer is mixed at all, and a listener hears silence: the
// time between two buffers counts, not just the frames, so a held stretch is silence too.
class Recorder {
public:
  // Mixed buffers are stamped with the moment the mixer hands them out (their first frame);
  // captured ones with the moment they arrive (their last frame).
  SdlMultimedia::OutputTap tap(bool captured = false) {
    return [this, captured](const std::int16_t* s, std::size_t count) {
      auto now = SteadyClock::now().time_since_epoch().count();
      if (captured) now -= static_cast<SteadyClock::rep>(frameDuration() * static_cast<double>(count / 2));
      std::lock_guard<std::mutex> lock(mutex_);
      buffers_.push_back({levels_.size(), now});
      for (std::size_t i = 0; i + 1 < count; i += 2) {
        const int level = std::max(std::abs(s[i]), std::abs(s[i + 1]));
        levels_.push_back(static_cast<std::uint16_t>(level));
        for (int c = 0; c < 2; ++c) {
          if (collecting_) steps_.push_back(static_cast<std::uint16_t>(std::abs(s[i + c] - last_[c])));
          last_[c] = s[i + c];
        }
        if (armed_ && level > armLevel_) {
          armed_ = false;
          firstLoudAt_ = now + static_cast<SteadyClock::rep>(frameDuration() * static_cast<double>(i / 2));
        }
      }
    };
  }
  std::uint64_t frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return levels_.size();
  }
  // Every step between neighbouring samples of a channel from startSteps() to takeSteps().
  void startSteps() {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.clear();
    collecting_ = true;
  }
  std::vector<std::uint16_t> takeSteps() {
    std::lock_guard<std::mutex> lock(mutex_);
    collecting_ = false;
    return std::exchange(steps_, {});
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
  // Milliseconds from `since` to the end of the last loud frame mixed (negative: before it).
  double lastLoudBefore(SteadyClock::time_point since) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::uint64_t f = levels_.size(); f-- > 0;) {
      if (levels_[f] <= kSilence) continue;
      auto buffer = std::upper_bound(buffers_.begin(), buffers_.end(), f,
                                     [](std::uint64_t g, const Buffer& b) { return g < b.first; }) - 1;
      const auto at = SteadyClock::time_point(SteadyClock::duration(buffer->mixedAt)) +
                      std::chrono::duration_cast<SteadyClock::duration>(
                          std::chrono::duration<double>(static_cast<double>(f + 1 - buffer->first) / kRate));
      return Ms(at - since).count();
    }
    return 0;
  }
  // The longest silence, in seconds of wall-clock time, from frame `from` to the last frame
  // mixed: silent frames and the time in which no frame was mixed at all alike.
  double longestSilenceSeconds(std::uint64_t from) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (from >= levels_.size()) return 0;
    auto buffer = std::upper_bound(buffers_.begin(), buffers_.end(), from,
                                   [](std::uint64_t f, const Buffer& b) { return f < b.first; }) - 1;
    const auto secondsAt = [&](std::uint64_t f) {
      while (buffer + 1 != buffers_.end() && (buffer + 1)->first <= f) ++buffer;
      return std::chrono::duration<double>(SteadyClock::duration(buffer->mixedAt)).count() +
             static_cast<double>(f - buffer->first) / kRate;
    };
    double lastLoudEnd = secondsAt(from), longest = 0;
    for (std::uint64_t f = from; f < levels_.size(); ++f) {
      if (levels_[f] <= kSilence) continue;
      const double t = secondsAt(f);
      longest = std::max(longest, t - lastLoudEnd);
      lastLoudEnd = t + 1.0 / kRate;
    }
    return std::max(longest, secondsAt(levels_.size() - 1) + 1.0 / kRate - lastLoudEnd);
  }
  // Waits until frame `frame` has been mixed, for as long as that takes in real time and a
  // second more: a held output mixes nothing, and then this returns at its deadline.
  void waitFrames(std::uint64_t frame) {
    const std::uint64_t now = frames();
    const double seconds = frame > now ? static_cast<double>(frame - now) / kRate : 0;
    const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                   std::chrono::duration<double>(seconds + 1.0));
    while (frames() < frame && SteadyClock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

private:
  struct Buffer {
    std::uint64_t first;         // its first frame
    SteadyClock::rep mixedAt;  // when the mixer handed it out
  };
  static double frameDuration() {  // in steady-clock ticks
    return static_cast<double>(SteadyClock::period::den) / SteadyClock::period::num / kRate;
  }
  std::mutex mutex_;
  std::vector<std::uint16_t> levels_;
  std::vector<Buffer> buffers_;
  int last_[2] = {0, 0};
  bool collecting_ = false;
  std::vector<std::uint16_t> steps_;
  bool armed_ = false;
  int armLevel_ = kSilence;
  SteadyClock::rep firstLoudAt_ = 0;
};

struct Stats {
  std::vector<double> values;
  void add(double v) { values.push_back(v); }
  double median() const {
    if (values.empty()) return 0;
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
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

void waitIdle(SdlMultimedia& mm) {
  const auto start = SteadyClock::now();
  while (!mm.idle() && msSince(start) < 5000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Writes bytes to a file of that name in the temporary folder, and gives its path.
std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A tune of a minute of silence: while it plays the output runs and mixes, and nothing in
// it sounds, so an effect's start can be timed against a running output.
std::string writeSilentTune() {
  soundgen::SmfTrack track;
  track.tempo(0, 120);
  track.endAt(120 * 480);  // 120 beats of 480 ticks at 120 beats a minute
  return writeFile("rimbelo-bench-silence.mid", soundgen::smfFile({track}, 480));
}

// From the call to the first non-silent frame heard (out of the mixer, or at the sink's
// monitor on a real server): each effect with the output closed (nothing has sounded for a
// few seconds, the first effect of a quiet table), open and idle (just after another sound),
// and running anyway under a silent tune.
void effectLatency(SdlMultimedia& mm, Recorder& heard, int rounds = 25) {
  std::printf("\nEffects: sndPlaySound call to the first non-silent frame heard\n");
  const std::string silence = writeSilentTune();
  enum class How { Closed, Idle, Running };
  for (const How how : {How::Closed, How::Idle, How::Running}) {
    if (how == How::Running) {
      mm.mciSendString("open \"" + silence + "\" alias bgm", nullptr, 0);
      mm.mciSendString("play bgm", nullptr, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const char* label = how == How::Closed ? "output closed" : how == How::Idle ? "output open, idle" : "output running";
    for (const char* name : {"sentaku.wav", "toru.wav", "torikesi.wav"}) {
      if (how == How::Closed && std::string(name) != "toru.wav") continue;  // seconds per sample
      Stats latency, call;
      for (int i = 0; i < (how == How::Closed ? std::max(rounds / 2, 1) : rounds); ++i) {
        if (how == How::Running) {
          std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the last one is over
        } else {
          waitIdle(mm);
          if (how == How::Closed) {
            const auto start = SteadyClock::now();
            while (mm.outputOpen() && msSince(start) < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        heard.arm();
        const auto start = SteadyClock::now();
        mm.sndPlaySound(kFolder + name, Multimedia::kSndAsync);
        call.add(msSince(start));
        if (const double ms = heard.firstLoudAfter(start); ms >= 0) latency.add(ms);
      }
      latency.print(std::string(name) + ", call to sound (" + label + "):");
      if (how == How::Idle) call.print(std::string(name) + ", time inside the call:");
    }
    if (how == How::Running) {
      mm.mciSendString("stop bgm", nullptr, 0);
      mm.mciSendString("close bgm", nullptr, 0);
    }
  }
  std::filesystem::remove(silence);
}

// Every way our layer stops a sound, each while it is loud: the largest step between two
// samples from the stop on, beside the largest step of the sound in the second before it.
// A quarter second of silence as a wave file: the effect that cuts another off without
// sounding itself, so that only the stop is heard.
std::string writeSilentWave() {
  return writeFile("rimbelo-bench-silence.wav", soundgen::waveFile(std::vector<std::int16_t>(kRate / 4, 0), kRate));
}

std::uint16_t percentile(std::vector<std::uint16_t> v, double p) {
  if (v.empty()) return 0;
  const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// Every way our layer stops a sound, each while it is loud, followed by silence so that only
// the stop is heard: the largest step between two samples from the stop on, against the
// sound's normal step (99 % of its steps in the second before are no larger). A sound
// cut off in one sample steps by its whole level; a faded one stays within its normal steps.
void stopSteps(SdlMultimedia& mm, Recorder& rec) {
  std::printf("\nStops: largest sample step from the stop on (silence follows), against the sound's normal\n"
              "step (the 99th percentile of its steps in the second before)\n");
  auto send = [&](const std::string& c) { mm.mciSendString(c, nullptr, 0); };
  const std::string game = "open \"" + kFolder + "rimbelo.mid\" alias bgm";
  const std::string silentTune = writeSilentTune(), silentWave = writeSilentWave();
  const struct { const char* what; std::vector<std::string> before, stop; bool effect; } cases[] = {
      {"stop bgm (game tune)", {game, "play bgm"}, {"stop bgm"}, false},
      {"switch to the next tune", {game, "play bgm"}, {"stop bgm", "close bgm", "open \"" + silentTune + "\" alias bgm", "play bgm"}, false},
      {"effect cut off by the next", {}, {}, true},
  };
  double worst = 0;
  for (const auto& c : cases) {
    Stats normal, at;
    for (int i = 0; i < 5; ++i) {
      waitIdle(mm);
      for (const auto& command : c.before) send(command);
      if (c.effect) mm.sndPlaySound(kFolder + "toru.wav", Multimedia::kSndAsync);
      std::this_thread::sleep_for(std::chrono::milliseconds(c.effect ? 60 : 1500));  // well into it
      rec.startSteps();
      std::this_thread::sleep_for(std::chrono::milliseconds(c.effect ? 30 : 1000));
      normal.add(percentile(rec.takeSteps(), 0.99));
      rec.startSteps();
      if (c.effect) mm.sndPlaySound(silentWave, Multimedia::kSndAsync);
      for (const auto& command : c.stop) send(command);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the fade and what follows
      const auto steps = rec.takeSteps();
      at.add(steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end()));
      send("stop bgm");
      send("close bgm");
    }
    normal.print(std::string(c.what) + ", normal step before:", "");
    at.print(std::string(c.what) + ", largest step from the stop on:", "");
    const double ratio = at.median() / std::max(normal.median(), 1.0);
    std::printf("  %-46s %.2f\n", (std::string(c.what) + ", stop step / normal step:").c_str(), ratio);
    worst = std::max(worst, ratio);
  }
  std::printf("  %-46s %.2f\n", "stop step / normal step (worst case):", worst);
  std::filesystem::remove(silentTune);
  std::filesystem::remove(silentWave);
}

// The game's loop check on a tune: its tick comes d seconds after the tune's end (from
// just after it to a whole second, where a tick just missed the end), it sends
// "play bgm from 0", and the silence in the output across the seam is measured.
void seams(SdlMultimedia& mm, Recorder& rec, Recorder& heard, const std::vector<std::string>& tunes,
           const std::vector<double>& delays = {0.02, 0.25, 0.5, 0.75, 0.999}) {
  std::printf("\nSeams: the longest silence (below -50 dBFS, or nothing mixed) %s, in real time, from 1 s before a tune's end until it sounds again\n",
              &heard == &rec ? "in the output" : "heard at the sink's monitor");
  for (const std::string& tune : tunes) {
    const auto length = midiFileLengthSeconds(tune);
    if (!length) {
      std::printf("  %s: not a tune\n", tune.c_str());
      continue;
    }
    Stats seam, restart, ring;
    Sound sound(mm);
    waitIdle(mm);
    std::uint64_t startFrame = rec.frames();
    sound.startMusic(tune);
    for (const double d : delays) {
      // The end is where the layer first answers "stopped"; it is looked for from a fifth of
      // a second before the tune's length in mixed frames (SDL's dummy driver mixes a little
      // faster than real time, so a wall-clock wait would look too late on a long tune).
      rec.waitFrames(startFrame + static_cast<std::uint64_t>(std::max(0.0, *length - 0.2) * kRate));
      char reply[256] = {};
      do {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mm.mciSendString("status bgm mode", reply, 255);
      } while (std::strncmp(reply, "stopped", 7) != 0);
      const std::uint64_t end = heard.frames();
      const auto stopped = SteadyClock::now();
      std::this_thread::sleep_for(std::chrono::duration<double>(d));
      ring.add(heard.lastLoudBefore(stopped));
      heard.arm();
      startFrame = rec.frames();
      const auto tick = SteadyClock::now();
      sound.loopCheck();
      if (const double ms = heard.firstLoudAfter(tick); ms >= 0) restart.add(ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      seam.add(heard.longestSilenceSeconds(end > kRate ? end - kRate : 0));
    }
    sound.stopMusic();
    const std::string name = std::filesystem::path(tune).filename().string();
    seam.print(name + " (" + std::to_string(*length).substr(0, 5) + " s):", "s");
    ring.print(name + ", sound after \"stopped\", up to the loop check:");
    restart.print(name + ", loop check to its first sound:");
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

// The sink's monitor, recorded by parec (our child) into a recorder as it arrives.
class MonitorRecording {
public:
  MonitorRecording(const std::string& monitor, Recorder& heard) : tap_(heard.tap(true)) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      const std::string device = "--device=" + monitor;
      execlp("parec", "parec", device.c_str(), "--raw", "--format=s16le", "--rate=44100", "--channels=2",
             "--latency-msec=2", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
    if (pid_ > 0) reader_ = std::thread([this] { read(); });
  }
  ~MonitorRecording() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      reader_.join();
    }
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return pid_ > 0; }

private:
  void read() {
    std::vector<std::int16_t> buffer(4096);
    std::size_t carry = 0;  // bytes of a frame cut in two
    auto* bytes = reinterpret_cast<char*>(buffer.data());
    for (;;) {
      const ssize_t n = ::read(fd_, bytes + carry, buffer.size() * 2 - carry);
      if (n <= 0) break;
      const std::size_t have = carry + static_cast<std::size_t>(n);
      const std::size_t whole = have / 4 * 4;
      tap_(buffer.data(), whole / 2);
      carry = have - whole;
      std::memmove(bytes, bytes + whole, carry);
    }
  }
  SdlMultimedia::OutputTap tap_;
  pid_t pid_ = -1;
  int fd_ = -1;
  std::thread reader_;
};

// On a real server: what is heard at the sink (its monitor), beside what leaves the mixer.
int sink(const std::string& monitor) {
  Recorder mixed, heard;
  MonitorRecording recording(monitor, heard);
  if (!recording.ok()) {
    std::printf("cannot record %s with parec\n", monitor.c_str());
    return 1;
  }
  SdlMultimedia mm{{mixed.tap(), {}}};
  mm.warmUp();
  mm.waitUntilWarm(std::chrono::seconds(20));
  if (mm.audioState() != SdlMultimedia::AudioState::Ready) {
    std::printf("no audio output; nothing to measure\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  if (heard.frames() == 0) {
    std::printf("nothing arrives from %s\n", monitor.c_str());
    return 1;
  }
  std::printf("SDL audio driver: %s; mixer buffer %d frames (%.1f ms); heard on %s\n",
              std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "(SDL's choice)",
              SdlAudioWorker::kBufferFrames, SdlAudioWorker::kBufferFrames * 1000.0 / kRate, monitor.c_str());
  effectLatency(mm, heard, 25);
  seams(mm, mixed, heard, {kFolder + "yatta.mid"});
  seams(mm, mixed, heard, {kFolder + "rimbelo.mid"}, {0.5, 0.999});
  return 0;
}

std::vector<std::string> ourTunes() {
  return {kFolder + "rimbelo.mid", kFolder + "yatta.mid", kFolder + "dameda.mid"};
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures appear as they come
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "cpu") return cpu(std::atof(args[1].c_str()), {args.begin() + 2, args.end()});
  if (args.size() == 2 && args[0] == "sink") return sink(args[1]);
  if (args.size() >= 3 && args[0] == "render") return render(args[1], {args.begin() + 2, args.end()});
  Recorder rec;
  SdlMultimedia mm{{rec.tap(), {}}};
  const auto t = SteadyClock::now();
  if (!warm(mm)) return 1;
  if (!args.empty() && args[0] == "seams") {
    seams(mm, rec, rec, args.size() > 1 ? std::vector<std::string>(args.begin() + 1, args.end()) : ourTunes());
    return 0;
  }
  std::printf("SDL audio driver: %s; mixer buffer %d frames (%.1f ms); stops fade over %.1f ms\n",
              std::getenv("SDL_AUDIODRIVER"), SdlAudioWorker::kBufferFrames,
              SdlAudioWorker::kBufferFrames * 1000.0 / kRate, SdlAudioWorker::kRampFrames * 1000.0 / kRate);
  std::printf("  %-46s %7.1f ms (on the audio thread, soundfont included)\n", "warm-up to ready:", msSince(t));
  effectLatency(mm, rec);
  stopSteps(mm, rec);
  if (args.empty() || args[0] != "effects") seams(mm, rec, rec, ourTunes());
  return 0;
}
