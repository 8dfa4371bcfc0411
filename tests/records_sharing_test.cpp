// Tests of two copies of the game sharing one record file: every booking counts, and a held lock never freezes a booking.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/files/posix_files.h"
#include "records/record_format.h"
#include "support/records_host.h"

namespace {

const std::string kFile = "kiroku.rbl";
std::string kFreshLine() { return formatRecordLine({0, 0, 0, 0, 9999}); }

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
  std::unique_ptr<RecordStorage::Lock> held = other.lock(kFile, RecordStorage::Wait::WhilePlaying, reason);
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

// With the lock held by another copy, the game still shows what the file
// holds (a write replaces it whole, or is read until two readings agree);
// only its own results wait.
TEST_F(RecordsSharing, WithTheLockHeldElsewhereAtStartTheFileIsShown) {
  putFile(kFile, formatRecordLine({3, 2, 1, 0, 250}));
  PosixFiles other;
  std::string reason;
  std::unique_ptr<RecordStorage::Lock> held = other.lock(kFile, RecordStorage::Wait::WhilePlaying, reason);
  ASSERT_NE(held, nullptr) << reason;
  RecordsHost host(std::make_unique<PosixFiles>(std::chrono::milliseconds(0)));
  host.lood();
  EXPECT_EQ(host.records(), (RecordCounters{3, 2, 1, 0, 250}));
  EXPECT_EQ(host.recordLine(0), "3勝2敗  勝率0.600");
  EXPECT_TRUE(host.told.empty());
  host.nokuria();
  EXPECT_EQ(host.records(), (RecordCounters{3, 3, 1, 0, 250}));
  EXPECT_EQ(host.told.size(), 1u);
  held.reset();
  host.lood();
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({3, 3, 1, 0, 250}));
}

// The last write before the end waits longer for the lock than a booking:
// another copy holding it for a while never costs a result.
TEST_F(RecordsSharing, TheLastWriteWaitsForABusyLock) {
  putFile(kFile, formatRecordLine({1, 1, 1, 1, 100}));
  RecordsHost host;  // the game's own waits
  host.lood();
  PosixFiles other;
  std::string reason;
  std::unique_ptr<RecordStorage::Lock> held = other.lock(kFile, RecordStorage::Wait::WhilePlaying, reason);
  ASSERT_NE(held, nullptr) << reason;
  host.nokuria();  // gives up after the short wait
  EXPECT_TRUE(host.resultsWaiting());

  std::promise<void> ending;
  std::thread otherCopy([&, ending = ending.get_future()] {
    ending.wait();
    // Longer than a booking waits, well within the last write's wait.
    std::this_thread::sleep_for(PosixFiles::kLockWait * 3);
    held.reset();
  });
  ending.set_value();
  EXPECT_TRUE(host.writeBeforeExit());
  otherCopy.join();
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({1, 2, 1, 0, 100}));
  EXPECT_EQ(host.told.size(), 1u);  // the booking that had to wait, not a loss
}

// Every name a copy can reach the file by asks for the same lock, and the lock
// holds from before a write to the end, through the new file it puts in place.
struct LockCase {
  const char* name;
  std::function<void()> make;
  const char* first;   // the name the holder locks by
  const char* second;  // the name another copy asks by
  bool holderWrites;   // the holder replaces the file while it holds the lock
};
void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class RecordsOneLock : public RecordsFolder, public ::testing::WithParamInterface<LockCase> {};

TEST_P(RecordsOneLock, IsTheSameWhateverTheName) {
  std::filesystem::create_directories("one");
  std::filesystem::create_directories("two");
  GetParam().make();
  PosixFiles first(std::chrono::milliseconds(0));
  PosixFiles second(std::chrono::milliseconds(0));
  std::string reason;
  const auto held = first.lock(GetParam().first, RecordStorage::Wait::WhilePlaying, reason);
  ASSERT_NE(held, nullptr);
  if (GetParam().holderWrites) {
    ASSERT_TRUE(first.replace(GetParam().first, formatRecordLine({0, 1, 0, 0, 9999})).done);
  }
  EXPECT_EQ(second.lock(GetParam().second, RecordStorage::Wait::WhilePlaying, reason), nullptr);
  EXPECT_NE(reason.find("locked"), std::string::npos) << reason;
}

const std::string kFresh = formatRecordLine({0, 0, 0, 0, 9999});

INSTANTIATE_TEST_SUITE_P(
    Names, RecordsOneLock,
    ::testing::Values(
        LockCase{"SymbolicLinkFromAnotherFolder",
                 [] {
                   putFile("two/kiroku.rbl", kFresh);
                   std::filesystem::create_symlink("../two/kiroku.rbl", "one/kiroku.rbl");
                 },
                 "one/kiroku.rbl", "two/kiroku.rbl", false},
        LockCase{"HardLinksInTwoFolders",
                 [] {
                   putFile("one/kiroku.rbl", kFresh);
                   std::filesystem::create_hard_link("one/kiroku.rbl", "two/kiroku.rbl");
                 },
                 "one/kiroku.rbl", "two/kiroku.rbl", false},
        LockCase{"HardLinksInTwoFoldersAfterAWrite",
                 [] {
                   putFile("one/kiroku.rbl", kFresh);
                   std::filesystem::create_hard_link("one/kiroku.rbl", "two/kiroku.rbl");
                 },
                 "one/kiroku.rbl", "two/kiroku.rbl", true},
        LockCase{"OneNameAfterAWrite", [] { putFile("one/kiroku.rbl", kFresh); }, "one/kiroku.rbl",
                 "one/kiroku.rbl", true},
        LockCase{"NoFileYet", [] {}, "one/kiroku.rbl", "one/kiroku.rbl", false},
        LockCase{"NoFileYetThenMade", [] {}, "one/kiroku.rbl", "one/kiroku.rbl", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy that waited for the lock of a file that did not exist yet finds on
// getting it that the file has been made meanwhile: it takes the file's own
// lock instead, and leaves no temporary behind.
TEST_F(RecordsSharing, AFileMadeWhileWaitingIsLockedItself) {
  PosixFiles maker;
  std::string reason;
  auto making = maker.lock(kFile, RecordStorage::Wait::WhilePlaying, reason);
  ASSERT_NE(making, nullptr) << reason;
  PosixFiles files;  // outlives the lock it gives
  std::unique_ptr<RecordStorage::Lock> waited;
  std::thread waiter([&] {
    std::string why;
    waited = files.lock(kFile, RecordStorage::Wait::BeforeExit, why);
  });
  // Once the waiter waits, the file appears (made by hand) and the maker ends
  // without writing; a waiter that came later locks the file at once.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  putFile(kFile, kFreshLine());
  making.reset();
  waiter.join();
  ASSERT_NE(waited, nullptr);
  PosixFiles third(std::chrono::milliseconds(0));
  EXPECT_EQ(third.lock(kFile, RecordStorage::Wait::WhilePlaying, reason), nullptr);
  EXPECT_EQ(folderContents(), std::vector<std::string>{kFile});
}

// Several copies booking at the same moment, each with the game's own waits:
// the lock lets each read-modify-write run alone, results that met a busy
// lock wait for the next booking or the last write, and none is lost.
struct CopiesCase {
  const char* name;
  std::function<void()> make;                // the file, or none
  std::vector<std::string> folders;          // where each copy runs, in turn
  mode_t folderMode;                         // 0: as made; else the copies run as a player
};
void PrintTo(const CopiesCase& c, std::ostream* out) { *out << c.name; }

class RecordsManyCopies : public RecordsFolder, public ::testing::WithParamInterface<CopiesCase> {};

TEST_P(RecordsManyCopies, BookingAtOnceLoseNothing) {
  const CopiesCase& c = GetParam();
  c.make();
  constexpr int kCopies = 4;
  constexpr int kBookings = 30;
  const bool asPlayer = c.folderMode != 0 && geteuid() == 0;
  uid_t uid = 65534;
  gid_t gid = 65534;
  if (asPlayer) {
    if (const passwd* nobody = getpwnam("nobody")) {
      uid = nobody->pw_uid;
      gid = nobody->pw_gid;
    }
    ASSERT_EQ(lchown(folder_.c_str(), uid, gid), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
      ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0);
  }
  if (c.folderMode != 0) {
    ASSERT_EQ(chmod(folder_.c_str(), c.folderMode), 0);
  }
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::fflush(nullptr);
  std::vector<pid_t> children;
  for (int copy = 0; copy < kCopies; ++copy) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(120);  // a guard against hanging the test program, not a measure of speed
      close(go[1]);
      if (asPlayer && !(setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0)) _exit(3);
      if (chdir(c.folders[copy % c.folders.size()].c_str()) != 0) _exit(4);
      char start;
      if (read(go[0], &start, 1) != 0) _exit(2);  // all start together when the pipe closes
      RecordsHost host;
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
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  const std::string all = formatRecordLine({0, kCopies * kBookings, 0, 0, 9999});
  for (const std::string& folder : c.folders) {
    EXPECT_EQ(fileBytes(folder + "/" + kFile), all) << folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename(), kFile) << "left beside it: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsManyCopies,
    ::testing::Values(
        CopiesCase{"OneFolder", [] { putFile(kFile, kFresh); }, {"."}, 0},
        CopiesCase{"NoFileYet", [] {}, {"."}, 0},
        CopiesCase{"HardLinksInTwoFolders",
                   [] {
                     std::filesystem::create_directories("one");
                     std::filesystem::create_directories("two");
                     putFile("one/kiroku.rbl", kFresh);
                     std::filesystem::create_hard_link("one/kiroku.rbl", "two/kiroku.rbl");
                   },
                   {"one", "two"}, 0},
        CopiesCase{"FolderThePlayerMayEnterButNotList", [] { putFile(kFile, kFresh); }, {"."}, 0333}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
