// Wave playback and the music command strings, on SDL2_mixer through one audio thread.
#include "platform/audio/sdl_multimedia.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/audio/mci_command.h"
#include "platform/audio/mci_errors.h"

namespace {

void toStandardError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

std::string lowerExtension(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// Long enough for any effect; a synchronous call never waits longer than this.
constexpr auto kLongestWait = std::chrono::seconds(10);

}  // namespace

SdlMultimedia::SdlMultimedia() : SdlMultimedia(Options{}) {}

SdlMultimedia::SdlMultimedia(Options options)
    : worker_(std::make_shared<SdlAudioWorker>(
          std::move(options.outputTap), options.warning ? std::move(options.warning) : Warning(toStandardError))) {}

SdlMultimedia::~SdlMultimedia() { worker_->finish(); }

void SdlMultimedia::warmUp() { worker_->start(); }

SdlMultimedia::AudioState SdlMultimedia::audioState() const {
  switch (worker_->state()) {
    case SdlAudioWorker::State::Cold: return AudioState::Cold;
    case SdlAudioWorker::State::Opening: return AudioState::WarmingUp;
    case SdlAudioWorker::State::Ready: return AudioState::Ready;
    case SdlAudioWorker::State::NoDevice: break;
  }
  return AudioState::Silent;
}

bool SdlMultimedia::waitUntilWarm(std::chrono::milliseconds timeout) const {
  return worker_->waitUntilSettled(timeout);
}

bool SdlMultimedia::sndPlaySound(const std::string& path, std::uint32_t flags) {
  const auto state = worker_->state();
  if (state == SdlAudioWorker::State::Cold || state == SdlAudioWorker::State::NoDevice) return false;
  std::uint64_t ticket;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ticket = ++lastTicket_;
  }
  // The file is looked for on the audio thread, once: a missing or unreadable one sounds
  // the default sound. An asynchronous call answers from what is known of it already.
  worker_->playEffect(path, ticket);
  if ((flags & kSndAsync) != 0) return worker_->effectFound(path).value_or(true);
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  while (!worker_->effectDone(ticket) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return worker_->effectFound(path).value_or(false);
}

std::int32_t SdlMultimedia::mciSendString(const std::string& command, char* reply,
                                          std::uint32_t replyLength) {
  const auto parsed = parseMciCommand(command);
  if (!parsed) return mci::kUnrecognizedCommand;
  std::lock_guard<std::mutex> lock(mutex_);
  if (worker_->state() == SdlAudioWorker::State::NoDevice) return mci::kNoAudioDevice;
  if (parsed->verb == MciCommand::Verb::Open) return open(parsed->file, parsed->alias);

  if (!tune_) return mci::kNotOpen;
  if (parsed->alias != tune_->alias) return mci::kUnknownAlias;
  if (const std::int32_t failure = worker_->musicLoadFailure(tune_->openId); failure != mci::kOk) {
    if (parsed->verb != MciCommand::Verb::Close) return failure;
    tune_.reset();
    return mci::kOk;
  }
  noticeEnd();
  switch (parsed->verb) {
    case MciCommand::Verb::Play:
      if (parsed->fromStart || !playing_) {
        const bool fromStart = parsed->fromStart || !started_ || atEnd_;
        playing_ = started_ = true;
        atEnd_ = false;
        worker_->playMusic(++run_, fromStart);
      }
      return mci::kOk;
    case MciCommand::Verb::Stop:
      if (playing_) worker_->pauseMusic();
      playing_ = false;
      return mci::kOk;
    case MciCommand::Verb::Close:
      worker_->freeMusic();
      tune_.reset();
      playing_ = started_ = atEnd_ = false;
      return mci::kOk;
    case MciCommand::Verb::Status: {
      const char* word = playing_ ? "playing" : "stopped";
      const std::size_t size = std::strlen(word) + 1;
      if (reply == nullptr) return mci::kOk;
      if (replyLength < size) return mci::kReplyTooSmall;
      std::memcpy(reply, word, size);  // over the start only; the rest keeps what it held
      return mci::kOk;
    }
    case MciCommand::Verb::Open: break;
  }
  return mci::kUnrecognizedCommand;
}

// Answers from what is known without the file: the file is read on the audio thread, and
// what it finds there (no such file, too large, not a tune) is the answer of every later
// command on the alias, until it is closed or another tune is opened.
std::int32_t SdlMultimedia::open(const std::string& file, const std::string& alias) {
  if (tune_ && worker_->musicLoadFailure(tune_->openId) == mci::kOk)
    return tune_->alias == alias ? mci::kAliasInUse : mci::kOneTuneAtATime;
  const std::string ext = lowerExtension(file);
  const bool midi = ext == ".mid" || ext == ".midi";
  if (!midi && ext != ".wav") return mci::kNoPlayerForType;
  if (midi && worker_->state() == SdlAudioWorker::State::Ready && !worker_->midiAvailable())
    return mci::kNoSoundfont;
  std::error_code error;
  const auto path = std::filesystem::absolute(file, error);  // the current folder of now
  if (error) return mci::kFileNotFound;
  if (tune_) worker_->freeMusic();  // the one that failed
  tune_ = Tune{alias, path.string(), ++lastOpenId_};
  playing_ = started_ = atEnd_ = false;
  worker_->loadMusic(tune_->path, tune_->openId, midi);
  return mci::kOk;
}

// A tune that has played to its last event is "stopped", as the sequencer reports it,
// even while the synthesiser is still letting its voices ring out.
void SdlMultimedia::noticeEnd() {
  if (!playing_ || !tune_) return;
  if (worker_->musicEnded(run_)) {
    playing_ = false;
    atEnd_ = true;
  }
}
