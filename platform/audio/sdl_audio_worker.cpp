// The one thread that calls SDL2_mixer: opens the audio output, plays effects and the tune,
// and keeps the playback clock (frames that have left the mixer).
#include "platform/sdl_audio_worker.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>
#include <iterator>

#include "platform/sdl_default_sound.h"
#include "platform/sdl_fluidsynth.h"
#include "platform/sdl_soundfont.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double msSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// SDL_mixer is one per process: the first worker to open it owns it until it closes it.
std::atomic<SdlAudioWorker*> mixerOwner{nullptr};

constexpr int kBytesPerFrame = 2 * SdlAudioWorker::kChannels;

}  // namespace

SdlAudioWorker::SdlAudioWorker(OutputTap tap, Warning warn)
    : tap_(std::move(tap)), warn_(std::move(warn)) {}

SdlAudioWorker::~SdlAudioWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queueCv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SdlAudioWorker::start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.load() != State::Cold || stopping_) return;
  state_.store(State::Opening);
  thread_ = std::thread([this] { run(); });
}

bool SdlAudioWorker::waitUntilSettled(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return settledCv_.wait_for(lock, timeout, [this] {
    const State s = state_.load();
    return s == State::Ready || s == State::NoDevice;
  });
}

void SdlAudioWorker::post(Request r) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(r));
  }
  queueCv_.notify_one();
}

void SdlAudioWorker::playEffect(const std::string& path, std::uint64_t ticket) {
  post({Request::Kind::Effect, path, ticket, 0, false});
}
void SdlAudioWorker::loadMusic(const std::string& path, std::uint64_t openId, double lengthSeconds,
                               bool midi) {
  post({Request::Kind::Load, path, openId, lengthSeconds, midi});
}
void SdlAudioWorker::playMusic(std::uint64_t run, bool fromStart) {
  post({Request::Kind::Play, {}, run, 0, fromStart});
}
void SdlAudioWorker::pauseMusic() { post({Request::Kind::Pause, {}, 0, 0, false}); }
void SdlAudioWorker::freeMusic() { post({Request::Kind::Free, {}, 0, 0, false}); }

std::optional<double> SdlAudioWorker::musicPosition(std::uint64_t run) const {
  std::lock_guard<std::mutex> lock(clockMutex_);
  if (run == 0 || clock_.run != run) return std::nullopt;
  if (clock_.paused) return clock_.pausedSeconds;
  return clock_.baseSeconds + static_cast<double>(frames_.load() - clock_.startFrame) / kSampleRate;
}

bool SdlAudioWorker::musicFinished(std::uint64_t run) const {
  return run != 0 && finishedRun_.load() == run;
}

bool SdlAudioWorker::effectDone(std::uint64_t ticket) const {
  std::lock_guard<std::mutex> lock(effectMutex_);
  if (ticket < lastEffectTicket_) return true;  // cut off by a later effect
  if (ticket > lastEffectTicket_) return false;  // not started yet
  return frames_.load() >= lastEffectEnd_;
}

SdlAudioWorker::Timings SdlAudioWorker::timings() const {
  std::lock_guard<std::mutex> lock(timingsMutex_);
  return timings_;
}

void SdlAudioWorker::run() {
  openDevice();
  for (;;) {
    Request r;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      queueCv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) break;
      r = std::move(queue_.front());
      queue_.pop_front();
    }
    handle(r);
  }
  closeDevice();
}

void SdlAudioWorker::settle(State s) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.store(s);
  }
  settledCv_.notify_all();
}

void SdlAudioWorker::openDevice() {
  const auto started = SteadyClock::now();
  SdlAudioWorker* nobody = nullptr;
  if (!mixerOwner.compare_exchange_strong(nobody, this)) {
    warn_("rimbelo: the audio output is already in use by another player in this program; sound is off");
    settle(State::NoDevice);
    return;
  }
  ownsMixer_ = true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Rimbelo");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warn_(std::string("rimbelo: no audio output (") + SDL_GetError() + "); playing in silence");
    closeDevice();
    settle(State::NoDevice);
    return;
  }
  sdlAudio_ = true;
  const auto soundfont = findSoundfont();
  if (soundfont) {
    Mix_SetSoundFonts(soundfont->c_str());
    soundfont_ = *soundfont;
  }
  // The exact format, converted by SDL if the device differs, so the clock counts true frames.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
    warn_(std::string("rimbelo: cannot open the audio output (") + SDL_GetError() +
          "); playing in silence");
    closeDevice();
    settle(State::NoDevice);
    return;
  }
  mixerOpen_ = true;
  Mix_AllocateChannels(1);  // one effect at a time: a new one cuts off the last
  Mix_SetPostMix(&SdlAudioWorker::postMix, this);
  Mix_HookMusicFinished(&SdlAudioWorker::musicFinishedHook);
  defaultPcm_ = defaultSoundSamples(kSampleRate, kChannels);
  defaultChunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(defaultPcm_.data()),
                                    static_cast<Uint32>(defaultPcm_.size() * sizeof(std::int16_t)));
  if (!soundfont) {
    warn_("rimbelo: no General MIDI soundfont (install the timgm6mb-soundfont package or set "
          "SDL_SOUNDFONTS); playing without music");
  } else if ((Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) == 0) {
    warn_(std::string("rimbelo: SDL2_mixer cannot play MIDI (") + SDL_GetError() +
          "); playing without music");
  } else {
    midiAvailable_.store(true);
  }
  {
    std::lock_guard<std::mutex> lock(timingsMutex_);
    timings_.deviceOpenMs = msSince(started);
  }
  settle(State::Ready);
}

void SdlAudioWorker::closeDevice() {
  if (mixerOpen_) {
    Mix_HaltChannel(-1);
    freeCurrentMusic();
    for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
    effects_.clear();
    if (defaultChunk_) Mix_FreeChunk(defaultChunk_);
    defaultChunk_ = nullptr;
    Mix_HookMusicFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    synth_.reset();
    Mix_Quit();
    mixerOpen_ = false;
  }
  if (sdlAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
  }
  if (ownsMixer_) {
    mixerOwner.store(nullptr);
    ownsMixer_ = false;
  }
}

void SdlAudioWorker::handle(const Request& r) {
  if (state_.load() != State::Ready) {  // no output: requests only settle their bookkeeping
    if (r.kind == Request::Kind::Effect) finishEffect(r.id, 0);
    if (r.kind == Request::Kind::Load) loadFailedOpenId_.store(r.id);
    return;
  }
  switch (r.kind) {
    case Request::Kind::Effect: doEffect(r); break;
    case Request::Kind::Load: doLoad(r); break;
    case Request::Kind::Play: doPlay(r); break;
    case Request::Kind::Pause: doPause(); break;
    case Request::Kind::Free: freeCurrentMusic(); break;
  }
}

void SdlAudioWorker::finishEffect(std::uint64_t ticket, std::uint64_t endFrame) {
  std::lock_guard<std::mutex> lock(effectMutex_);
  lastEffectTicket_ = ticket;
  lastEffectEnd_ = endFrame;
}

Mix_Chunk* SdlAudioWorker::effectChunk(const std::string& path) {
  if (const auto it = effects_.find(path); it != effects_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) return defaultChunk_;  // not cached: the file may turn up later
  effects_.emplace(path, chunk);
  return chunk;
}

void SdlAudioWorker::doEffect(const Request& r) {
  Mix_Chunk* chunk = effectChunk(r.path);
  if (!chunk || Mix_PlayChannel(0, chunk, 0) < 0) {
    finishEffect(r.id, 0);
    return;
  }
  // Read after the start: the first frame of the effect is mixed after this count.
  finishEffect(r.id, frames_.load() + chunk->alen / kBytesPerFrame);
}

// MIDI tunes play on our own FluidSynth synthesiser when it can be made: SDL2_mixer makes
// a synthesiser per tune with FluidSynth's defaults (the soundfont read again at every
// open, all of its samples in memory, 256 voices, the chorus always running), which cost
// more memory and time than our tunes need. Without it SDL2_mixer's MIDI player is used.
bool SdlAudioWorker::ownSynth() {
  if (!synthTried_ && !soundfont_.empty()) {
    synthTried_ = true;
    SdlFluidSynth::Settings settings;
    settings.sampleRate = kSampleRate;
    synth_ = SdlFluidSynth::create(soundfont_, settings, nullptr);
    if (synth_) {
      std::lock_guard<std::mutex> lock(timingsMutex_);
      ++timings_.soundfontLoads;
    }
  }
  return synth_ != nullptr;
}

// Hooked, the synthesiser renders the tune into every buffer the mixer fills (effects are
// mixed over it); unhooked, it stands still, and Mix_HookMusic has waited for the buffer
// being filled, so the synthesiser is then ours to change.
void SdlAudioWorker::hookSynth(bool on) {
  if (on == synthHooked_) return;
  Mix_HookMusic(on ? &SdlAudioWorker::synthHook : nullptr, on ? this : nullptr);
  synthHooked_ = on;
}

void SdlAudioWorker::freeCurrentMusic() {
  if (synthTune_) {
    hookSynth(false);
    synth_->unload();
    synthTune_ = false;
  }
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  std::lock_guard<std::mutex> lock(clockMutex_);
  clock_ = Clock{};
}

void SdlAudioWorker::doLoad(const Request& r) {
  freeCurrentMusic();  // never more than one tune in memory
  musicPath_ = r.path;
  musicOpenId_ = r.id;
  musicLength_ = r.length;
  musicMidi_ = r.flag;
  musicFresh_ = true;
  if (musicMidi_ && !midiAvailable_.load()) {
    loadFailedOpenId_.store(r.id);
    return;
  }
  const auto started = SteadyClock::now();
  bool loaded;
  if (musicMidi_ && ownSynth()) {
    std::ifstream in(r.path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    synthTune_ = loaded = !bytes.empty() && synth_->load(std::move(bytes));
  } else {
    music_ = Mix_LoadMUS(r.path.c_str());
    loaded = music_ != nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(timingsMutex_);
    timings_.lastMusicLoadMs = msSince(started);
    ++timings_.musicLoads;
    if (synthTune_) timings_.lastTuneChorus = synth_->chorusOn();
  }
  if (!loaded) loadFailedOpenId_.store(r.id);
}

double SdlAudioWorker::positionNow() const {
  std::lock_guard<std::mutex> lock(clockMutex_);
  if (clock_.paused) return clock_.pausedSeconds;
  return clock_.baseSeconds + static_cast<double>(frames_.load() - clock_.startFrame) / kSampleRate;
}

void SdlAudioWorker::doPlay(const Request& r) {
  if (!music_ && !synthTune_) return;
  bool paused;
  double pausedAt;
  {
    std::lock_guard<std::mutex> lock(clockMutex_);
    paused = clock_.paused;
    pausedAt = clock_.pausedSeconds;
  }
  if (!r.flag && paused && !musicFresh_) {  // carry on from where "stop" left it
    currentRun_.store(r.id);
    {
      std::lock_guard<std::mutex> lock(clockMutex_);
      clock_ = Clock{r.id, pausedAt, frames_.load(), false, 0};
    }
    if (synthTune_) hookSynth(true);
    else Mix_ResumeMusic();
    return;
  }
  if (synthTune_) {  // our player starts afresh from the top, whatever it was doing
    hookSynth(false);
    if (!musicFresh_ && !synth_->rewind()) {
      loadFailedOpenId_.store(musicOpenId_);
      return;
    }
    currentRun_.store(r.id);
    if (!synth_->start()) {
      loadFailedOpenId_.store(musicOpenId_);
      return;
    }
    musicFresh_ = false;
    {
      std::lock_guard<std::mutex> lock(clockMutex_);
      clock_ = Clock{r.id, 0, frames_.load(), false, 0};
    }
    hookSynth(true);
    return;
  }
  if (!musicFresh_ && (paused || Mix_PlayingMusic())) {
    // FluidSynth's player cannot seek here. Once it is past its last event, halting and
    // playing again starts it from the top; in the middle of a tune it would carry on
    // where it was, so the tune is loaded afresh instead. A wave tune simply restarts.
    if (!musicMidi_ || positionNow() >= musicLength_) {
      Mix_HaltMusic();
    } else {
      Mix_FreeMusic(music_);
      music_ = Mix_LoadMUS(musicPath_.c_str());
      if (!music_) {
        loadFailedOpenId_.store(musicOpenId_);
        return;
      }
    }
  }
  currentRun_.store(r.id);
  if (Mix_PlayMusic(music_, 0) != 0) {
    loadFailedOpenId_.store(musicOpenId_);
    return;
  }
  musicFresh_ = false;
  std::lock_guard<std::mutex> lock(clockMutex_);
  clock_ = Clock{r.id, 0, frames_.load(), false, 0};
}

void SdlAudioWorker::doPause() {
  if (!music_ && !synthTune_) return;
  const double at = positionNow();
  if (synthTune_) hookSynth(false);
  else Mix_PauseMusic();
  std::lock_guard<std::mutex> lock(clockMutex_);
  if (clock_.run == 0 || clock_.paused) return;
  clock_.paused = true;
  clock_.pausedSeconds = at;
}

void SdlAudioWorker::postMix(void* self, std::uint8_t* stream, int length) {
  auto* worker = static_cast<SdlAudioWorker*>(self);
  if (worker->tap_)
    worker->tap_(reinterpret_cast<const std::int16_t*>(stream),
                 static_cast<std::size_t>(length) / sizeof(std::int16_t));
  worker->frames_.fetch_add(static_cast<std::uint64_t>(length / kBytesPerFrame));
}

void SdlAudioWorker::synthHook(void* self, std::uint8_t* stream, int length) {
  auto* worker = static_cast<SdlAudioWorker*>(self);
  worker->synth_->render(reinterpret_cast<std::int16_t*>(stream), length / kBytesPerFrame);
  if (worker->synth_->finished()) worker->finishedRun_.store(worker->currentRun_.load());
}

void SdlAudioWorker::musicFinishedHook() {
  if (SdlAudioWorker* owner = mixerOwner.load()) owner->finishedRun_.store(owner->currentRun_.load());
}
