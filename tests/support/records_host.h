// Test host for the match records: every window hook logged, and a scratch folder to run in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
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
