// Where the soundfont is found: the first readable entry of SDL_SOUNDFONTS, or Debian's.
#include <gtest/gtest.h>

#include "platform/audio/soundfont.h"
#include "support/audio_fixtures.h"

namespace {

using namespace audiotest;

TEST(SoundfontTest, TheFirstReadableEntryOfTheListIsUsed) {
  ScratchFolder folder;
  writeBytes(folder.file("a.sf2"), {'R', 'I', 'F', 'F'});
  writeBytes(folder.file("b.sf2"), {'R', 'I', 'F', 'F'});
  const std::string a = folder.file("a.sf2"), b = folder.file("b.sf2"), none = folder.file("none.sf2");
  const struct { std::string list; std::optional<std::string> found; } cases[] = {
      {a, a},
      {a + ":" + b, a},
      {none + ":" + b, b},
      {none + ";" + a + ";" + b, a},
      {"::" + b, b},
      {none, std::nullopt},
      {none + ":" + folder.file("other.sf2"), std::nullopt},
      {folder.path().string(), std::nullopt},  // a folder is not a soundfont
  };
  for (const auto& c : cases) {
    ScopedEnv fonts("SDL_SOUNDFONTS", c.list.c_str());
    EXPECT_EQ(findSoundfont(), c.found) << c.list;
  }
}

}  // namespace
