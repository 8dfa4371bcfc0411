// The program's own services: the sound on SDL2_mixer and FluidSynth, the record file on POSIX.
#include "platform/platform.h"

#include "platform/audio/sdl_multimedia.h"
#include "platform/files/posix_files.h"

SystemServices systemServices() {
  return {std::make_unique<SdlMultimedia>(), std::make_unique<PosixFiles>()};
}
