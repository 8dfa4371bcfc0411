// The one thread that calls SDL2_mixer: opens the audio output, plays effects and the tune,
// keeps the playback clock (frames that have left the mixer), fades every sound it stops,
// closes the output when nothing has sounded for a few seconds (so that a sound server can
// let its sink sleep) and opens it again at the next effect or tune, also after the output
// was lost. Every file the sound needs is read on this thread, once.
#pragma once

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

#include <SDL_mixer.h>

#include "platform/audio/ramp.h"

class TuneSynth;

class SdlAudioWorker : public std::enable_shared_from_this<SdlAudioWorker> {
public:
  // Sees every buffer that leaves the mixer (interleaved signed 16-bit stereo), on SDL's
  // audio thread; it must not call back into this object or into SDL.
  using OutputTap = std::function<void(const std::int16_t* samples, std::size_t count)>;
  // Receives the one line that says why the program plays in silence or without music, or
  // that the output was lost.
  using Warning = std::function<void(const std::string&)>;

  enum class State { Cold, Opening, Ready, NoDevice };

  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBufferFrames = 512;  // about 12 ms, so effects start promptly
  static constexpr int kRampFrames = kSampleRate * 8 / 1000;  // every stop fades over 8 ms
  static constexpr std::uintmax_t kLargestTune = 4u << 20;    // bytes; far above any real tune
  static constexpr std::uintmax_t kLargestEffect = 4u << 20;  // bytes; far above any real effect
  // The output is closed once nothing has sounded for this long.
  static constexpr std::chrono::milliseconds kCloseWhenSilentFor{2000};
  // The longest the owner waits for the thread at the end before it leaves it behind.
  static constexpr std::chrono::milliseconds kLongestEnd{3000};

  // Always made through std::make_shared: the thread keeps the worker alive while it runs.
  SdlAudioWorker(OutputTap tap, Warning warn);
  ~SdlAudioWorker();
  SdlAudioWorker(const SdlAudioWorker&) = delete;
  SdlAudioWorker& operator=(const SdlAudioWorker&) = delete;

  // Starts the thread, which opens the audio output and reads the soundfont; idempotent.
  void start();
  // Carries out what was asked, fades, closes the mixer and SDL audio, waiting at most
  // kLongestEnd for it; a thread still busy then (a read that does not return) is left to
  // finish on its own, and says nothing and taps nothing any more.
  void finish();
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
  // The code of the failure found when that tune was read (0 while it is being read, and
  // for a tune that was read well).
  std::int32_t musicLoadFailure(std::uint64_t openId) const;
  bool effectDone(std::uint64_t ticket) const;
  // Whether an effect file was found, as far as it has been looked for: nothing until it
  // has been read.
  std::optional<bool> effectFound(const std::string& path) const;
  // Nothing sounds and nothing is asked for.
  bool idle() const { return idle_.load(); }
  bool outputOpen() const { return outputOpen_.load(); }
  // Worker threads still running, whether owned or left behind at the end.
  static int running();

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
    bool synth = false;               // plays on synth_; otherwise a wave in pcm
    bool fresh = false;               // loaded and not played yet
    double lengthSeconds = 0;
    std::vector<std::int16_t> pcm;    // a wave tune, in the output's format
  };
  struct Effect {
    bool found = false;
    std::vector<std::int16_t> pcm;  // empty: the default sound plays instead
    Mix_Chunk chunk{};
  };

  void post(Request r);
  void run();
  void warmUp();
  bool openOutput();   // false when no output can be opened now
  void closeOutput();  // at once, whatever sounds
  bool ensureOutput();
  void shutDown();
  void handle(const Request& r);
  void doEffect(const Request& r);
  void doLoad(const Request& r);
  void doPlay(const Request& r);
  void doPause();
  void freeTune();
  void hookMusic(bool on);
  void fadeOutMusic();  // returns once the tune is silent
  Effect& effect(const std::string& path);
  double positionNow() const;
  void finishEffect(std::uint64_t ticket, std::uint64_t endFrame);
  void settle(State s);
  void warn(const std::string& line);
  bool outputLost();
  std::optional<std::chrono::milliseconds> tend();

  static void postMix(void* self, std::uint8_t* stream, int length);
  static void musicHook(void* self, std::uint8_t* stream, int length);
  static void effectRamp(int channel, void* stream, int length, void* ramp);
  void renderWave(std::int16_t* out, int frames);

  const OutputTap tap_;
  const Warning warn_;
  std::mutex callbacksMutex_;  // held while the tap or the warning runs
  bool callbacksOn_ = true;

  mutable std::mutex mutex_;  // the queue and the state change
  mutable std::condition_variable queueCv_;
  mutable std::condition_variable settledCv_;
  mutable std::condition_variable endedCv_;
  std::deque<Request> queue_;
  bool stopping_ = false;
  bool ended_ = false;
  std::thread thread_;

  std::atomic<State> state_{State::Cold};
  std::atomic<bool> midiAvailable_{false};
  std::atomic<bool> idle_{true};
  std::atomic<bool> outputOpen_{false};
  std::atomic<std::uint64_t> frames_{0};
  std::atomic<std::uint64_t> currentRun_{0};
  std::atomic<std::uint64_t> finishedRun_{0};
  std::atomic<std::uint64_t> loadFailedOpenId_{0};
  std::atomic<std::int32_t> loadFailure_{0};

  mutable std::mutex clockMutex_;  // clock_ and the length of the tune it times
  Clock clock_;
  double clockLength_ = 0;

  mutable std::mutex effectMutex_;  // the last effect, and what is known of effect files
  std::uint64_t lastEffectTicket_ = 0;
  std::uint64_t lastEffectEnd_ = 0;
  std::map<std::string, bool> effectFound_;

  // Shared with the audio thread: the ramps, and while the music hook is in, the tune.
  Ramp musicRamp_{kRampFrames};
  std::array<Ramp, 2> effectRamps_{Ramp(kRampFrames), Ramp(kRampFrames)};
  Tune tune_;
  std::unique_ptr<TuneSynth> synth_;
  std::size_t waveFrame_ = 0;  // audio thread while hooked

  // Worker-thread only.
  bool sdlAudio_ = false;
  bool ownsMixer_ = false;
  bool musicWanted_ = false;  // the tune is in the music hook whenever the output is open
  bool musicHooked_ = false;
  bool lostSaid_ = false;
  std::optional<std::chrono::steady_clock::time_point> silentSince_;
  int lastChannel_ = 1;
  std::map<std::string, Effect> effects_;
  Effect default_;
};
