// Placeholder: silent until the SDL2_mixer player lands.
#include "platform/sdl_multimedia.h"

SdlMultimedia::SdlMultimedia() = default;
SdlMultimedia::~SdlMultimedia() = default;
bool SdlMultimedia::sndPlaySound(const std::string&, std::uint32_t) { return false; }
std::int32_t SdlMultimedia::mciSendString(const std::string&, char*, std::uint32_t) { return 1; }
