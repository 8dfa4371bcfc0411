// The game's sound side: otodasi, the music sequences and Timer2's loop check, against a recording multimedia.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sound/sound.h"

namespace {

// Records every call; answers the status query with a scripted reply and every command
// with a scripted code. Also notes what mciresult held when each command arrived.
class RecordingMultimedia : public Multimedia {
public:
  // One entry per mciSendString call; mciresultBefore is read from the Sound under test as the
  // command arrives, so a test can see which code was stored from the previous command.
  struct Sent {
    std::string command;
    bool hadReply;
    std::uint32_t replyLength;
    std::int32_t mciresultBefore;
  };
  // Set by the fixture once both objects exist; while it is null, mciresultBefore is recorded as
  // 0.
  Sound* sound = nullptr;
  std::vector<Sent> sent;
  std::vector<std::pair<std::string, std::uint32_t>> waves;
  std::map<std::string, std::int32_t> codes;  // by command; 0 when not listed
  std::string statusReply = "playing";
  // When true, the status query is still recorded and still returns its scripted code, but the
  // reply buffer is left as it was.
  bool statusFails = false;

  bool sndPlaySound(const std::string& path, std::uint32_t flags) override {
    waves.emplace_back(path, flags);
    return true;
  }
  std::int32_t mciSendString(const std::string& command, char* reply,
                             std::uint32_t replyLength) override {
    sent.push_back({command, reply != nullptr, replyLength, sound ? sound->mciresult : 0});
    // Copies the reply with its terminating null, only for this exact query and only when a buffer
    // was passed.
    if (command == "status bgm mode" && reply && !statusFails)
      std::memcpy(reply, statusReply.c_str(), statusReply.size() + 1);
    const auto it = codes.find(command);
    return it == codes.end() ? 0 : it->second;
  }
  std::vector<std::string> commands() const {
    std::vector<std::string> out;
    for (const auto& s : sent) out.push_back(s.command);
    return out;
  }
};

class SoundTest : public ::testing::Test {
protected:
  // mm is declared before sound, so it is built first and the reference Sound receives is already
  // live; the back pointer can only be set afterwards.
  SoundTest() { mm.sound = &sound; }
  RecordingMultimedia mm;
  Sound sound{mm};
};

using Commands = std::vector<std::string>;

// A fresh Sound has an empty path, a zero code and an all-zero status buffer, and sends nothing
// while it is being constructed.
TEST_F(SoundTest, StartsWithNothing) {
  EXPECT_EQ(sound.apppath, "");
  EXPECT_EQ(sound.mciresult, 0);
  for (char c : sound.mcistatus) EXPECT_EQ(c, '\0');
  EXPECT_TRUE(mm.sent.empty());
}

TEST_F(SoundTest, StartMusicOpensUnderBgmThenPlays) {
  sound.startMusic("rimbelo.mid");
  EXPECT_EQ(mm.commands(), (Commands{"open \"rimbelo.mid\" alias bgm", "play bgm"}));
}

TEST_F(SoundTest, SwitchMusicStopsClosesOpensPlays) {
  sound.switchMusic("yatta.mid");
  EXPECT_EQ(mm.commands(),
            (Commands{"stop bgm", "close bgm", "open \"yatta.mid\" alias bgm", "play bgm"}));
}

TEST_F(SoundTest, StopMusicStopsThenCloses) {
  sound.stopMusic();
  EXPECT_EQ(mm.commands(), (Commands{"stop bgm", "close bgm"}));
}

// Play, stop and close commands pass a null reply and a zero length; only the loop check asks for
// a reply.
TEST_F(SoundTest, SequencesSendNoReplyBuffer) {
  sound.startMusic("rimbelo.mid");
  sound.switchMusic("dameda.mid");
  sound.stopMusic();
  for (const auto& s : mm.sent) {
    EXPECT_FALSE(s.hadReply) << s.command;
    EXPECT_EQ(s.replyLength, 0u) << s.command;
  }
}

// Worked length: "open " (5) + quote (1) + "dameda.mid" (10) + quote (1) + " alias bgm" (10) = 27;
// the names of 9 and 11 characters give 26 and 28.
TEST_F(SoundTest, OpenCommandLengths) {
  const struct { const char* file; std::size_t length; } cases[] = {
      {"dameda.mid", 27}, {"yatta.mid", 26}, {"rimbelo.mid", 28}};
  for (const auto& c : cases) {
    mm.sent.clear();
    sound.startMusic(c.file);
    ASSERT_FALSE(mm.sent.empty());
    EXPECT_EQ(mm.sent[0].command.size(), c.length) << c.file;
  }
}

// Each command's code is already in mciresult when the next command arrives, so the code is stored
// after every call, not just after the last one.
TEST_F(SoundTest, EveryCodeIsStoredBeforeTheNextCommand) {
  mm.codes = {{"stop bgm", 263}, {"close bgm", 264}, {"open \"yatta.mid\" alias bgm", 275},
              {"play bgm", 296}};
  sound.switchMusic("yatta.mid");
  ASSERT_EQ(mm.sent.size(), 4u);
  EXPECT_EQ(mm.sent[1].mciresultBefore, 263);
  EXPECT_EQ(mm.sent[2].mciresultBefore, 264);
  EXPECT_EQ(mm.sent[3].mciresultBefore, 275);
  EXPECT_EQ(sound.mciresult, 296);
}

TEST_F(SoundTest, LoopCheckQueriesWithTheStatusBufferOf255) {
  sound.loopCheck();
  ASSERT_FALSE(mm.sent.empty());
  EXPECT_EQ(mm.sent[0].command, "status bgm mode");
  EXPECT_TRUE(mm.sent[0].hadReply);
  EXPECT_EQ(mm.sent[0].replyLength, 255u);
}

// Only an exact, case-sensitive "stopped" in the first seven characters restarts the tune;
// "stoppe" is too short and a leading space shifts the match.
TEST_F(SoundTest, LoopCheckRestartsExactlyWhenTheFirstSevenCharactersAreStopped) {
  const struct { const char* reply; bool restarts; } cases[] = {
      {"playing", false}, {"stopped", true}, {"stopped and more", true}, {"stoppe", false},
      {"Stopped", false}, {"paused", false},  {"", false},               {" stopped", false}};
  for (const auto& c : cases) {
    // The buffer is cleared so that no earlier reply carries over into the next case.
    std::memset(sound.mcistatus, 0, sizeof sound.mcistatus);
    mm.sent.clear();
    mm.statusReply = c.reply;
    sound.loopCheck();
    const Commands expected = c.restarts ? Commands{"status bgm mode", "play bgm from 0"}
                                         : Commands{"status bgm mode"};
    EXPECT_EQ(mm.commands(), expected) << '"' << c.reply << '"';
  }
}

// mciresult ends on the last command sent: the query alone while the tune plays, and the restart
// command after a "stopped" reply.
TEST_F(SoundTest, LoopCheckStoresTheCodeOfTheLastCommandSent) {
  mm.codes = {{"status bgm mode", 7}, {"play bgm from 0", 9}};
  mm.statusReply = "playing";
  sound.loopCheck();
  EXPECT_EQ(sound.mciresult, 7);
  mm.statusReply = "stopped";
  sound.loopCheck();
  EXPECT_EQ(sound.mciresult, 9);
}

// A failed query leaves the buffer alone, and the check still reads what it holds.
TEST_F(SoundTest, FailedQueryActsOnTheEarlierReply) {
  // This first check leaves "stopped" in mcistatus, and the failing query below acts on that stale
  // text.
  mm.statusReply = "stopped";
  sound.loopCheck();
  mm.sent.clear();
  mm.statusFails = true;
  mm.codes = {{"status bgm mode", 263}};
  sound.loopCheck();
  EXPECT_EQ(mm.commands(), (Commands{"status bgm mode", "play bgm from 0"}));

  // Once the stale reply is cleared, the failing query finds nothing to act on, yet its code 263
  // is still stored.
  std::memset(sound.mcistatus, 0, sizeof sound.mcistatus);
  mm.sent.clear();
  sound.loopCheck();
  EXPECT_EQ(mm.commands(), (Commands{"status bgm mode"}));
  EXPECT_EQ(sound.mciresult, 263);
}

TEST_F(SoundTest, OtodasiPlaysFromTheProgramFolderWithTheModesFlag) {
  sound.apppath = "/opt/rimbelo/";
  const struct { const char* name; std::int16_t mode; std::uint32_t flags; } cases[] = {
      {"toru.wav", 0, 1}, {"sentaku.wav", 0, 1}, {"torikesi.wav", 1, 0}, {"toru.wav", -1, 0}};
  for (const auto& c : cases) {
    mm.waves.clear();
    sound.otodasi(c.name, c.mode);
    ASSERT_EQ(mm.waves.size(), 1u);
    EXPECT_EQ(mm.waves[0].first, std::string("/opt/rimbelo/") + c.name);
    EXPECT_EQ(mm.waves[0].second, c.flags) << c.name << " mode " << c.mode;
  }
  EXPECT_TRUE(mm.sent.empty());  // effects never touch the music commands
  EXPECT_EQ(sound.mciresult, 0);
}

}  // namespace
