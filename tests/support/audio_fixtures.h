// Helpers for the audio tests: a scratch folder, tiny tune and wave fixtures, a meter on
// the mixer's output, and bounded waits on a condition.
#pragma once


#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sdl_multimedia.h"
#include "tools/soundgen/smf_writer.h"
#include "tools/soundgen/wave_writer.h"

namespace audiotest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rimbelo-audio-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A piano tune at 120 beats a minute (one tick = 1/960 s): loud notes at the given ticks,
// each 0.2 s long, the file ending at endTick.
inline std::vector<std::uint8_t> tuneBytes(std::vector<std::uint32_t> noteTicks, std::uint32_t endTick) {
  soundgen::SmfTrack track;
  track.tempo(0, 120);
  track.program(0, 0, 0);
  for (std::uint32_t tick : noteTicks) track.note(tick, 192, 0, 72, 120);
  track.endAt(endTick);
  return soundgen::smfFile({track}, 480);
}

// The short fixture tune: one note, 0.3 s in all.
inline std::string writeShortTune(const ScratchFolder& folder, const std::string& name = "short.mid") {
  writeBytes(folder.file(name), tuneBytes({0}, 288));
  return folder.file(name);
}

// The largest sample-to-sample change of the tone below: 12000 at 440 Hz.
constexpr int kToneStep = static_cast<int>(12000 * 2 * M_PI * 440 / 44100) + 1;

// A sine wave effect of the given length, with 5 ms fades.
inline std::string writeToneWave(const ScratchFolder& folder, const std::string& name, double seconds) {
  const int rate = 44100;
  const auto count = static_cast<std::size_t>(seconds * rate);
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double fade = std::min({1.0, i / (0.005 * rate), (count - 1 - i) / (0.005 * rate)});
    samples[i] = static_cast<std::int16_t>(12000 * fade * std::sin(2 * M_PI * 440 * i / rate));
  }
  writeBytes(folder.file(name), soundgen::waveFile(samples, rate));
  return folder.file(name);
}

// Counts what leaves the mixer: every frame, the loud ones, where the last loud one was,
// and the largest change from one sample to the next (a click shows there).
class OutputMeter {
public:
  static constexpr int kLoud = 300;  // about -40 dB of full scale

  SdlMultimedia::OutputTap tap() {
    return [this](const std::int16_t* samples, std::size_t count) {
      std::uint64_t frame = frames_.load();
      int peak = peak_.load();
      int step = step_.load();
      for (std::size_t i = 0; i + 1 < count; i += 2, ++frame) {
        const int level = std::max(std::abs(samples[i]), std::abs(samples[i + 1]));
        peak = std::max(peak, level);
        for (int c = 0; c < 2; ++c) {
          step = std::max(step, std::abs(samples[i + c] - last_[c]));
          last_[c] = samples[i + c];
        }
        if (level > kLoud) {
          lastLoudFrame_.store(frame);
          loudFrames_.fetch_add(1);
        }
      }
      peak_.store(peak);
      step_.store(step);
      frames_.store(frame);
    };
  }
  std::uint64_t frames() const { return frames_.load(); }
  std::uint64_t loudFrames() const { return loudFrames_.load(); }
  // Frames of silence since the last loud frame (all frames when nothing was loud yet).
  // The tap marks loud frames before it counts them in, so the count is read first and a
  // buffer still being metered reads as not quiet.
  std::uint64_t quietFrames() const {
    const std::uint64_t all = frames_.load();
    if (loudFrames_.load() == 0) return all;
    const std::uint64_t last = lastLoudFrame_.load();
    return last + 1 >= all ? 0 : all - last - 1;
  }
  int peak() const { return peak_.load(); }
  int largestStep() const { return step_.load(); }

private:
  int last_[2] = {0, 0};  // the audio thread's own
  std::atomic<std::uint64_t> frames_{0};
  std::atomic<std::uint64_t> loudFrames_{0};
  std::atomic<std::uint64_t> lastLoudFrame_{0};
  std::atomic<int> peak_{0};
  std::atomic<int> step_{0};
};

// Collects the warning lines instead of printing them.
struct Warnings {
  std::mutex mutex;
  std::vector<std::string> lines;
  SdlMultimedia::Warning sink() {
    return [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.push_back(line);
    };
  }
  std::vector<std::string> all() {
    std::lock_guard<std::mutex> lock(mutex);
    return lines;
  }
};

// How long a test waits for the audio side at most: every wait ends as soon as its
// condition holds, so the bound is set for a sanitizer build on a busy machine.
inline constexpr std::chrono::seconds kPatience{120};

// Polls until the condition holds; false when it still does not after the timeout.
inline bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline std::string status(SdlMultimedia& mm, std::int32_t* code = nullptr) {
  char reply[256] = {};
  const std::int32_t c = mm.mciSendString("status bgm mode", reply, 255);
  if (code) *code = c;
  return reply;
}

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1); else unsetenv(name_.c_str());
  }

private:
  std::string name_;
  std::optional<std::string> old_;
};

// Standard error, caught in a file for the life of the object.
class CapturedStandardError {
public:
  explicit CapturedStandardError(const std::string& file) : file_(file) {
    std::fflush(stderr);
    saved_ = dup(2);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    ::close(fd);
  }
  ~CapturedStandardError() { restore(); }
  std::string text() {
    restore();
    std::ifstream in(file_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::string file_;
  int saved_ = -1;
};

}  // namespace audiotest
