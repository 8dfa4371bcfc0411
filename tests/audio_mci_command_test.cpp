// Reading music command texts: the six commands we understand, and everything we refuse.
#include <gtest/gtest.h>

#include "platform/audio/mci_command.h"

namespace {

using Verb = MciCommand::Verb;

// Each case lists the verb, alias, file and from-start flag that one command text should give. The
// last two cases show that letter case and extra spaces do not matter, and the alias comes back in
// lower case. A quoted file name keeps its inner spaces, while an unquoted one is taken as a
// single word.
TEST(MciCommandTest, UnderstandsTheCommandsTheGameSends) {
  const struct { const char* text; Verb verb; const char* alias; const char* file; bool fromStart; } cases[] = {
      {"open \"rimbelo.mid\" alias bgm", Verb::Open, "bgm", "rimbelo.mid", false},
      {"open \"my tunes/a b.mid\" alias bgm", Verb::Open, "bgm", "my tunes/a b.mid", false},
      {"open yatta.mid alias bgm", Verb::Open, "bgm", "yatta.mid", false},
      {"play bgm", Verb::Play, "bgm", "", false},
      {"play bgm from 0", Verb::Play, "bgm", "", true},
      {"stop bgm", Verb::Stop, "bgm", "", false},
      {"close bgm", Verb::Close, "bgm", "", false},
      {"status bgm mode", Verb::Status, "bgm", "", false},
      {"  PLAY   BGM  FROM 0 ", Verb::Play, "bgm", "", true},
      {"Status Bgm Mode", Verb::Status, "bgm", "", false},
  };
  for (const auto& c : cases) {
    const auto parsed = parseMciCommand(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->verb, c.verb) << c.text;
    EXPECT_EQ(parsed->alias, c.alias) << c.text;
    EXPECT_EQ(parsed->file, c.file) << c.text;
    EXPECT_EQ(parsed->fromStart, c.fromStart) << c.text;
  }
}

TEST(MciCommandTest, RefusesAnythingElse) {
  // The refusals cover empty or blank text, unknown verbs, a missing alias, any "from" value but
  // 0, extra trailing words, unterminated or empty quoted names, text glued to a closing quote,
  // and aliases that are empty or blank inside their quotes.
  for (const char* text : {"", "   ", "pause bgm", "play", "play bgm from 5", "play bgm from",
                           "play bgm to 0", "stop", "stop bgm now", "status bgm", "status bgm length",
                           "close", "open", "open \"a.mid\"", "open \"a.mid\" alias",
                           "open \"a.mid\" as bgm", "open \"a.mid alias bgm", "open \"\" alias bgm",
                           "open \"a.mid\"x alias bgm", "open \"a.mid\" alias bgm wait",
                           "seek bgm to start", "open \"a.mid\" alias \"\"", "open \"a.mid\" alias \"  \"",
                           "play \"\"", "stop \" \"", "status \"\" mode", "play \"\t\" from 0"}) {
    // A refusal shows as an empty optional. The text is printed between quotes so that a blank one
    // can be seen in a failure.
    EXPECT_FALSE(parseMciCommand(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
