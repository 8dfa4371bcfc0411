// Where the General MIDI soundfont for FluidSynth is found.
#pragma once

#include <optional>
#include <string>

// SDL_SOUNDFONTS when it is set (a list separated by ':' or ';'; it is taken as it
// stands when any entry in it is a readable file), otherwise TimGM6mb.sf2 and then
// default-GM.sf2 in Debian's soundfont folder. Nothing when none is there.
std::optional<std::string> findSoundfont();
