// Test host for the match records: every window hook logged, and a scratch folder to run in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/files/posix_files.h"
#include "records/match_records.h"
#include "support/file_bytes.h"

// Failures show the five counters rather than raw bytes.
inline void PrintTo(const RecordCounters& c, std::ostream* out) {
  *out << "{" << c.wins << ", " << c.losses << ", " << c.beststreak << ", " << c.streak << ", "
       << c.besttime << "}";
}

// One hook call with the state it saw.
struct HookCall {
  std::string what;
  RecordCounters counters;
  std::int16_t gamestate = 0;
  std::int16_t savedstate = 0;
};

// The game's fields with the records acting on them, on the real file layer
// (or the storage given).
class RecordsHost : public GameFields, public MatchRecords {
public:
  explicit RecordsHost(std::unique_ptr<RecordStorage> storage = std::make_unique<PosixFiles>())
      : MatchRecords(static_cast<GameFields&>(*this), std::move(storage)) {}

  std::vector<HookCall> calls;
  std::vector<std::string> told;  // lines for the player, in order
  std::array<std::string, 4> labels;             // captions as the hooks set them
  std::optional<std::string> fileAtRecordPanel;  // the record file when the panel was shown
  std::array<std::string, 4> labelsAtRecordPanel;

  std::vector<std::string> callNames() const {
    std::vector<std::string> names;
    for (const HookCall& call : calls) names.push_back(call.what);
    return names;
  }
  const HookCall* firstCall(const std::string& what) const {
    for (const HookCall& call : calls)
      if (call.what == what) return &call;
    return nullptr;
  }
  RecordCounters records() const { return {wins, losses, beststreak, streak, besttime}; }
  void setRecords(const RecordCounters& c) {
    wins = c.wins;
    losses = c.losses;
    beststreak = c.beststreak;
    streak = c.streak;
    besttime = c.besttime;
  }

protected:
  void switchMusic(const std::string& file) override { log("switchMusic " + file); }
  void setLabel(int index, const std::string& utf8Text) override {
    labels.at(static_cast<std::size_t>(index)) = utf8Text;
    log("setLabel " + std::to_string(index));
  }
  void disableTimer1() override { log("disableTimer1"); }
  void showRecordPanel() override {
    fileAtRecordPanel = fileBytes(kRecordFile);
    labelsAtRecordPanel = labels;
    log("showRecordPanel");
  }
  void hideButtons() override { log("hideButtons"); }
  void tellPlayer(const std::string& line) override { told.push_back(line); }

private:
  void log(const std::string& what) { calls.push_back({what, records(), gamestate, savedstate}); }
};

// Each test runs in a new empty folder of its own, made the current directory,
// so the record file it reads and writes is never the player's.
class RecordsFolder : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rimbelo-records-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  // Names of everything in the folder, sorted.
  std::vector<std::string> folderContents() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

// Runs checks in a child process and fails the test unless the child ends by
// itself with every check passed. With dropRoot, a child of root first gives
// the folder to the unprivileged user "nobody" and becomes that user, so that
// permissions hold for it as for any player (root reads and writes any file).
// A child that never returns (a call blocked for good) is ended by the alarm,
// a guard against hanging the whole test program, not a measure of speed.
inline void inChildProcess(const std::filesystem::path& folder, bool dropRoot,
                           const std::function<void()>& checks) {
  uid_t uid = 65534;
  gid_t gid = 65534;
  const bool drop = dropRoot && geteuid() == 0;
  if (drop) {
    if (const passwd* nobody = getpwnam("nobody")) {
      uid = nobody->pw_uid;
      gid = nobody->pw_gid;
    }
    ASSERT_EQ(lchown(folder.c_str(), uid, gid), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0);
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(120);
    int status = 3;
    if (!drop || (setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0 &&
                  geteuid() != 0)) {
      checks();
      status = ::testing::Test::HasFailure() ? 1 : 0;
    }
    std::fflush(nullptr);
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "checks failed in the child (3: it could not give up root)";
}
