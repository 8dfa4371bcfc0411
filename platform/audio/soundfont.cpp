// Where the General MIDI soundfont for FluidSynth is found.
#include "platform/audio/soundfont.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// True only for a non-empty path naming a regular file that also opens for reading; the error_code
// overload reports failures as false instead of throwing.
bool readable(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error) && std::ifstream(path).good();
}

}  // namespace

std::vector<std::string> soundfontCandidates() {
  std::vector<std::string> found;
  // When the variable is set and non-empty, only its entries are used: if none is readable the
  // result is empty and the default paths are never tried.
  if (const char* env = std::getenv("SDL_SOUNDFONTS"); env != nullptr && *env != '\0') {
    const std::string list = env;
    std::size_t start = 0;
    // Running up to start == size makes a trailing separator yield one empty entry, e.g. "a.sf2:"
    // gives "a.sf2" then "", which readable() rejects.
    while (start <= list.size()) {
      const std::size_t end = list.find_first_of(":;", start);
      const std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (readable(entry)) found.push_back(entry);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return found;
  }
  for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"})
    if (readable(path)) found.emplace_back(path);
  return found;
}
