// Keeps the ALSA library's own error lines off standard error for a while.
#include "platform/audio/alsa_quiet.h"

#include <alsa/asoundlib.h>

namespace {

void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaQuiet::AlsaQuiet() { snd_lib_error_set_handler(&dropAlsaError); }

AlsaQuiet::~AlsaQuiet() { snd_lib_error_set_handler(nullptr); }  // ALSA's own printer again
