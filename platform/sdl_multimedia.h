// Wave playback and MCI-style music commands on SDL2_mixer.
#pragma once

#include "sound/multimedia.h"

class SdlMultimedia : public Multimedia {
public:
  SdlMultimedia();
  ~SdlMultimedia() override;
  bool sndPlaySound(const std::string& path, std::uint32_t flags) override;
  std::int32_t mciSendString(const std::string& command, char* reply,
                             std::uint32_t replyLength) override;
};
