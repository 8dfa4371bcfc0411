// Where the General MIDI soundfont for FluidSynth is found.
#pragma once

#include <optional>
#include <string>

// The first readable entry of SDL_SOUNDFONTS when it is set (a list separated by ':' or
// ';'), otherwise TimGM6mb.sf2 and then default-GM.sf2 in Debian's soundfont folder.
// Nothing when none is there.
std::optional<std::string> findSoundfont();
