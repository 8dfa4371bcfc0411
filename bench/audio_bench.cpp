// rimbelo_audio_bench: prints how fast our sound stand-in answers (effect latency, MIDI open
// cost, the gap when a tune comes round again), and renders sounds to raw files for listening.
//
//   rimbelo_audio_bench                 the figures, on SDL's dummy driver unless told otherwise
//   rimbelo_audio_bench render DIR F... each file F played through the mixer into DIR/<F>.raw
//                                       (SDL's disk driver; signed 16-bit stereo, 44100 Hz)
//   rimbelo_audio_bench play F SECONDS  plays tune F as the game does (looping) and prints the
//                                       CPU share of every thread and the peak resident memory
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>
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
constexpr int kMusicOnset = 2000;  // a note starting, well above a dying tail
const std::string kFolder = std::string(RIMBELO_BINARY_DIR) + "/";

double msSince(SteadyClock::time_point t) { return Ms(SteadyClock::now() - t).count(); }

// Watches the mixer's output: frames, the last non-silent frame, and the moment the first
// sample above a level appears after arm() (any non-silent one unless told otherwise;
// a tune's restart is told from the tail of its last notes by a higher level).
class Probe {
public:
  static constexpr int kSilent = 8;
  SdlMultimedia::OutputTap tap() {
    return [this](const std::int16_t* s, std::size_t count) {
      const auto now = SteadyClock::now().time_since_epoch().count();
      std::uint64_t frame = frames_.load();
      for (std::size_t i = 0; i + 1 < count; i += 2, ++frame) {
        if (std::abs(s[i]) > kSilent || std::abs(s[i + 1]) > kSilent) {
          lastLoud_.store(frame);
          everLoud_.store(true);
        }
        if (std::max(std::abs(s[i]), std::abs(s[i + 1])) > level_.load() && armed_.exchange(false)) {
          firstLoudAt_.store(now);
        }
      }
      frames_.store(frame);
    };
  }
  void arm(int level = kSilent) {
    level_.store(level);
    firstLoudAt_.store(0);
    armed_.store(true);
  }
  bool waitFirstLoud(SteadyClock::time_point since, double& ms, double timeoutMs = 5000) {
    while (firstLoudAt_.load() == 0) {
      if (msSince(since) > timeoutMs) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ms = Ms(SteadyClock::time_point(SteadyClock::duration(firstLoudAt_.load())) - since).count();
    return true;
  }
  // The tap marks loud frames before it counts them in, so the count is read first and a
  // buffer still being looked at reads as not quiet.
  std::uint64_t quietFrames() const {
    const std::uint64_t all = frames_.load();
    if (!everLoud_.load()) return all;
    const std::uint64_t last = lastLoud_.load();
    return last + 1 >= all ? 0 : all - last - 1;
  }
  void waitQuiet(double seconds) {
    const auto start = SteadyClock::now();
    while (quietFrames() < seconds * kRate && msSince(start) < 10000)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::uint64_t frames() const { return frames_.load(); }

private:
  std::atomic<std::uint64_t> frames_{0}, lastLoud_{0};
  std::atomic<bool> everLoud_{false}, armed_{false};
  std::atomic<int> level_{kSilent};
  std::atomic<SteadyClock::rep> firstLoudAt_{0};
};

struct Stats {
  std::vector<double> values;
  void add(double v) { values.push_back(v); }
  void print(const char* what, const char* unit = "ms") {
    if (values.empty()) {
      std::printf("  %-44s no samples\n", what);
      return;
    }
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    std::printf("  %-44s min %7.2f  median %7.2f  p95 %7.2f  max %7.2f %s  (n=%zu)\n", what, v.front(),
                v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)], v.back(), unit, v.size());
  }
};

// What FluidSynth itself does at the end of a tune, on SDL_mixer directly (no stand-in).
void rawFluidSynthEnd(const std::string& tune) {
  const auto length = midiFileLengthSeconds(tune);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!length || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  Mix_SetSoundFonts("/usr/share/sounds/sf2/TimGM6mb.sf2");
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 512, nullptr, 0) == 0) {
    static std::atomic<std::uint64_t> frames{0};
    Mix_SetPostMix([](void*, Uint8*, int len) { frames.fetch_add(static_cast<std::uint64_t>(len / 4)); }, nullptr);
    if (Mix_Music* music = Mix_LoadMUS(tune.c_str())) {
      Mix_PlayMusic(music, 0);
      const std::uint64_t start = frames.load();
      while (Mix_PlayingMusic()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const double played = static_cast<double>(frames.load() - start) / kRate;
      std::printf("  %-44s last event at %.2f s, player says playing until %.2f s (+%.2f s)\n",
                  "FluidSynth alone, yatta.mid:", *length, played, played - *length);
      Mix_FreeMusic(music);
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
  }
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int figures() {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::printf("SDL audio driver: %s; mixer buffer %d frames (%.1f ms)\n", std::getenv("SDL_AUDIODRIVER"),
              SdlAudioWorker::kBufferFrames, SdlAudioWorker::kBufferFrames * 1000.0 / kRate);

  std::printf("\nEnd of a tune\n");
  rawFluidSynthEnd(kFolder + "yatta.mid");

  Probe probe;
  std::printf("\nStart-up (window thread)\n");
  auto t = SteadyClock::now();
  SdlMultimedia mm{{probe.tap(), {}}};
  std::printf("  %-44s %7.3f ms\n", "constructor:", msSince(t));
  t = SteadyClock::now();
  mm.warmUp();
  std::printf("  %-44s %7.3f ms\n", "warmUp() call:", msSince(t));
  mm.waitUntilWarm(std::chrono::seconds(10));
  std::printf("  %-44s %7.2f ms (on the audio thread, soundfont included)\n", "audio output ready after:", msSince(t));
  if (mm.audioState() != SdlMultimedia::AudioState::Ready) {
    std::printf("no audio output; nothing more to measure\n");
    return 1;
  }

  std::printf("\nEffects: sndPlaySound call to the first non-silent sample out of the mixer\n");
  for (const char* name : {"sentaku.wav", "toru.wav", "torikesi.wav"}) {
    Stats first, later, call;
    for (int i = 0; i < 25; ++i) {
      probe.waitQuiet(0.05);
      probe.arm();
      const auto start = SteadyClock::now();
      mm.sndPlaySound(kFolder + name, Multimedia::kSndAsync);
      call.add(msSince(start));
      double ms;
      if (probe.waitFirstLoud(start, ms)) (i == 0 ? first : later).add(ms);
    }
    first.print((std::string(name) + ", first (decoded now):").c_str());
    later.print((std::string(name) + ", cached:").c_str());
    call.print((std::string(name) + ", time inside the call:").c_str());
  }

  std::printf("\nMusic: open + play (as switching the music does)\n");
  Stats openCall, startMs;
  for (int i = 0; i < 4; ++i) {
    const std::string tune = kFolder + (i % 2 == 0 ? "yatta.mid" : "dameda.mid");
    mm.mciSendString("stop bgm", nullptr, 0);
    mm.mciSendString("close bgm", nullptr, 0);
    probe.waitQuiet(0.2);
    probe.arm(kMusicOnset);
    const auto start = SteadyClock::now();
    mm.mciSendString("open \"" + tune + "\" alias bgm", nullptr, 0);
    mm.mciSendString("play bgm", nullptr, 0);
    const double callMs = msSince(start);
    double ms = -1;
    probe.waitFirstLoud(start, ms);
    std::printf("  open %d: %.3f ms on the calling thread; first notes after %.1f ms\n", i + 1, callMs, ms);
    if (i > 0) {
      openCall.add(callMs);
      startMs.add(ms);
    }
  }
  mm.mciSendString("stop bgm", nullptr, 0);
  mm.mciSendString("close bgm", nullptr, 0);

  std::printf("\nLoop gap: end of yatta.mid to its restart by the 1 s loop check (Timer2)\n");
  {
    Sound sound(mm);
    const auto length = midiFileLengthSeconds(kFolder + "yatta.mid").value_or(0);
    sound.startMusic(kFolder + "yatta.mid");
    std::atomic<bool> stop{false};
    std::atomic<SteadyClock::rep> endSeen{0};
    std::thread watcher([&] {  // notes when the status first says "stopped" each time round
      bool was = false;
      while (!stop.load()) {
        char reply[256] = {};
        mm.mciSendString("status bgm mode", reply, 255);
        const bool stopped = std::string(reply) == "stopped";
        if (stopped && !was) endSeen.store(SteadyClock::now().time_since_epoch().count());
        was = stopped;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
    Stats gaps, commandGaps;
    auto tick = SteadyClock::now() + std::chrono::milliseconds(1000);
    int loops = 0;
    while (loops < 5) {
      std::this_thread::sleep_until(tick);
      tick += std::chrono::milliseconds(1000);
      if (endSeen.load() == 0) {
        sound.loopCheck();
        continue;
      }
      probe.arm(kMusicOnset);
      const SteadyClock::time_point end{SteadyClock::duration(endSeen.exchange(0))};
      commandGaps.add(msSince(end));
      sound.loopCheck();
      double ms;
      if (probe.waitFirstLoud(end, ms)) gaps.add(ms);
      ++loops;
    }
    stop.store(true);
    watcher.join();
    sound.stopMusic();
    std::printf("  tune length %.2f s\n", length);
    commandGaps.print("end of tune to \"play bgm from 0\":");
    gaps.print("end of tune to its first notes again:");
  }

  std::printf("\nSummary over later opens\n");
  openCall.print("open + play, calling thread:");
  startMs.print("open + play to first notes:");
  return 0;
}

// Plays each file to its end through the stand-in with SDL's disk driver, one raw file each.
int render(const std::string& folder, const std::vector<std::string>& files) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as it can mix; the clock counts frames
  for (const std::string& file : files) {
    const std::string out = folder + "/" + std::filesystem::path(file).filename().string() + ".raw";
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    Probe probe;
    SdlMultimedia mm{{probe.tap(), {}}};
    mm.warmUp();
    mm.waitUntilWarm(std::chrono::seconds(10));
    if (mm.audioState() != SdlMultimedia::AudioState::Ready) return 1;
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
    const std::uint64_t end = probe.frames();
    while (probe.frames() < end + kRate) std::this_thread::sleep_for(std::chrono::milliseconds(5));  // 1 s of tail
    std::printf("%s: %.2f s played to its end\n", out.c_str(), static_cast<double>(end) / kRate);
  }
  return 0;
}

// Nanoseconds on a CPU of every thread, by thread id and name; from schedstat, finer than
// the clock ticks of stat.
std::map<std::string, double> threadTicks() {
  std::map<std::string, double> ns;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(entry.path() / "comm"), stat(entry.path() / "schedstat");
    std::string name;
    std::getline(comm, name);
    double onCpu = 0;
    if (stat >> onCpu) ns[entry.path().filename().string() + " " + name] = onCpu;
  }
  return ns;
}

long statusKib(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
  return -1;
}

// The game's way with a tune: open, play, and every second play it again once it has stopped.
// Runs the game's loop check once a second for that long and prints the CPU share of
// every thread that used any, and of the whole process.
void measureCpu(const char* what, double seconds, Sound* sound) {
  const auto before = threadTicks();
  const auto start = SteadyClock::now();
  auto tick = start;
  while (msSince(start) < seconds * 1000) {
    tick += std::chrono::milliseconds(1000);
    std::this_thread::sleep_until(tick);
    if (sound) sound->loopCheck();
  }
  const double wall = msSince(start) / 1000;
  const auto after = threadTicks();
  double process = 0;
  for (const auto& [name, t] : after) {
    const auto it = before.find(name);
    const double share = 100.0 * (t - (it == before.end() ? 0 : it->second)) / 1e9 / wall;
    process += share;  // threads that ended meanwhile are left out
    if (share >= 0.01) std::printf("  thread %-28s %6.2f %%\n", name.c_str(), share);
  }
  std::printf("%s: cpu %.2f %% of a core over %.1f s; resident %ld KiB, peak %ld KiB\n", what, process,
              wall, statusKib("VmRSS:"), statusKib("VmHWM:"));
}

// The game's way with a tune: open, play, and every second play it again once it has stopped.
int play(const std::string& file, double seconds) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlMultimedia mm;
  mm.warmUp();
  mm.waitUntilWarm(std::chrono::seconds(10));
  if (mm.audioState() != SdlMultimedia::AudioState::Ready) return 1;
  measureCpu("output open, no tune", seconds, nullptr);
  Sound sound(mm);
  sound.startMusic(file);
  std::this_thread::sleep_for(std::chrono::seconds(2));  // as measure.sh: the tune is opened and starts
  measureCpu("tune playing", seconds, &sound);
  sound.stopMusic();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "play") return play(argv[2], std::atof(argv[3]));
  if (argc >= 4 && std::string(argv[1]) == "render")
    return render(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  return figures();
}
