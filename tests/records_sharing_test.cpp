// Tests of two copies of the game sharing one record file: every booking counts, and a held lock never freezes a booking.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/posix_files.h"
#include "records/record_format.h"
#include "support/records_host.h"

namespace {

const std::string kFile = "kiroku.rbl";

using RecordsSharing = RecordsFolder;

// One step of two copies, A and B, both started before either books anything.
struct Step {
  char copy;                              // 'A' or 'B'
  std::function<void(RecordsHost&)> act;  // what that copy books
};
struct SharingCase {
  const char* name;
  RecordCounters before;
  std::vector<Step> steps;
  RecordCounters after;  // in the file, and in memory of the copy that booked last
};
void PrintTo(const SharingCase& c, std::ostream* out) { *out << c.name; }

void loss(RecordsHost& host) { host.nokuria(); }
void abandon(RecordsHost& host) { host.bookAbandoned(); }
std::function<void(RecordsHost&)> winIn(std::int16_t seconds) {
  return [seconds](RecordsHost& host) {
    host.elapsed = seconds;
    host.kuria();
  };
}
void readAgain(RecordsHost& host) { host.lood(); }

class RecordsTwoCopies : public RecordsFolder, public ::testing::WithParamInterface<SharingCase> {};

TEST_P(RecordsTwoCopies, EveryResultCounts) {
  putFile(kFile, formatRecordLine(GetParam().before));
  RecordsHost a;
  RecordsHost b;
  a.lood();
  b.lood();
  RecordsHost* last = nullptr;
  for (const Step& step : GetParam().steps) {
    last = step.copy == 'A' ? &a : &b;
    step.act(*last);
  }
  EXPECT_EQ(fileBytes(kFile), formatRecordLine(GetParam().after));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->records(), GetParam().after);
  EXPECT_FALSE(a.resultsWaiting());
  EXPECT_FALSE(b.resultsWaiting());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsTwoCopies,
    ::testing::Values(
        SharingCase{"LossesABA", {0, 0, 0, 0, 9999}, {{'A', abandon}, {'B', loss}, {'A', abandon}},
                    {0, 3, 0, 0, 9999}},
        SharingCase{"WinsABA",
                    {4, 1, 2, 1, 300},
                    {{'A', winIn(200)}, {'B', winIn(100)}, {'A', winIn(250)}},
                    {7, 1, 4, 4, 100}},
        SharingCase{"AWinEndedByBsLoss",
                    {4, 1, 2, 1, 300},
                    {{'A', winIn(200)}, {'B', loss}, {'A', winIn(250)}},
                    {6, 2, 2, 1, 200}},
        SharingCase{"ReadingAgainSeesTheOtherCopy",
                    {0, 0, 0, 0, 9999},
                    {{'A', loss}, {'B', readAgain}},
                    {0, 1, 0, 0, 9999}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordsSharing, ABookingWhileAnotherCopyHoldsTheLockWaitsInMemory) {
  putFile(kFile, formatRecordLine({1, 1, 1, 1, 100}));
  // This copy does not wait for the lock at all.
  RecordsHost host(std::make_unique<PosixFiles>(std::chrono::milliseconds(0)));
  host.lood();

  PosixFiles other;
  std::string reason;
  std::unique_ptr<RecordStorage::Lock> held = other.lock(kFile, reason);
  ASSERT_NE(held, nullptr) << reason;
  host.nokuria();  // returns at once
  EXPECT_EQ(host.records(), (RecordCounters{1, 2, 1, 0, 100}));
  EXPECT_EQ(host.recordLine(0), "1勝2敗  勝率0.333");
  EXPECT_EQ(host.gamestate, state::kGameOver);
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({1, 1, 1, 1, 100}));
  EXPECT_TRUE(host.resultsWaiting());
  ASSERT_EQ(host.told.size(), 1u);
  EXPECT_NE(host.told[0].find((folder_ / kFile).string()), std::string::npos) << host.told[0];

  // The other copy books meanwhile; then the lock is free again.
  putFile(kFile, formatRecordLine({1, 2, 1, 0, 100}));
  held.reset();
  host.lood();
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({1, 3, 1, 0, 100}));
  EXPECT_EQ(host.records(), (RecordCounters{1, 3, 1, 0, 100}));
  EXPECT_FALSE(host.resultsWaiting());
}

TEST_F(RecordsSharing, TheLockIsHeldByTheFolderOfTheRealFile) {
  // Two links in two folders lead to one file: both ask for the same lock.
  std::filesystem::create_directories("one");
  std::filesystem::create_directories("two");
  putFile("two/kiroku.rbl", formatRecordLine({0, 0, 0, 0, 9999}));
  std::filesystem::create_symlink("../two/kiroku.rbl", "one/kiroku.rbl");
  PosixFiles first(std::chrono::milliseconds(0));
  PosixFiles second(std::chrono::milliseconds(0));
  std::string reason;
  const auto held = first.lock("one/kiroku.rbl", reason);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(second.lock("two/kiroku.rbl", reason), nullptr);
  EXPECT_NE(reason.find((folder_ / "two/kiroku.rbl").string()), std::string::npos) << reason;
}

// Several processes booking at the same moment: the lock lets each read-modify-
// write run alone, so none is lost. Each waits for the lock as long as it takes.
TEST_F(RecordsSharing, ManyProcessesBookingAtOnceLoseNothing) {
  putFile(kFile, formatRecordLine({0, 0, 0, 0, 9999}));
  constexpr int kProcesses = 4;
  constexpr int kBookings = 25;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(go[1]);
      char start;
      if (read(go[0], &start, 1) != 0) _exit(2);  // all start together when the pipe closes
      RecordsHost host(std::make_unique<PosixFiles>(std::chrono::minutes(2)));
      host.lood();
      for (int i = 0; i < kBookings; ++i) host.bookAbandoned();
      _exit(host.writeBeforeExit() ? 0 : 1);
    }
    children.push_back(child);
  }
  close(go[0]);
  close(go[1]);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({0, kProcesses * kBookings, 0, 0, 9999}));
  EXPECT_EQ(folderContents(), std::vector<std::string>{kFile});
}

}  // namespace
