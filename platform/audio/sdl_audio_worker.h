// The one thread that calls SDL2_mixer: opens the audio output, plays effects and the tune,
// keeps the playback clock (frames that have left the mixer), fades every sound it stops,
// and holds the output still while nothing sounds.
#pragma once

#include <SDL_audio.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/ramp.h"

struct Mix_Chunk;
class TuneSynth;

class SdlAudioWorker {
public:
  // Sees every buffer that leaves the mixer (interleaved signed 16-bit stereo), on SDL's
  // audio thread; it must not call back into this object or into SDL.
  using OutputTap = std::function<void(const std::int16_t* samples, std::size_t count)>;
  // Receives the one line that says why the program plays in silence or without music.
  using Warning = std::function<void(const std::string&)>;

  enum class State { Cold, Opening, Ready, NoDevice };

  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBufferFrames = 512;  // about 12 ms, so effects start promptly
  static constexpr int kRampFrames = kSampleRate * 8 / 1000;  // every stop fades over 8 ms
  static constexpr std::uintmax_t kLargestTune = 4u << 20;    // bytes; far above any real tune

  SdlAudioWorker(OutputTap tap, Warning warn);
  ~SdlAudioWorker();  // carries out what was asked, fades, closes the mixer and SDL audio
  SdlAudioWorker(const SdlAudioWorker&) = delete;
  SdlAudioWorker& operator=(const SdlAudioWorker&) = delete;

  // Starts the thread, which opens the audio output and reads the soundfont; idempotent.
  void start();
  State state() const { return state_.load(); }
  bool waitUntilSettled(std::chrono::milliseconds timeout) const;  // Ready or NoDevice
  bool midiAvailable() const { return midiAvailable_.load(); }     // meaningful once Ready

  // Requests, carried out one after another on the worker thread.
  void playEffect(const std::string& path, std::uint64_t ticket);
  void loadMusic(const std::string& path, std::uint64_t openId, bool midi);  // read once, there
  void playMusic(std::uint64_t run, bool fromStart);  // a run is one stretch of playing
  void pauseMusic();
  void freeMusic();

  // Observations, from any thread.
  bool musicEnded(std::uint64_t run) const;  // that run has played to its last event
  bool musicLoadFailed(std::uint64_t openId) const { return loadFailedOpenId_.load() == openId; }
  bool effectDone(std::uint64_t ticket) const;
  // Nothing sounds, nothing is asked for, and the output is held still (no mixing at all).
  bool outputHeld() const { return held_.load(); }

private:
  struct Request {
    enum class Kind { Effect, Load, Play, Pause, Free } kind;
    std::string path;
    std::uint64_t id = 0;
    bool flag = false;
  };
  struct Clock {
    std::uint64_t run = 0;
    double baseSeconds = 0;
    std::uint64_t startFrame = 0;
    bool paused = false;
    double pausedSeconds = 0;
  };
  struct Tune {
    std::uint64_t openId = 0;
    bool loaded = false;
    bool synth = false;             // plays on synth_; otherwise a wave in wave
    bool fresh = false;             // loaded and not played yet
    double lengthSeconds = 0;
    Mix_Chunk* wave = nullptr;      // in the output's format
  };

  void post(Request r);
  void run();
  void openDevice();
  void closeDevice();
  void handle(const Request& r);
  void doEffect(const Request& r);
  void doLoad(const Request& r);
  void doPlay(const Request& r);
  void doPause();
  void freeTune();
  void hookMusic(bool on);
  void fadeOutMusic();  // returns once the tune is silent
  Mix_Chunk* effectChunk(const std::string& path);
  double positionNow() const;
  void finishEffect(std::uint64_t ticket, std::uint64_t endFrame);
  void settle(State s);
  std::optional<std::chrono::milliseconds> holdWhenSilent();
  void hold();
  void release();

  static void postMix(void* self, std::uint8_t* stream, int length);
  static void musicHook(void* self, std::uint8_t* stream, int length);
  static void effectRamp(int channel, void* stream, int length, void* ramp);
  void renderWave(std::int16_t* out, int frames);

  const OutputTap tap_;
  const Warning warn_;

  mutable std::mutex mutex_;  // the queue and the state change
  mutable std::condition_variable queueCv_;
  mutable std::condition_variable settledCv_;
  std::deque<Request> queue_;
  bool stopping_ = false;
  std::thread thread_;

  std::atomic<State> state_{State::Cold};
  std::atomic<bool> midiAvailable_{false};
  std::atomic<bool> held_{false};
  std::atomic<std::uint64_t> frames_{0};
  std::atomic<std::uint64_t> currentRun_{0};
  std::atomic<std::uint64_t> finishedRun_{0};
  std::atomic<std::uint64_t> loadFailedOpenId_{0};

  mutable std::mutex clockMutex_;  // clock_ and the length of the tune it times
  Clock clock_;
  double clockLength_ = 0;

  mutable std::mutex effectMutex_;
  std::uint64_t lastEffectTicket_ = 0;
  std::uint64_t lastEffectEnd_ = 0;

  // Shared with the audio thread: the ramps, and while the music hook is in, the tune.
  Ramp musicRamp_{kRampFrames};
  std::array<Ramp, 2> effectRamps_{Ramp(kRampFrames), Ramp(kRampFrames)};
  Tune tune_;
  std::unique_ptr<TuneSynth> synth_;
  std::size_t waveFrame_ = 0;  // audio thread while hooked

  // Worker-thread only.
  bool sdlAudio_ = false;
  bool mixerOpen_ = false;
  bool ownsMixer_ = false;
  SDL_AudioDeviceID device_ = 0;  // the output the mixer opened; 0 when it cannot be told
  bool musicHooked_ = false;
  int lastChannel_ = 1;
  std::map<std::string, Mix_Chunk*> effects_;
  std::vector<std::int16_t> defaultPcm_;
  Mix_Chunk* defaultChunk_ = nullptr;
};
