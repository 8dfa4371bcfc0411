// A Multimedia stand-in for tests: records every call and answers as told.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "sound/multimedia.h"

class RecordingMultimedia : public Multimedia {
public:
  struct Log {
    std::vector<std::string> commands;  // music commands, as sent
    std::vector<std::string> effects;   // wave paths, as played
    std::vector<std::uint32_t> effectFlags;
    std::string statusReply = "playing";  // what "status bgm mode" answers
    std::int32_t result = 0;              // code returned for every command
  };

  explicit RecordingMultimedia(Log& log) : log_(log) {}

  bool sndPlaySound(const std::string& path, std::uint32_t flags) override {
    log_.effects.push_back(path);
    log_.effectFlags.push_back(flags);
    return true;
  }

  std::int32_t mciSendString(const std::string& command, char* reply,
                             std::uint32_t replyLength) override {
    log_.commands.push_back(command);
    if (reply && replyLength > 0 && command == "status bgm mode") {
      const std::size_t n = std::min<std::size_t>(log_.statusReply.size(), replyLength - 1);
      std::memcpy(reply, log_.statusReply.data(), n);
      reply[n] = '\0';
    }
    return log_.result;
  }

private:
  Log& log_;
};
