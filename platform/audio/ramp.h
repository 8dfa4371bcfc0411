// A gain that glides in a straight line between silence and full level over a fixed number
// of frames, applied on the audio thread: a sound stopped through it never steps from its
// level to zero between two samples.
#pragma once

#include <atomic>
#include <cstdint>

class Ramp {
public:
  explicit Ramp(int frames) : frames_(frames > 0 ? frames : 1) {}

  // From any thread: glide towards full level, or towards silence.
  void fadeIn() { on_.store(true); }
  void fadeOut() { on_.store(false); }
  // Full level or silence at once, for a sound that starts from silence. Only while
  // apply() cannot run.
  void jumpTo(bool on) {
    on_.store(on);
    level_.store(on ? frames_ : 0);
  }

  bool silent() const { return !on_.load() && level_.load() == 0; }  // faded out to the end
  bool full() const { return on_.load() && level_.load() == frames_; }
  int frames() const { return frames_; }

  // On the audio thread: scales frames of interleaved samples in place.
  void apply(std::int16_t* samples, int frames, int channels) {
    const bool on = on_.load();
    int level = level_.load();
    if (on && level == frames_) return;
    for (int i = 0; i < frames; ++i) {
      if (on && level < frames_) ++level;
      else if (!on && level > 0) --level;
      for (int c = 0; c < channels; ++c) {
        std::int16_t& s = samples[i * channels + c];
        s = static_cast<std::int16_t>(static_cast<std::int64_t>(s) * level / frames_);
      }
    }
    level_.store(level);
  }

private:
  const int frames_;
  std::atomic<bool> on_{true};
  std::atomic<int> level_{frames_};
};
