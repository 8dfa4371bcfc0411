// Wave playback and the music command strings, on SDL2_mixer through one audio thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/audio/sdl_audio_worker.h"
#include "sound/multimedia.h"

class SdlMultimedia : public Multimedia {
public:
  using OutputTap = SdlAudioWorker::OutputTap;
  using Warning = SdlAudioWorker::Warning;

  struct Options {
    OutputTap outputTap;  // none by default
    Warning warning;      // standard error by default
  };

  enum class AudioState { Cold, WarmingUp, Ready, Silent };

  // Cheap: no SDL, no soundfont. Commands are accepted from here on; effects sound only
  // once warmUp() has opened the output.
  SdlMultimedia();
  explicit SdlMultimedia(Options options);
  // Carries out what was sent, then shuts SDL audio down; it waits for that a few seconds
  // at most, never for a file that does not answer.
  ~SdlMultimedia() override;

  // Opens the audio output and reads the soundfont on the audio thread, and returns at
  // once; music commands sent before or during it are carried out when it is done.
  void warmUp() override;
  AudioState audioState() const;
  bool waitUntilWarm(std::chrono::milliseconds timeout) const;  // Ready or Silent
  // Nothing sounds and nothing is asked for.
  bool idle() const { return worker_->idle(); }
  // The audio output is open (it closes when nothing has sounded for a few seconds).
  bool outputOpen() const { return worker_->outputOpen(); }

  bool sndPlaySound(const std::string& path, std::uint32_t flags) override;
  std::int32_t mciSendString(const std::string& command, char* reply,
                             std::uint32_t replyLength) override;

private:
  struct Tune {
    std::string alias;
    std::string path;
    std::uint64_t openId;
  };

  std::int32_t open(const std::string& file, const std::string& alias);
  void noticeEnd();

  std::mutex mutex_;
  std::optional<Tune> tune_;
  bool playing_ = false;   // "playing" until the tune reaches its end or is stopped
  bool started_ = false;   // played since it was opened
  bool atEnd_ = false;     // played to its end
  std::uint64_t run_ = 0;  // the current stretch of playing
  std::uint64_t lastOpenId_ = 0;
  std::uint64_t lastTicket_ = 0;
  std::shared_ptr<SdlAudioWorker> worker_;
};
