// The one thread that calls SDL2_mixer: opens the audio output, plays effects and the tune,
// keeps the playback clock (frames that have left the mixer), fades every sound it stops,
// and holds the output still while nothing sounds.
#include "platform/audio/sdl_audio_worker.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/audio/default_sound.h"
#include "platform/audio/midi_length.h"
#include "platform/audio/soundfont.h"
#include "platform/audio/tune_synth.h"

namespace {

// SDL_mixer is one per process: the first worker to open it owns it until it closes it.
std::atomic<SdlAudioWorker*> mixerOwner{nullptr};

constexpr int kBytesPerFrame = 2 * SdlAudioWorker::kChannels;

// A fade on the worker waits for the audio thread; should that thread stall, the worker
// goes on after this long rather than hang.
constexpr auto kLongestFade = std::chrono::milliseconds(500);

// The whole file in one read; nothing when it is missing, unreadable, empty or larger than limit.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::uintmax_t limit) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size <= 0 || static_cast<std::uintmax_t>(size) > limit) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

// SDL2_mixer does not say which output it opened. It is the one output of this process
// that plays (the worker that owns the mixer is the only one to open audio), found among
// the ids SDL gives out; 0 when there is not exactly one.
SDL_AudioDeviceID mixerDevice() {
  SDL_AudioDeviceID found = 0;
  for (SDL_AudioDeviceID id = 2; id <= 32; ++id) {
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_PLAYING) continue;
    if (found != 0) return 0;
    found = id;
  }
  return found;
}

template <typename Done>
void waitUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kLongestFade;
  while (!done() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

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
  post({Request::Kind::Effect, path, ticket, false});
}
void SdlAudioWorker::loadMusic(const std::string& path, std::uint64_t openId, bool midi) {
  post({Request::Kind::Load, path, openId, midi});
}
void SdlAudioWorker::playMusic(std::uint64_t run, bool fromStart) {
  post({Request::Kind::Play, {}, run, fromStart});
}
void SdlAudioWorker::pauseMusic() { post({Request::Kind::Pause, {}, 0, false}); }
void SdlAudioWorker::freeMusic() { post({Request::Kind::Free, {}, 0, false}); }

bool SdlAudioWorker::musicEnded(std::uint64_t run) const {
  if (run == 0) return false;
  if (finishedRun_.load() == run) return true;
  std::lock_guard<std::mutex> lock(clockMutex_);
  if (clock_.run != run) return false;
  const double at = clock_.paused ? clock_.pausedSeconds
                                  : clock_.baseSeconds + static_cast<double>(frames_.load() - clock_.startFrame) / kSampleRate;
  return at >= clockLength_;
}

bool SdlAudioWorker::effectDone(std::uint64_t ticket) const {
  std::lock_guard<std::mutex> lock(effectMutex_);
  if (ticket < lastEffectTicket_) return true;  // cut off by a later effect
  if (ticket > lastEffectTicket_) return false;  // not started yet
  return frames_.load() >= lastEffectEnd_;
}

// Requests are carried out in order; between them, whenever the queue runs dry, the output
// is held still if nothing sounds. At the end what was asked is still carried out (a
// "stop bgm" just before the program ends fades like any other).
void SdlAudioWorker::run() {
  openDevice();
  std::optional<std::chrono::milliseconds> lookAgain;
  for (;;) {
    Request r;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto ready = [this] { return stopping_ || !queue_.empty(); };
      if (lookAgain) queueCv_.wait_for(lock, *lookAgain, ready);
      else queueCv_.wait(lock, ready);
      if (queue_.empty()) {
        if (stopping_) break;
        lock.unlock();
        lookAgain = holdWhenSilent();
        continue;
      }
      r = std::move(queue_.front());
      queue_.pop_front();
    }
    handle(r);
    bool more;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      more = !queue_.empty();
    }
    lookAgain = more ? std::optional<std::chrono::milliseconds>(0) : holdWhenSilent();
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
  // The exact format, converted by SDL if the device differs, so the clock counts true frames.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
    warn_(std::string("rimbelo: cannot open the audio output (") + SDL_GetError() +
          "); playing in silence");
    closeDevice();
    settle(State::NoDevice);
    return;
  }
  mixerOpen_ = true;
  device_ = mixerDevice();
  // Two channels: a new effect starts on one while the one it cuts off fades on the other.
  Mix_AllocateChannels(2);
  Mix_SetPostMix(&SdlAudioWorker::postMix, this);
  defaultPcm_ = defaultSoundSamples(kSampleRate, kChannels);
  defaultChunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(defaultPcm_.data()),
                                    static_cast<Uint32>(defaultPcm_.size() * sizeof(std::int16_t)));
  hold();  // nothing sounds yet

  // The soundfont is read now, so that the first tune does not wait for it.
  if (const auto soundfont = findSoundfont(); !soundfont) {
    warn_("rimbelo: no General MIDI soundfont (install the timgm6mb-soundfont package or set "
          "SDL_SOUNDFONTS); playing without music");
  } else {
    TuneSynth::Settings settings;
    settings.sampleRate = kSampleRate;
    std::string why;
    synth_ = TuneSynth::create(*soundfont, settings, &why);
    if (synth_) midiAvailable_.store(true);
    else warn_("rimbelo: " + why + "; playing without music");
  }
  settle(State::Ready);
}

void SdlAudioWorker::closeDevice() {
  if (mixerOpen_) {
    release();  // the fades below need the audio thread
    for (int channel = 0; channel < 2; ++channel) {
      Ramp& ramp = effectRamps_[static_cast<std::size_t>(channel)];
      if (Mix_Playing(channel)) ramp.fadeOut();
      else ramp.jumpTo(false);
    }
    waitUntil([this] { return effectRamps_[0].silent() && effectRamps_[1].silent(); });
    Mix_HaltChannel(-1);
    freeTune();
    for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
    effects_.clear();
    if (defaultChunk_) Mix_FreeChunk(defaultChunk_);
    defaultChunk_ = nullptr;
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

// The output is held by keeping the mixer's lock: SDL's audio thread then waits at it
// instead of mixing and writing silence a hundred times a second. Released, the thread
// mixes its next buffer at once, with whatever was just started in it.
void SdlAudioWorker::hold() {
  if (held_.load() || device_ == 0) return;
  SDL_LockAudioDevice(device_);
  held_.store(true);
}

void SdlAudioWorker::release() {
  if (!held_.load()) return;
  held_.store(false);
  SDL_UnlockAudioDevice(device_);
}

// Holds the output when nothing sounds; otherwise says when to look again.
std::optional<std::chrono::milliseconds> SdlAudioWorker::holdWhenSilent() {
  if (!mixerOpen_ || held_.load()) return std::nullopt;
  bool fading = false;
  for (int channel = 0; channel < 2; ++channel) {
    if (effectRamps_[static_cast<std::size_t>(channel)].silent() && Mix_Playing(channel)) Mix_HaltChannel(channel);
    if (Mix_Playing(channel) && !effectRamps_[static_cast<std::size_t>(channel)].full()) fading = true;
  }
  const bool effects = Mix_Playing(-1) > 0;
  const bool tuneDone = tune_.synth ? synth_->quiet() : finishedRun_.load() == currentRun_.load();
  const bool music = musicHooked_ && !musicRamp_.silent() && !tuneDone;
  if (!effects && !music) {
    hold();
    return std::nullopt;
  }
  if (fading || (musicHooked_ && !musicRamp_.silent() && !musicRamp_.full())) return std::chrono::milliseconds(5);
  if (effects) return std::chrono::milliseconds(20);
  return std::chrono::milliseconds(250);  // a tune: its end comes in its own time
}

void SdlAudioWorker::handle(const Request& r) {
  if (state_.load() != State::Ready) {  // no output: requests only settle their bookkeeping
    if (r.kind == Request::Kind::Effect) finishEffect(r.id, 0);
    if (r.kind == Request::Kind::Load) loadFailedOpenId_.store(r.id);
    return;
  }
  release();
  switch (r.kind) {
    case Request::Kind::Effect: doEffect(r); break;
    case Request::Kind::Load: doLoad(r); break;
    case Request::Kind::Play: doPlay(r); break;
    case Request::Kind::Pause: doPause(); break;
    case Request::Kind::Free: freeTune(); break;
  }
}

void SdlAudioWorker::finishEffect(std::uint64_t ticket, std::uint64_t endFrame) {
  std::lock_guard<std::mutex> lock(effectMutex_);
  lastEffectTicket_ = ticket;
  lastEffectEnd_ = endFrame;
}

// A wave file that cannot be read, or holds no samples, plays the default sound; it is not
// kept, as the file may turn up or be mended later.
Mix_Chunk* SdlAudioWorker::effectChunk(const std::string& path) {
  if (const auto it = effects_.find(path); it != effects_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (chunk && chunk->alen < static_cast<Uint32>(kBytesPerFrame)) {
    Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
  if (!chunk) return defaultChunk_;
  effects_.emplace(path, chunk);
  return chunk;
}

void SdlAudioWorker::effectRamp(int, void* stream, int length, void* ramp) {
  static_cast<Ramp*>(ramp)->apply(static_cast<std::int16_t*>(stream), length / kBytesPerFrame, kChannels);
}

// The effect still sounding fades out on its channel while the new one starts at once on
// the other, both in the same buffer.
void SdlAudioWorker::doEffect(const Request& r) {
  Mix_Chunk* chunk = effectChunk(r.path);
  const int next = 1 - lastChannel_;
  Ramp& ramp = effectRamps_[static_cast<std::size_t>(next)];
  Mix_HaltChannel(next);  // what is left of an effect that has faded out
  ramp.jumpTo(true);
  if (device_ != 0) SDL_LockAudioDevice(device_);
  effectRamps_[static_cast<std::size_t>(lastChannel_)].fadeOut();
  const bool started = chunk && Mix_PlayChannel(next, chunk, 0) >= 0;
  if (started) Mix_RegisterEffect(next, &SdlAudioWorker::effectRamp, nullptr, &ramp);
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
  if (!started) {
    finishEffect(r.id, 0);
    return;
  }
  lastChannel_ = next;
  // Read after the start: the first frame of the effect is mixed after this count.
  finishEffect(r.id, frames_.load() + chunk->alen / kBytesPerFrame);
}

// Hooked in, the tune is rendered into every buffer the mixer fills (effects are mixed over
// it); out, it stands still, and Mix_HookMusic has waited for the buffer being filled, so
// the tune is then the worker's to change.
void SdlAudioWorker::hookMusic(bool on) {
  if (on == musicHooked_) return;
  Mix_HookMusic(on ? &SdlAudioWorker::musicHook : nullptr, on ? this : nullptr);
  musicHooked_ = on;
}

void SdlAudioWorker::fadeOutMusic() {
  musicRamp_.fadeOut();
  if (musicHooked_) waitUntil([this] { return musicRamp_.silent(); });
}

void SdlAudioWorker::freeTune() {
  fadeOutMusic();
  hookMusic(false);
  if (tune_.synth) synth_->unload();
  if (tune_.wave) Mix_FreeChunk(tune_.wave);
  tune_ = Tune{};
  std::lock_guard<std::mutex> lock(clockMutex_);
  clock_ = Clock{};
}

void SdlAudioWorker::doLoad(const Request& r) {
  freeTune();  // never more than one tune in memory
  tune_.openId = r.id;
  tune_.fresh = true;
  const bool midi = r.flag;
  const auto bytes = readWholeFile(r.path, kLargestTune);
  if (!bytes || (midi && !synth_)) {
    loadFailedOpenId_.store(r.id);
    return;
  }
  if (midi) {
    const auto seconds = midiLengthSeconds(*bytes);
    if (!seconds || !synth_->load(*bytes)) {
      loadFailedOpenId_.store(r.id);
      return;
    }
    tune_.synth = true;
    tune_.lengthSeconds = *seconds;
  } else {
    tune_.wave = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!tune_.wave || tune_.wave->alen < static_cast<Uint32>(kBytesPerFrame)) {
      if (tune_.wave) Mix_FreeChunk(tune_.wave);
      tune_.wave = nullptr;
      loadFailedOpenId_.store(r.id);
      return;
    }
    tune_.lengthSeconds = static_cast<double>(tune_.wave->alen / kBytesPerFrame) / kSampleRate;
  }
  tune_.loaded = true;
  std::lock_guard<std::mutex> lock(clockMutex_);
  clockLength_ = tune_.lengthSeconds;
}

double SdlAudioWorker::positionNow() const {
  std::lock_guard<std::mutex> lock(clockMutex_);
  if (clock_.paused) return clock_.pausedSeconds;
  return clock_.baseSeconds + static_cast<double>(frames_.load() - clock_.startFrame) / kSampleRate;
}

void SdlAudioWorker::doPlay(const Request& r) {
  if (!tune_.loaded) return;
  bool paused;
  double pausedAt;
  {
    std::lock_guard<std::mutex> lock(clockMutex_);
    paused = clock_.paused;
    pausedAt = clock_.pausedSeconds;
  }
  if (!r.flag && paused && !tune_.fresh) {  // carry on from where "stop" left it, fading in
    currentRun_.store(r.id);
    {
      std::lock_guard<std::mutex> lock(clockMutex_);
      clock_ = Clock{r.id, pausedAt, frames_.load(), false, 0};
    }
    musicRamp_.fadeIn();
    return;
  }
  // From the top, whatever it was doing: what still sounds fades out first.
  fadeOutMusic();
  hookMusic(false);
  if (tune_.synth) {
    if ((!tune_.fresh && !synth_->rewind()) || !synth_->start()) {
      loadFailedOpenId_.store(tune_.openId);
      return;
    }
  }
  waveFrame_ = 0;
  tune_.fresh = false;
  currentRun_.store(r.id);
  {
    std::lock_guard<std::mutex> lock(clockMutex_);
    clock_ = Clock{r.id, 0, frames_.load(), false, 0};
  }
  musicRamp_.jumpTo(true);
  hookMusic(true);
}

void SdlAudioWorker::doPause() {
  if (!tune_.loaded) return;
  const double at = positionNow();
  musicRamp_.fadeOut();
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

void SdlAudioWorker::renderWave(std::int16_t* out, int frames) {
  const std::size_t total = tune_.wave->alen / kBytesPerFrame;
  const auto* pcm = reinterpret_cast<const std::int16_t*>(tune_.wave->abuf);
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(frames), total - std::min(total, waveFrame_));
  std::memcpy(out, pcm + waveFrame_ * kChannels, count * kBytesPerFrame);
  waveFrame_ += count;
  if (waveFrame_ >= total) finishedRun_.store(currentRun_.load());
}

// While the ramp is silent the tune stands still: the synthesiser's player follows the
// frames it renders, and the mixer's silence stays in the buffer.
void SdlAudioWorker::musicHook(void* self, std::uint8_t* stream, int length) {
  auto* worker = static_cast<SdlAudioWorker*>(self);
  if (worker->musicRamp_.silent()) return;
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const int frames = length / kBytesPerFrame;
  if (worker->tune_.synth) {
    worker->synth_->render(out, frames);
    if (worker->synth_->finished()) worker->finishedRun_.store(worker->currentRun_.load());
  } else {
    worker->renderWave(out, frames);
  }
  worker->musicRamp_.apply(out, frames, kChannels);
}
