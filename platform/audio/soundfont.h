// Where the General MIDI soundfont for FluidSynth is found.
#pragma once

#include <string>
#include <vector>

// The soundfonts to try, in order: every readable entry of SDL_SOUNDFONTS when it is set
// (a list separated by ':' or ';'), otherwise TimGM6mb.sf2 and then default-GM.sf2 in
// Debian's soundfont folder, those that are there. The first that FluidSynth reads is used.
std::vector<std::string> soundfontCandidates();
