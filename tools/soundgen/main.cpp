// rimbelo_soundgen: writes our six sound files (three effects, three tunes) into a folder.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "tools/soundgen/effects.h"
#include "tools/soundgen/tunes.h"
#include "tools/soundgen/wave_writer.h"

namespace {

// The stream is checked only after writing, so a file that cannot be opened and a short write both
// end in the same runtime_error, which main reports before exiting with 1.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  // Any throw, from a malformed score as well as from a failed write, stops the remaining files,
  // and those already written are left in place.
  try {
    // Effects become WAV bytes at kEffectSampleRate, while tunes become MIDI bytes with their own
    // tick timing.
    for (const auto& effect : soundgen::allEffects())
      writeFile(folder + effect.file,
                soundgen::waveFile(soundgen::synthesize(effect), soundgen::kEffectSampleRate));
    for (const auto& tune : soundgen::allTunes())
      writeFile(folder + tune.file, soundgen::buildTune(tune));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rimbelo_soundgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
