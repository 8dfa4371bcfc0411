// The one thread that calls SDL2_mixer: opens the audio output, plays effects and the tune,
// keeps the playback clock (frames that have left the mixer), fades every sound it stops,
// closes the output when nothing has sounded for a few seconds (so that a sound server can
// let its sink sleep) and opens it again at the next effect or tune, also after the output
// was lost. Every file the sound needs is read on this thread, once.
#include "platform/audio/sdl_audio_worker.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/audio/alsa_quiet.h"
#include "platform/audio/default_sound.h"
#include "platform/audio/mci_errors.h"
#include "platform/audio/midi_length.h"
#include "platform/audio/soundfont.h"
#include "platform/audio/tune_synth.h"

namespace {

// SDL_mixer is one per process: the first worker to open it owns it until it closes it.
std::atomic<SdlAudioWorker*> mixerOwner{nullptr};
std::atomic<int> runningWorkers{0};

constexpr int kBytesPerFrame = 2 * SdlAudioWorker::kChannels;

// A fade on the worker waits for the audio thread; should that thread stall, the worker
// goes on after this long rather than hang.
constexpr auto kLongestFade = std::chrono::milliseconds(500);

// While the output is open the worker looks this often whether it was lost.
constexpr auto kLookForLoss = std::chrono::milliseconds(250);

struct FileBytes {
  std::vector<std::uint8_t> bytes;
  std::int32_t failure = mci::kOk;  // why there are none
};

// The whole file in one read: a regular file of at most limit bytes, not empty. Opened
// without waiting (a pipe under the name would wait for a writer) and looked at before it
// is read, so that a file far too large is never read at all.
FileBytes readWholeFile(const std::string& path, std::uintmax_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {{}, mci::kFileNotFound};
  FileBytes out;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    out.failure = mci::kFileNotFound;
  } else if (info.st_size == 0) {
    out.failure = mci::kUnplayableFile;
  } else if (static_cast<std::uintmax_t>(info.st_size) > limit) {
    out.failure = mci::kFileTooLarge;
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < out.bytes.size()) {
      const ssize_t n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    out.bytes.resize(got);  // a file that shrank while it was read
    if (got == 0) out.failure = mci::kUnplayableFile;
  }
  ::close(fd);
  if (out.failure != mci::kOk) out.bytes.clear();
  return out;
}

bool startsLikeMidi(const std::vector<std::uint8_t>& b) {
  return b.size() >= 4 && std::memcmp(b.data(), "MThd", 4) == 0;
}
bool startsLikeWave(const std::vector<std::uint8_t>& b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// A RIFF WAVE file's samples in the output's format (signed 16-bit stereo at our rate);
// nothing when the bytes are not a wave SDL can read, or hold no whole frame.
std::vector<std::int16_t> decodeWave(const std::vector<std::uint8_t>& bytes) {
  if (!startsLikeWave(bytes)) return {};
  SDL_AudioSpec wave{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &wave, &data, &length))
    return {};
  std::vector<std::int16_t> out;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, SdlAudioWorker::kChannels,
                        SdlAudioWorker::kSampleRate) >= 0) {
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    if (length > 0) std::memcpy(work.data(), data, length);  // an empty wave has no buffer to copy into
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (!cvt.needed || SDL_ConvertAudio(&cvt) == 0) {
      const std::size_t bytesOut = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
      const std::size_t frames = bytesOut / kBytesPerFrame;
      out.resize(frames * SdlAudioWorker::kChannels);
      if (frames > 0) std::memcpy(out.data(), work.data(), frames * kBytesPerFrame);
    }
  }
  SDL_FreeWAV(data);
  return out;
}

template <typename Done>
void waitUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kLongestFade;
  while (!done() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Mix_Chunk chunkOf(std::vector<std::int16_t>& pcm) {
  Mix_Chunk chunk{};
  chunk.allocated = 0;  // the samples are ours; the chunk is never freed through the mixer
  chunk.abuf = reinterpret_cast<Uint8*>(pcm.data());
  chunk.alen = static_cast<Uint32>(pcm.size() * sizeof(std::int16_t));
  chunk.volume = MIX_MAX_VOLUME;
  return chunk;
}

}  // namespace

SdlAudioWorker::SdlAudioWorker(OutputTap tap, Warning warn)
    : tap_(std::move(tap)), warn_(std::move(warn)) {}

SdlAudioWorker::~SdlAudioWorker() {
  if (thread_.joinable()) finish();
}

int SdlAudioWorker::running() { return runningWorkers.load(); }

void SdlAudioWorker::start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.load() != State::Cold || stopping_) return;
  state_.store(State::Opening);
  runningWorkers.fetch_add(1);
  // The thread holds the worker: left behind at the end, it still has everything it uses.
  thread_ = std::thread([self = shared_from_this()] {
    self->run();
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      self->ended_ = true;
    }
    self->endedCv_.notify_all();
    runningWorkers.fetch_sub(1);
  });
}

void SdlAudioWorker::finish() {
  bool ended;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    queueCv_.notify_all();
    ended = !thread_.joinable() || endedCv_.wait_for(lock, kLongestEnd, [this] { return ended_; });
  }
  if (!thread_.joinable()) return;
  if (ended) {
    thread_.join();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(callbacksMutex_);
    callbacksOn_ = false;
  }
  thread_.detach();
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
    idle_.store(false);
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

std::int32_t SdlAudioWorker::musicLoadFailure(std::uint64_t openId) const {
  std::lock_guard<std::mutex> lock(clockMutex_);
  return loadFailedOpenId_.load() == openId ? loadFailure_.load() : mci::kOk;
}

bool SdlAudioWorker::effectDone(std::uint64_t ticket) const {
  std::lock_guard<std::mutex> lock(effectMutex_);
  if (ticket < lastEffectTicket_) return true;  // cut off by a later effect
  if (ticket > lastEffectTicket_) return false;  // not started yet
  return frames_.load() >= lastEffectEnd_;
}

std::optional<bool> SdlAudioWorker::effectFound(const std::string& path) const {
  std::lock_guard<std::mutex> lock(effectMutex_);
  const auto it = effectFound_.find(path);
  if (it == effectFound_.end()) return std::nullopt;
  return it->second;
}

void SdlAudioWorker::warn(const std::string& line) {
  std::lock_guard<std::mutex> lock(callbacksMutex_);
  if (callbacksOn_ && warn_) warn_(line);
}

// Requests are carried out in order; between them, whenever the queue runs dry, the worker
// looks after what sounds: it closes the output once nothing has sounded for a while, and
// notices an output that was lost. At the end what was asked is still carried out (a
// "stop bgm" just before the program ends fades like any other).
void SdlAudioWorker::run() {
  warmUp();
  std::optional<std::chrono::milliseconds> lookAgain = tend();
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
        lookAgain = tend();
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
    lookAgain = more ? std::optional<std::chrono::milliseconds>(0) : tend();
  }
  shutDown();
}

void SdlAudioWorker::settle(State s) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.store(s);
  }
  settledCv_.notify_all();
}

void SdlAudioWorker::warmUp() {
  SdlAudioWorker* nobody = nullptr;
  if (!mixerOwner.compare_exchange_strong(nobody, this)) {
    warn("rimbelo: the audio output is already in use by another player in this program; sound is off");
    settle(State::NoDevice);
    return;
  }
  ownsMixer_ = true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Rimbelo");
  {
    // The ALSA library's own complaints while SDL looks for an output (eight lines when
    // there is no card) say nothing our one line does not.
    const AlsaQuiet quiet;
    // Events: SDL tells of an output that was lost by one.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
      warn(std::string("rimbelo: no audio output (") + SDL_GetError() + "); playing in silence");
      shutDown();
      settle(State::NoDevice);
      return;
    }
    sdlAudio_ = true;
    if (!openOutput()) {
      warn("rimbelo: no audio output found (no sound server and no sound card); playing in silence");
      shutDown();
      settle(State::NoDevice);
      return;
    }
  }
  default_.found = true;
  default_.pcm = defaultSoundSamples(kSampleRate, kChannels);
  default_.chunk = chunkOf(default_.pcm);

  // The soundfont is read now, so that the first tune does not wait for it: the first
  // candidate that FluidSynth reads.
  const auto soundfonts = soundfontCandidates();
  if (soundfonts.empty()) {
    warn("rimbelo: no General MIDI soundfont (install the timgm6mb-soundfont package or set "
         "SDL_SOUNDFONTS); playing without music");
  } else {
    TuneSynth::Settings settings;
    settings.sampleRate = kSampleRate;
    std::string whyNot;
    for (const std::string& soundfont : soundfonts) {
      std::string why;
      synth_ = TuneSynth::create(soundfont, settings, &why);
      if (synth_) break;
      whyNot += (whyNot.empty() ? "" : "; ") + why;
    }
    if (synth_) midiAvailable_.store(true);
    else warn("rimbelo: " + whyNot + "; playing without music");
  }
  settle(State::Ready);
}

// The mixer in our exact format (SDL converts if the device differs, so the clock counts
// true frames), with two channels: a new effect starts on one while the one it cuts off
// fades on the other.
bool SdlAudioWorker::openOutput() {
  if (outputOpen_.load()) return true;
  if (!sdlAudio_) return false;
  {
    const AlsaQuiet quiet;
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) return false;
  }
  SDL_FlushEvents(SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);  // from before this output
  Mix_AllocateChannels(2);
  effectRamps_[0].jumpTo(false);
  effectRamps_[1].jumpTo(false);
  Mix_SetPostMix(&SdlAudioWorker::postMix, this);
  outputOpen_.store(true);
  lostSaid_ = false;
  silentSince_.reset();
  if (musicWanted_) hookMusic(true);
  return true;
}

// What sounds stops at once; the tune keeps its place, and goes on when the output opens
// again. Effects in progress count as done.
void SdlAudioWorker::closeOutput() {
  if (!outputOpen_.load()) return;
  Mix_HookMusic(nullptr, nullptr);
  musicHooked_ = false;
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  outputOpen_.store(false);
  effectRamps_[0].jumpTo(false);
  effectRamps_[1].jumpTo(false);
  std::lock_guard<std::mutex> lock(effectMutex_);
  lastEffectEnd_ = 0;
}

// An output opened again for an effect or a tune: one try, on this thread.
bool SdlAudioWorker::ensureOutput() { return outputOpen_.load() || openOutput(); }

void SdlAudioWorker::shutDown() {
  if (outputOpen_.load()) {
    for (int channel = 0; channel < 2; ++channel) {
      Ramp& ramp = effectRamps_[static_cast<std::size_t>(channel)];
      if (Mix_Playing(channel)) ramp.fadeOut();
      else ramp.jumpTo(false);
    }
    waitUntil([this] { return effectRamps_[0].silent() && effectRamps_[1].silent(); });
  }
  freeTune();
  closeOutput();
  synth_.reset();
  if (sdlAudio_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    sdlAudio_ = false;
  }
  if (ownsMixer_) {
    mixerOwner.store(nullptr);
    ownsMixer_ = false;
  }
  idle_.store(true);
}

// SDL tells of an opened output that was lost (the sound server went away, the card was
// unplugged) by an event naming it; ours is the only output this program opens.
bool SdlAudioWorker::outputLost() {
  SDL_Event events[8];
  bool lost = false;
  int n;
  while ((n = SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED)) > 0)
    for (int i = 0; i < n; ++i)
      if (events[i].type == SDL_AUDIODEVICEREMOVED && events[i].adevice.which != 0 && !events[i].adevice.iscapture)
        lost = true;
  return lost;
}

// Between requests: notices a lost output, closes the output once nothing has sounded for
// kCloseWhenSilentFor, and otherwise says when to look again (nothing: wait for a request).
std::optional<std::chrono::milliseconds> SdlAudioWorker::tend() {
  if (!outputOpen_.load()) {
    idle_.store(true);
    return std::nullopt;
  }
  if (outputLost()) {
    if (!lostSaid_) warn("rimbelo: the audio output was lost; sound comes back with the next effect or tune that finds it");
    closeOutput();
    lostSaid_ = true;
    idle_.store(true);
    return std::nullopt;
  }
  bool fading = false;
  for (int channel = 0; channel < 2; ++channel) {
    if (effectRamps_[static_cast<std::size_t>(channel)].silent() && Mix_Playing(channel)) Mix_HaltChannel(channel);
    if (Mix_Playing(channel) && !effectRamps_[static_cast<std::size_t>(channel)].full()) fading = true;
  }
  const bool effects = Mix_Playing(-1) > 0;
  const bool tuneDone = tune_.synth ? synth_->quiet() : finishedRun_.load() == currentRun_.load();
  const bool music = musicHooked_ && !musicRamp_.silent() && !tuneDone;
  if (effects || music) {
    silentSince_.reset();
    idle_.store(false);
    if (fading || (musicHooked_ && !musicRamp_.silent() && !musicRamp_.full())) return std::chrono::milliseconds(5);
    if (effects) return std::chrono::milliseconds(20);
    return kLookForLoss;  // a tune: its end comes in its own time
  }
  idle_.store(true);
  const auto now = std::chrono::steady_clock::now();
  if (!silentSince_) silentSince_ = now;
  const auto silentFor = std::chrono::duration_cast<std::chrono::milliseconds>(now - *silentSince_);
  if (silentFor >= kCloseWhenSilentFor) {
    closeOutput();
    return std::nullopt;
  }
  return std::min<std::chrono::milliseconds>(kCloseWhenSilentFor - silentFor, kLookForLoss);
}

void SdlAudioWorker::handle(const Request& r) {
  if (state_.load() != State::Ready) {  // no output: requests only settle their bookkeeping
    if (r.kind == Request::Kind::Effect) finishEffect(r.id, 0);
    if (r.kind == Request::Kind::Load) {
      std::lock_guard<std::mutex> lock(clockMutex_);
      loadFailure_.store(mci::kNoAudioDevice);
      loadFailedOpenId_.store(r.id);
    }
    return;
  }
  if (outputOpen_.load() && outputLost()) {
    if (!lostSaid_) warn("rimbelo: the audio output was lost; sound comes back with the next effect or tune that finds it");
    closeOutput();
    lostSaid_ = true;
  }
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

// Each effect file is read once, whatever comes of it: what is not a small wave file SDL
// can read (missing, too large, another kind of file, no samples) plays the default sound
// from then on.
SdlAudioWorker::Effect& SdlAudioWorker::effect(const std::string& path) {
  if (const auto it = effects_.find(path); it != effects_.end()) return it->second;
  Effect& e = effects_[path];
  FileBytes file = readWholeFile(path, kLargestEffect);
  e.found = file.failure != mci::kFileNotFound;
  e.pcm = decodeWave(file.bytes);
  e.chunk = chunkOf(e.pcm);
  std::lock_guard<std::mutex> lock(effectMutex_);
  effectFound_[path] = e.found;
  return e;
}

void SdlAudioWorker::effectRamp(int, void* stream, int length, void* ramp) {
  static_cast<Ramp*>(ramp)->apply(static_cast<std::int16_t*>(stream), length / kBytesPerFrame, kChannels);
}

// The effect still sounding fades out on its channel while the new one starts at once on
// the other.
void SdlAudioWorker::doEffect(const Request& r) {
  Effect& e = effect(r.path);
  Mix_Chunk* chunk = e.pcm.empty() ? &default_.chunk : &e.chunk;
  if (!ensureOutput()) {
    finishEffect(r.id, 0);
    return;
  }
  const int next = 1 - lastChannel_;
  Ramp& ramp = effectRamps_[static_cast<std::size_t>(next)];
  Mix_HaltChannel(next);  // what is left of an effect that has faded out
  ramp.jumpTo(true);
  effectRamps_[static_cast<std::size_t>(lastChannel_)].fadeOut();
  const bool started = Mix_PlayChannel(next, chunk, 0) >= 0;
  if (started) Mix_RegisterEffect(next, &SdlAudioWorker::effectRamp, nullptr, &ramp);
  if (!started) {
    finishEffect(r.id, 0);
    return;
  }
  lastChannel_ = next;
  silentSince_.reset();
  // Read after the start: the first frame of the effect is mixed after this count.
  finishEffect(r.id, frames_.load() + chunk->alen / kBytesPerFrame);
}

// Hooked in, the tune is rendered into every buffer the mixer fills (effects are mixed over
// it); out, it stands still, and Mix_HookMusic has waited for the buffer being filled, so
// the tune is then the worker's to change.
void SdlAudioWorker::hookMusic(bool on) {
  musicWanted_ = on;
  if (!outputOpen_.load()) on = false;
  if (on == musicHooked_) return;
  Mix_HookMusic(on ? &SdlAudioWorker::musicHook : nullptr, on ? this : nullptr);
  musicHooked_ = on;
}

void SdlAudioWorker::fadeOutMusic() {
  if (!musicHooked_) {
    musicRamp_.jumpTo(false);
    return;
  }
  musicRamp_.fadeOut();
  waitUntil([this] { return musicRamp_.silent(); });
}

void SdlAudioWorker::freeTune() {
  fadeOutMusic();
  hookMusic(false);
  if (tune_.synth) synth_->unload();
  tune_ = Tune{};
  std::lock_guard<std::mutex> lock(clockMutex_);
  clock_ = Clock{};
}

void SdlAudioWorker::doLoad(const Request& r) {
  freeTune();  // never more than one tune in memory
  tune_.openId = r.id;
  tune_.fresh = true;
  const bool midi = r.flag;
  const auto fail = [&](std::int32_t code) {
    std::lock_guard<std::mutex> lock(clockMutex_);
    loadFailure_.store(code);
    loadFailedOpenId_.store(r.id);
  };
  if (midi && !synth_) return fail(mci::kNoSoundfont);
  FileBytes file = readWholeFile(r.path, kLargestTune);
  if (file.failure != mci::kOk) return fail(file.failure);
  if (midi) {
    const auto seconds = startsLikeMidi(file.bytes) ? midiLengthSeconds(file.bytes) : std::nullopt;
    if (!seconds || !synth_->load(std::move(file.bytes))) return fail(mci::kUnplayableFile);
    tune_.synth = true;
    tune_.lengthSeconds = *seconds;
  } else {
    tune_.pcm = decodeWave(file.bytes);
    if (tune_.pcm.empty()) return fail(mci::kUnplayableFile);
    tune_.lengthSeconds = static_cast<double>(tune_.pcm.size() / kChannels) / kSampleRate;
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
  ensureOutput();  // without one the tune stands still, ready for when it opens
  silentSince_.reset();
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
    if (musicHooked_) musicRamp_.fadeIn();
    else musicRamp_.jumpTo(true);
    return;
  }
  // From the top, whatever it was doing: what still sounds fades out first.
  fadeOutMusic();
  hookMusic(false);
  if (tune_.synth) {
    if ((!tune_.fresh && !synth_->rewind()) || !synth_->start()) {
      std::lock_guard<std::mutex> lock(clockMutex_);
      loadFailure_.store(mci::kUnplayableFile);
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
  if (musicHooked_) musicRamp_.fadeOut();
  else musicRamp_.jumpTo(false);
  std::lock_guard<std::mutex> lock(clockMutex_);
  if (clock_.run == 0 || clock_.paused) return;
  clock_.paused = true;
  clock_.pausedSeconds = at;
}

void SdlAudioWorker::postMix(void* self, std::uint8_t* stream, int length) {
  auto* worker = static_cast<SdlAudioWorker*>(self);
  if (worker->tap_) {
    std::lock_guard<std::mutex> lock(worker->callbacksMutex_);
    if (worker->callbacksOn_)
      worker->tap_(reinterpret_cast<const std::int16_t*>(stream), static_cast<std::size_t>(length) / sizeof(std::int16_t));
  }
  worker->frames_.fetch_add(static_cast<std::uint64_t>(length / kBytesPerFrame));
}

void SdlAudioWorker::renderWave(std::int16_t* out, int frames) {
  const std::size_t total = tune_.pcm.size() / kChannels;
  const std::int16_t* pcm = tune_.pcm.data();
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
