// The one thread that calls SDL2_mixer: opens the audio output, plays effects and the tune,
// and keeps the playback clock (frames that have left the mixer).
#pragma once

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

struct Mix_Chunk;
struct _Mix_Music;
class SdlFluidSynth;

class SdlAudioWorker {
public:
  // Sees every buffer that leaves the mixer (interleaved signed 16-bit stereo), on SDL's
  // audio thread; it must not call back into this object or into SDL.
  using OutputTap = std::function<void(const std::int16_t* samples, std::size_t count)>;
  // Receives the one line that says why the program plays in silence or without music.
  using Warning = std::function<void(const std::string&)>;

  enum class State { Cold, Opening, Ready, NoDevice };

  struct Timings {
    double deviceOpenMs = -1;     // SDL and mixer start-up, on this thread
    double lastMusicLoadMs = -1;  // the latest tune load, on this thread
    int musicLoads = 0;
    int soundfontLoads = 0;       // the soundfont is read once, by the first MIDI tune
    bool lastTuneChorus = false;  // the synthesiser's chorus runs for the latest MIDI tune
  };

  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBufferFrames = 512;  // about 12 ms, so effects start promptly

  SdlAudioWorker(OutputTap tap, Warning warn);
  ~SdlAudioWorker();  // halts everything, closes the mixer and SDL audio, joins the thread
  SdlAudioWorker(const SdlAudioWorker&) = delete;
  SdlAudioWorker& operator=(const SdlAudioWorker&) = delete;

  void start();  // starts the thread, which opens the audio output first; idempotent
  State state() const { return state_.load(); }
  bool waitUntilSettled(std::chrono::milliseconds timeout) const;  // Ready or NoDevice
  bool midiAvailable() const { return midiAvailable_.load(); }     // meaningful once Ready

  // Requests, carried out one after another on the worker thread.
  void playEffect(const std::string& path, std::uint64_t ticket);
  void loadMusic(const std::string& path, std::uint64_t openId, double lengthSeconds, bool midi);
  void playMusic(std::uint64_t run, bool fromStart);  // a run is one stretch of playing
  void pauseMusic();
  void freeMusic();

  // Observations, from any thread.
  std::optional<double> musicPosition(std::uint64_t run) const;  // once that run has started
  bool musicFinished(std::uint64_t run) const;  // the mixer itself ended that run
  bool musicLoadFailed(std::uint64_t openId) const { return loadFailedOpenId_.load() == openId; }
  bool effectDone(std::uint64_t ticket) const;
  std::uint64_t framesMixed() const { return frames_.load(); }
  Timings timings() const;

private:
  struct Request {
    enum class Kind { Effect, Load, Play, Pause, Free } kind;
    std::string path;
    std::uint64_t id = 0;
    double length = 0;
    bool flag = false;
  };
  struct Clock {
    std::uint64_t run = 0;
    double baseSeconds = 0;
    std::uint64_t startFrame = 0;
    bool paused = false;
    double pausedSeconds = 0;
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
  void freeCurrentMusic();
  bool ownSynth();  // our FluidSynth for MIDI tunes, made on first use; false means SDL2_mixer's
  void hookSynth(bool on);
  Mix_Chunk* effectChunk(const std::string& path);
  double positionNow() const;
  void finishEffect(std::uint64_t ticket, std::uint64_t endFrame);
  void settle(State s);

  static void postMix(void* self, std::uint8_t* stream, int length);
  static void musicFinishedHook();
  static void synthHook(void* self, std::uint8_t* stream, int length);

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
  std::atomic<std::uint64_t> frames_{0};
  std::atomic<std::uint64_t> currentRun_{0};
  std::atomic<std::uint64_t> finishedRun_{0};
  std::atomic<std::uint64_t> loadFailedOpenId_{0};

  mutable std::mutex clockMutex_;
  Clock clock_;

  mutable std::mutex effectMutex_;
  std::uint64_t lastEffectTicket_ = 0;
  std::uint64_t lastEffectEnd_ = 0;

  mutable std::mutex timingsMutex_;
  Timings timings_;

  // Worker-thread only.
  bool sdlAudio_ = false;
  bool mixerOpen_ = false;
  bool ownsMixer_ = false;
  std::map<std::string, Mix_Chunk*> effects_;
  std::vector<std::int16_t> defaultPcm_;
  Mix_Chunk* defaultChunk_ = nullptr;
  _Mix_Music* music_ = nullptr;
  std::string soundfont_;
  std::unique_ptr<SdlFluidSynth> synth_;
  bool synthTried_ = false;
  bool synthHooked_ = false;
  bool synthTune_ = false;  // the loaded tune plays on synth_
  std::string musicPath_;
  std::uint64_t musicOpenId_ = 0;
  double musicLength_ = 0;
  bool musicMidi_ = false;
  bool musicFresh_ = false;  // loaded and not played yet
};
