// The two multimedia services the game's sound relies on: wave playback and music command strings.
#pragma once

#include <cstdint>
#include <string>

class Multimedia {
public:
  virtual ~Multimedia() = default;

  // Readies the services without waiting for them (an audio output can take a moment to
  // open); the window calls it once its first frame is on the screen. Services that need
  // no readying do nothing.
  virtual void warmUp() {}

  static constexpr std::uint32_t kSndSync = 0;   // return when the sound has ended
  static constexpr std::uint32_t kSndAsync = 1;  // return at once

  // Plays the wave file at path. A missing or unreadable file sounds a short
  // default sound; a new effect cuts off one still playing.
  virtual bool sndPlaySound(const std::string& path, std::uint32_t flags) = 0;

  // Sends one command ("open \"F\" alias bgm", "play bgm", "stop bgm",
  // "close bgm", "status bgm mode", "play bgm from 0"). reply may be null with
  // replyLength 0. Returns 0 on success, a non-zero code on any failure.
  virtual std::int32_t mciSendString(const std::string& command, char* reply,
                                     std::uint32_t replyLength) = 0;
};
