// Tests of lood and sabe on the record file: missing, unreadable and unwritable files.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "records/record_format.h"
#include "support/records_host.h"

// ---- System calls that fail on demand ----

// This test program's own fsync and flock stand in for the C library's, so
// that a test can make them fail as a failing disk, or a file system without
// locks, would. 0: the real call.
std::atomic<int> syncError{0};
std::atomic<int> lockError{0};

extern "C" int fsync(int fd) {
  if (const int error = syncError.load()) {
    errno = error;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int flock(int fd, int operation) noexcept {
  if (const int error = lockError.load()) {
    errno = error;
    return -1;
  }
  return static_cast<int>(syscall(SYS_flock, fd, operation));
}

// While set, the next pread from the start of a file returns these bytes,
// once, as a reading caught halfway through another copy's in-place rewrite.
std::optional<std::string> tornReading;

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  if (tornReading && offset == 0) {
    const std::size_t n = std::min(count, tornReading->size());
    std::memcpy(buffer, tornReading->data(), n);
    tornReading.reset();
    return static_cast<ssize_t>(n);
  }
  return static_cast<ssize_t>(syscall(SYS_pread64, fd, buffer, count, offset));
}

namespace {

// While it lives, the call fails with the error.
class Failing {
public:
  Failing(std::atomic<int>& call, int error) : call_(call) { call_ = error; }
  ~Failing() { call_ = 0; }

private:
  std::atomic<int>& call_;
};

const std::string kFile = "kiroku.rbl";
const std::string kFreshLine = formatRecordLine(kFreshRecords);

// While it lives, no file of this process may grow past a few bytes, so every
// write of the record file fails halfway, as on a full disk.
class FileSizeLimit {
public:
  FileSizeLimit() {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

using RecordsFile = RecordsFolder;

TEST_F(RecordsFile, SabeWritesTheLineAndLoodReadsItBack) {
  RecordsHost writer;
  writer.setRecords({3, 2, 1, 0, 250});
  writer.sabe();
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({3, 2, 1, 0, 250}));

  RecordsHost reader;
  reader.lood();
  EXPECT_EQ(reader.records(), (RecordCounters{3, 2, 1, 0, 250}));
  EXPECT_EQ(folderContents(), std::vector<std::string>{kFile});
}

TEST_F(RecordsFile, SabeLeavesOneLineAndNothingOfTheOldContent) {
  putFile(kFile, std::string(500, '9') + "\r\n1 2 3 4 5\r\n");
  RecordsHost host;
  host.setRecords({-5, 2, 1, 0, 250});
  host.sabe();
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({-5, 2, 1, 0, 250}));
}

TEST_F(RecordsFile, LoodOnlyReadsAGoodFile) {
  putFile(kFile, "3,2,1,0,250 written by hand");
  RecordsHost host;
  host.lood();
  EXPECT_EQ(host.records(), (RecordCounters{3, 2, 1, 0, 250}));
  EXPECT_EQ(fileBytes(kFile), "3,2,1,0,250 written by hand");
  EXPECT_EQ(folderContents(), std::vector<std::string>{kFile});
}

TEST_F(RecordsFile, MissingFileStartsFreshAndIsWrittenAtOnce) {
  RecordsHost host;
  host.setRecords({7, 7, 7, 7, 7});  // whatever was in memory goes
  host.lood();
  EXPECT_EQ(host.records(), (RecordCounters{0, 0, 0, 0, 9999}));
  EXPECT_EQ(fileBytes(kFile), kFreshLine);
  EXPECT_EQ(host.recordLine(0), "0勝0敗  勝率0.000");
  EXPECT_EQ(host.recordLine(3), "最速クリア9999秒");
}

struct BadFile {
  const char* name;
  std::string bytes;
};
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }


class RecordsUnreadableFile : public RecordsFolder,
                             public ::testing::WithParamInterface<BadFile> {};

TEST_P(RecordsUnreadableFile, IsKeptAsideAndTheGameStartsFresh) {
  const std::string bytes = GetParam().bytes;
  putFile(kFile, bytes);
  RecordsHost host;
  host.lood();
  EXPECT_EQ(host.records(), kFreshRecords);
  EXPECT_EQ(host.recordLine(3), "最速クリア9999秒");
  EXPECT_EQ(fileBytes("kiroku.rbl.bad"), bytes);
  EXPECT_EQ(fileBytes(kFile), kFreshLine);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordsUnreadableFile,
    ::testing::Values(BadFile{"Empty", ""}, BadFile{"FourNumbers", "3 2 1 0\r\n"},
                      BadFile{"Text", "my best games ever"},
                      BadFile{"OutOfRange", "40000 2 1 0 250\r\n"},
                      BadFile{"BinaryJunk", std::string("\x7f" "ELF\0\0\x01\xff\xfe", 9)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordsFile, EarlierKeptCopiesAreNeverOverwritten) {
  putFile("kiroku.rbl.bad", "first");
  putFile("kiroku.rbl.bad.1", "second");
  putFile(kFile, "third");
  RecordsHost host;
  host.lood();
  EXPECT_EQ(fileBytes("kiroku.rbl.bad"), "first");
  EXPECT_EQ(fileBytes("kiroku.rbl.bad.1"), "second");
  EXPECT_EQ(fileBytes("kiroku.rbl.bad.2"), "third");
  EXPECT_EQ(fileBytes(kFile), kFreshLine);
}

TEST_F(RecordsFile, AnUnreadableFileIsKeptOnlyOnce) {
  putFile(kFile, "garbage");
  RecordsHost host;
  host.lood();
  host.nokuria();
  host.lood();
  host.lood();
  EXPECT_EQ(folderContents(), (std::vector<std::string>{kFile, "kiroku.rbl.bad"}));
  EXPECT_EQ(host.records(), (RecordCounters{0, 1, 0, 0, 9999}));
}

TEST_F(RecordsFile, AnUnreadableFileThatCannotBeKeptIsNotReplaced) {
  // Every name for a kept copy is taken already.
  putFile("kiroku.rbl.bad", "kept");
  for (int n = 1; n < 1000; ++n) putFile("kiroku.rbl.bad." + std::to_string(n), "kept");
  putFile(kFile, "garbage");
  RecordsHost host;
  host.lood();
  host.nokuria();
  EXPECT_EQ(fileBytes(kFile), "garbage");
  EXPECT_EQ(host.records(), (RecordCounters{0, 1, 0, 0, 9999}));
  EXPECT_EQ(host.recordLine(0), "0勝1敗  勝率0.000");

  // Once there is room, the next write keeps it and catches up.
  std::filesystem::remove("kiroku.rbl.bad.999");
  host.lood();
  EXPECT_EQ(fileBytes("kiroku.rbl.bad.999"), "garbage");
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({0, 1, 0, 0, 9999}));
}

TEST_F(RecordsFile, ResultsBookedWhileTheFileIsUnwritableSurviveLoodAndAreWrittenLater) {
  putFile(kFile, formatRecordLine({1, 1, 1, 1, 100}));
  RecordsHost host;
  host.lood();
  host.elapsed = 50;
  {
    FileSizeLimit fullDisk;
    host.kuria();
    host.lood();  // the game-over panel's OK reads the records again
    EXPECT_EQ(host.records(), (RecordCounters{2, 1, 2, 2, 50}));
    EXPECT_EQ(host.recordLine(2), "只今2連勝中");
  }
  host.lood();  // writable again: the file catches up instead of being read
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({2, 1, 2, 2, 50}));
  host.nokuria();
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({2, 2, 2, 0, 50}));
}

TEST_F(RecordsFile, MissingFileInAFolderThatTakesNoWritesLeavesNoPartialFile) {
  RecordsHost host;
  {
    FileSizeLimit fullDisk;
    host.lood();
  }
  EXPECT_EQ(host.records(), kFreshRecords);
  EXPECT_TRUE(folderContents().empty());
  host.lood();
  EXPECT_EQ(fileBytes(kFile), kFreshLine);
}

TEST_F(RecordsFile, RecordFileNameTakenByAFolder) {
  std::filesystem::create_directory(kFile);
  RecordsHost host;
  host.setRecords({3, 2, 1, 0, 250});
  host.sabe();
  EXPECT_EQ(host.recordLine(0), "3勝2敗  勝率0.600");
  EXPECT_TRUE(std::filesystem::is_directory(kFile));
  EXPECT_EQ(folderContents(), std::vector<std::string>{kFile});

  std::filesystem::remove(kFile);
  host.sabe();
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({3, 2, 1, 0, 250}));
}

// Root may write anywhere, so these run as an unprivileged user when the tests
// run as root.
TEST_F(RecordsFile, NoFileInAReadOnlyFolderIsMadeOnceTheFolderTakesFiles) {
  inChildProcess(folder_, /*dropRoot=*/true, [&] {
    ASSERT_EQ(chmod(".", 0555), 0);
    RecordsHost host;
    host.lood();
    host.nokuria();
    EXPECT_EQ(host.records(), (RecordCounters{0, 1, 0, 0, 9999}));
    EXPECT_EQ(host.told.size(), 1u);
    EXPECT_TRUE(folderContents().empty());
    ASSERT_EQ(chmod(".", 0755), 0);
    host.lood();
    EXPECT_EQ(fileBytes(kFile), formatRecordLine({0, 1, 0, 0, 9999}));
    EXPECT_EQ(folderContents(), std::vector<std::string>{kFile});
  });
}

TEST_F(RecordsFile, ReadOnlyFileIsLeftAlone) {
  const std::string old = formatRecordLine({1, 1, 1, 1, 100});
  putFile(kFile, old);
  ASSERT_EQ(chmod(kFile.c_str(), 0444), 0);
  inChildProcess(folder_, /*dropRoot=*/true, [&] {
    RecordsHost host;
    host.lood();
    host.nokuria();
    EXPECT_EQ(host.recordLine(0), "1勝2敗  勝率0.333");
    EXPECT_EQ(fileBytes(kFile), old);
  });
}

// ---- Something at the path that cannot be opened is left exactly as it is ----

struct UnopenableCase {
  const char* name;
  std::function<void()> make;          // puts it at kiroku.rbl
  std::function<bool()> stillThere;    // it is there, untouched
};
void PrintTo(const UnopenableCase& c, std::ostream* out) { *out << c.name; }

class RecordsUnopenableFile : public RecordsFolder,
                              public ::testing::WithParamInterface<UnopenableCase> {};

TEST_P(RecordsUnopenableFile, IsLeftAloneAndTheGamePlaysFromMemory) {
  GetParam().make();
  inChildProcess(folder_, /*dropRoot=*/true, [&] {
    RecordsHost host;
    host.lood();
    EXPECT_EQ(host.records(), kFreshRecords);
    EXPECT_EQ(host.recordLine(3), "最速クリア9999秒");
    ASSERT_EQ(host.told.size(), 1u);
    EXPECT_NE(host.told[0].find((folder_ / kFile).string()), std::string::npos) << host.told[0];

    host.nokuria();
    host.lood();
    EXPECT_EQ(host.records(), (RecordCounters{0, 1, 0, 0, 9999}));
    EXPECT_TRUE(GetParam().stillThere());
    EXPECT_EQ(folderContents(), std::vector<std::string>{kFile});
    // The trouble opening it is told once; the write that waits, once more.
    EXPECT_EQ(host.told.size(), 2u);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordsUnopenableFile,
    ::testing::Values(
        UnopenableCase{"Folder", [] { std::filesystem::create_directory(kFile); },
                       [] { return std::filesystem::is_directory(kFile); }},
        UnopenableCase{"NoPermission",
                       [] {
                         putFile(kFile, formatRecordLine({3, 2, 1, 0, 250}));
                         chmod(kFile.c_str(), 0);
                       },
                       [] {
                         struct stat st;
                         return stat(kFile.c_str(), &st) == 0 && (st.st_mode & 07777) == 0 &&
                                st.st_size == 63;
                       }},
        UnopenableCase{"LinkToItself", [] { std::filesystem::create_symlink(kFile, kFile); },
                       [] { return std::filesystem::read_symlink(kFile) == kFile; }}),
    [](const auto& info) { return std::string(info.param.name); });

// A named pipe would block a reader until some writer came; the game starts
// all the same, and the pipe stays.
TEST_F(RecordsFile, NamedPipeNeverBlocks) {
  ASSERT_EQ(mkfifo(kFile.c_str(), 0644), 0);
  inChildProcess(folder_, /*dropRoot=*/false, [&] {
    RecordsHost host;
    host.lood();
    host.nokuria();
    EXPECT_EQ(host.records(), (RecordCounters{0, 1, 0, 0, 9999}));
    EXPECT_EQ(host.told.size(), 2u);
    EXPECT_EQ(host.writeBeforeExit(), false);
  });
  EXPECT_EQ(std::filesystem::status(kFile).type(), std::filesystem::file_type::fifo);
  EXPECT_EQ(folderContents(), std::vector<std::string>{kFile});
}

// ---- Links: the file they lead to gets every result ----

struct LinkCase {
  const char* name;
  std::optional<std::string> realBytes;  // what shared/kiroku.rbl holds first; nothing: no file
  std::function<void()> link;            // makes kiroku.rbl lead to shared/kiroku.rbl
  bool symbolic;
  RecordCounters before;        // read at the start
  const char* keptCopy;         // where a damaged file's bytes are kept, or null
  RecordCounters after;         // after a loss and a win in 70 seconds
};
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class RecordsLinkedFile : public RecordsFolder, public ::testing::WithParamInterface<LinkCase> {
protected:
  const std::string real_ = "shared/kiroku.rbl";
};

const std::string kOldLine = formatRecordLine({1, 1, 1, 1, 100});

TEST_P(RecordsLinkedFile, ResultsGoThroughTheLink) {
  const LinkCase& c = GetParam();
  std::filesystem::create_directory("shared");
  if (c.realBytes) putFile(real_, *c.realBytes);
  c.link();
  RecordsHost host;
  host.lood();
  EXPECT_EQ(host.records(), c.before);
  if (c.keptCopy) {
    EXPECT_EQ(fileBytes(c.keptCopy), c.realBytes);
  }
  host.nokuria();
  host.elapsed = 70;
  host.kuria();
  const std::string now = formatRecordLine(c.after);
  EXPECT_EQ(fileBytes(real_), now);
  EXPECT_EQ(fileBytes(kFile), now);
  EXPECT_EQ(std::filesystem::is_symlink(kFile), c.symbolic);
  EXPECT_EQ(std::filesystem::hard_link_count(real_), c.symbolic ? 1u : 2u);
  EXPECT_TRUE(host.told.empty());
  // Nothing left beside the link or beside the file but the kept copy.
  for (const char* folder : {".", "shared"})
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().lexically_relative(".").string();
      if (name.rfind("kiroku.rbl.", 0) == 0 || name.rfind("shared/kiroku.rbl.", 0) == 0) {
        EXPECT_EQ(name, c.keptCopy ? c.keptCopy : "") << entry.path();
      }
    }
}

void relativeLink() { std::filesystem::create_symlink("shared/kiroku.rbl", kFile); }
void hardLink() { std::filesystem::create_hard_link("shared/kiroku.rbl", kFile); }
constexpr RecordCounters kFromOld{2, 2, 1, 1, 70};
constexpr RecordCounters kFromFresh{1, 1, 1, 1, 70};

INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordsLinkedFile,
    ::testing::Values(
        LinkCase{"RelativeSymbolicLink", kOldLine, relativeLink, true, {1, 1, 1, 1, 100}, nullptr, kFromOld},
        LinkCase{"AbsoluteSymbolicLink", kOldLine,
                 [] { std::filesystem::create_symlink(std::filesystem::absolute("shared/kiroku.rbl"), kFile); },
                 true, {1, 1, 1, 1, 100}, nullptr, kFromOld},
        LinkCase{"ChainOfLinks", kOldLine,
                 [] {
                   std::filesystem::create_symlink("kiroku.rbl", "shared/hop");
                   std::filesystem::create_symlink("shared/hop", kFile);
                 },
                 true, {1, 1, 1, 1, 100}, nullptr, kFromOld},
        LinkCase{"HardLink", kOldLine, hardLink, false, {1, 1, 1, 1, 100}, nullptr, kFromOld},
        // A link that leads nowhere gets its file made behind it.
        LinkCase{"SymbolicLinkToNoFile", std::nullopt, relativeLink, true, kFreshRecords, nullptr, kFromFresh},
        // A damaged file is kept beside the real file, which the link keeps leading to.
        LinkCase{"DamagedBehindASymbolicLink", "garbage", relativeLink, true, kFreshRecords,
                 "shared/kiroku.rbl.bad", kFromFresh},
        // A damaged file with other names is copied aside and keeps its links.
        LinkCase{"DamagedHardLink", "garbage", hardLink, false, kFreshRecords, "kiroku.rbl.bad",
                 kFromFresh}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Every way of writing the file ----

// A file is replaced whole through a new file beside it, or rewritten in place
// when it has other names or sits in a folder where the player may not add a
// file. Root may write anywhere, so the folder cases run as an unprivileged
// user when the tests run as root.
struct WritePath {
  const char* name;
  bool hardLink;        // the file has a second name, elsewhere/kiroku.rbl
  mode_t folderMode;    // the folder's mode while the checks run; 0: as made
};
void PrintTo(const WritePath& c, std::ostream* out) { *out << c.name; }

const WritePath kOneName{"OneName", false, 0};
const WritePath kHardLink{"HardLink", true, 0};
const WritePath kReadOnlyFolder{"WritableFileInAReadOnlyFolder", false, 0555};
const WritePath kUnlistableFolder{"FolderThePlayerMayEnterButNotList", false, 0333};

class RecordsWritePath : public RecordsFolder, public ::testing::WithParamInterface<WritePath> {
protected:
  // kiroku.rbl with these bytes, and its second name when the case has one.
  void makeFile(const std::string& bytes) {
    putFile(kFile, bytes);
    if (GetParam().hardLink) {
      std::filesystem::create_directory("elsewhere");
      std::filesystem::create_hard_link(kFile, "elsewhere/kiroku.rbl");
    }
  }
  // Runs the checks with the folder as the case has it, as a player would.
  void asPlayer(const std::function<void()>& checks) {
    const mode_t mode = GetParam().folderMode;
    if (mode == 0) return checks();
    inChildProcess(folder_, /*dropRoot=*/true, [&] {
      ASSERT_EQ(chmod(".", mode), 0);
      checks();
      ASSERT_EQ(chmod(".", 0755), 0);
    });
  }
  // What the folder should hold: these names, and the second name's folder.
  std::vector<std::string> expected(std::vector<std::string> names) const {
    if (GetParam().hardLink) names.push_back("elsewhere");
    std::sort(names.begin(), names.end());
    return names;
  }
  std::uintmax_t linkCount() const { return GetParam().hardLink ? 2u : 1u; }
};

const auto kEveryWritePath = ::testing::Values(kOneName, kHardLink, kReadOnlyFolder, kUnlistableFolder);
const auto kWritePathName = [](const auto& info) { return std::string(info.param.name); };

TEST_P(RecordsWritePath, EveryResultIsWritten) {
  makeFile(kOldLine);
  asPlayer([&] {
    RecordsHost host;
    host.lood();
    EXPECT_EQ(host.records(), (RecordCounters{1, 1, 1, 1, 100}));
    host.nokuria();
    host.elapsed = 70;
    host.kuria();
    EXPECT_TRUE(host.writeBeforeExit());
    EXPECT_TRUE(host.told.empty()) << host.told[0];
  });
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({2, 2, 1, 1, 70}));
  EXPECT_EQ(std::filesystem::hard_link_count(kFile), linkCount());
  EXPECT_EQ(folderContents(), expected({kFile}));
}

// A write that fails halfway, as on a full disk, leaves the old bytes, not a
// mixture, and nothing beside them; the result waits and goes in once later.
TEST_P(RecordsWritePath, AFailedWriteLeavesTheOldFileWholeAndCountsOnceLater) {
  makeFile(kOldLine);
  asPlayer([&] {
    RecordsHost host;
    host.lood();
    host.elapsed = 80;
    {
      FileSizeLimit fullDisk;
      host.kuria();
      EXPECT_EQ(fileBytes(kFile), kOldLine);
      host.lood();
    }
    EXPECT_EQ(host.records(), (RecordCounters{2, 1, 2, 2, 80}));
    EXPECT_EQ(host.recordLine(0), "2勝1敗  勝率0.666");
    EXPECT_EQ(host.told.size(), 1u);
    host.lood();
    EXPECT_FALSE(host.resultsWaiting());
  });
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({2, 1, 2, 2, 80}));
  EXPECT_EQ(folderContents(), expected({kFile}));
}

// A write whose bytes are in the file but that the disk does not confirm
// (fsync fails) is told, and the result is never applied to the file again.
TEST_P(RecordsWritePath, AnUnconfirmedWriteIsToldAndNeverCountedTwice) {
  makeFile(kOldLine);
  asPlayer([&] {
    RecordsHost host;
    host.lood();
    {
      Failing disk(syncError, EIO);
      host.nokuria();
    }
    EXPECT_EQ(fileBytes(kFile), formatRecordLine({1, 2, 1, 0, 100}));
    EXPECT_FALSE(host.resultsWaiting());
    ASSERT_EQ(host.told.size(), 1u);
    EXPECT_NE(host.told[0].find((folder_ / kFile).string()), std::string::npos) << host.told[0];
    EXPECT_NE(host.told[0].find(std::strerror(EIO)), std::string::npos) << host.told[0];
    host.lood();
    host.bookAbandoned();
    EXPECT_TRUE(host.writeBeforeExit());
    EXPECT_EQ(host.told.size(), 1u);
  });
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({1, 3, 1, 0, 100}));
  EXPECT_EQ(folderContents(), expected({kFile}));
}

INSTANTIATE_TEST_SUITE_P(Paths, RecordsWritePath, kEveryWritePath, kWritePathName);

// A damaged file that cannot be replaced (a full disk) is kept aside once, not
// again at every reading and booking; it is replaced once there is room.
class RecordsDamagedOnAFullDisk : public RecordsWritePath {};

TEST_P(RecordsDamagedOnAFullDisk, IsKeptOnce) {
  makeFile("garbage");
  RecordsHost host;
  {
    FileSizeLimit fullDisk;
    host.lood();
    host.nokuria();
    host.lood();
    host.bookAbandoned();
    host.lood();
  }
  EXPECT_EQ(fileBytes(kFile), "garbage");
  EXPECT_EQ(fileBytes("kiroku.rbl.bad"), "garbage");
  EXPECT_EQ(folderContents(), expected({kFile, "kiroku.rbl.bad"}));
  host.lood();
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({0, 2, 0, 0, 9999}));
  EXPECT_EQ(folderContents(), expected({kFile, "kiroku.rbl.bad"}));
  EXPECT_EQ(std::filesystem::hard_link_count(kFile), linkCount());
}

INSTANTIATE_TEST_SUITE_P(Paths, RecordsDamagedOnAFullDisk, ::testing::Values(kOneName, kHardLink),
                         kWritePathName);

// A copy ended between the in-place write and the cut leaves the new line
// followed by the rest of the old bytes: the reader takes the new line's
// numbers, and the next write leaves one line.
TEST_F(RecordsFile, AnInPlaceRewriteEndedBeforeTheCutReadsAsTheNewLine) {
  const std::string before = formatRecordLine({0, 0, 0, 0, 9999}) + "and notes the player kept";
  const std::string line = formatRecordLine({1, 0, 1, 1, 70});
  ASSERT_LT(line.size(), before.size());
  putFile(kFile, line + before.substr(line.size()));
  std::filesystem::create_hard_link(kFile, "second-name.rbl");
  RecordsHost host;
  host.lood();
  EXPECT_EQ(host.records(), (RecordCounters{1, 0, 1, 1, 70}));
  EXPECT_EQ(folderContents(), (std::vector<std::string>{kFile, "second-name.rbl"}));
  host.nokuria();
  EXPECT_EQ(fileBytes("second-name.rbl"), formatRecordLine({1, 1, 1, 0, 70}));
}

// A copy without the lock (another holds it) may read while a third rewrites
// the file in place: a reading that does not match the next one is read again.
TEST_F(RecordsFile, AReadingTornByAnInPlaceRewriteIsReadAgain) {
  const std::string before = formatRecordLine({1, 1, 1, 1, 100});
  const std::string after = formatRecordLine({1, 2, 1, 0, 100});
  putFile(kFile, after);
  PosixFiles other;
  std::string reason;
  const auto held = other.lock(kFile, RecordStorage::Wait::WhilePlaying, reason);
  ASSERT_NE(held, nullptr) << reason;
  RecordsHost host(std::make_unique<PosixFiles>(std::chrono::milliseconds(0)));
  tornReading = after.substr(0, 20) + before.substr(20);  // reads as {1, 2, 1, 1, 100}
  host.lood();
  EXPECT_FALSE(tornReading);
  EXPECT_EQ(host.records(), (RecordCounters{1, 2, 1, 0, 100}));
}

// Where no lock can be had at all the game says so once, and still writes.
TEST_F(RecordsFile, NoLockOnTheFileSystemIsToldOnce) {
  putFile(kFile, kOldLine);
  Failing noLocks(lockError, ENOLCK);
  RecordsHost host;
  host.lood();
  host.nokuria();
  host.bookAbandoned();
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({1, 3, 1, 0, 100}));
  ASSERT_EQ(host.told.size(), 1u);
  EXPECT_NE(host.told[0].find("lock"), std::string::npos) << host.told[0];
  EXPECT_NE(host.told[0].find((folder_ / kFile).string()), std::string::npos) << host.told[0];
}

// ---- Temporary files ----

// What a copy ended in the middle of a write can leave beside the file: at
// most "kiroku.rbl.new", which the next write takes over. Anything else of
// that name is never followed or written through.
struct LeftoverCase {
  const char* name;
  std::function<void()> make;                // puts it at kiroku.rbl.new
  std::vector<std::string> contentsAfter;    // the folder after the next writes
};
void PrintTo(const LeftoverCase& c, std::ostream* out) { *out << c.name; }

class RecordsLeftover : public RecordsFolder, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(RecordsLeftover, IsTakenOverOrLeftAlone) {
  putFile(kFile, kOldLine);
  putFile("elsewhere.txt", "mine");
  GetParam().make();
  RecordsHost host;
  host.lood();
  host.nokuria();
  host.bookAbandoned();
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({1, 3, 1, 0, 100}));
  EXPECT_EQ(fileBytes("elsewhere.txt"), "mine");
  EXPECT_EQ(folderContents(), GetParam().contentsAfter);
  EXPECT_TRUE(host.told.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordsLeftover,
    ::testing::Values(
        LeftoverCase{"PartOfALine", [] { putFile("kiroku.rbl.new", kOldLine.substr(0, 20)); },
                     {"elsewhere.txt", kFile}},
        LeftoverCase{"LongerThanALine", [] { putFile("kiroku.rbl.new", std::string(300, '7')); },
                     {"elsewhere.txt", kFile}},
        LeftoverCase{"SymbolicLinkToAnotherFile",
                     [] { std::filesystem::create_symlink("elsewhere.txt", "kiroku.rbl.new"); },
                     {"elsewhere.txt", kFile, "kiroku.rbl.new"}},
        LeftoverCase{"Folder", [] { std::filesystem::create_directory("kiroku.rbl.new"); },
                     {"elsewhere.txt", kFile, "kiroku.rbl.new"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordsFile, WritesLeaveNoTemporaryBehind) {
  RecordsHost host;
  host.lood();
  for (int game = 0; game < 20; ++game) host.nokuria();
  EXPECT_EQ(folderContents(), std::vector<std::string>{kFile});
  EXPECT_EQ(host.records(), (RecordCounters{0, 20, 0, 0, 9999}));
}

// ---- The end of the program ----

TEST_F(RecordsFile, ResultsWaitingAreWrittenBeforeTheEnd) {
  putFile(kFile, kOldLine);
  RecordsHost host;
  host.lood();
  {
    FileSizeLimit fullDisk;
    host.nokuria();
    host.bookAbandoned();
  }
  EXPECT_EQ(fileBytes(kFile), kOldLine);
  EXPECT_TRUE(host.resultsWaiting());
  EXPECT_TRUE(host.writeBeforeExit());
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({1, 3, 1, 0, 100}));
  EXPECT_FALSE(host.resultsWaiting());
  EXPECT_EQ(host.told.size(), 1u);  // the first failed write only
}

TEST_F(RecordsFile, ResultsLostAtTheEndAreToldWithPathAndReason) {
  putFile(kFile, kOldLine);
  RecordsHost host;
  host.lood();
  FileSizeLimit fullDisk;
  host.nokuria();
  host.bookAbandoned();
  EXPECT_FALSE(host.writeBeforeExit());
  const std::string where = (folder_ / kFile).string();
  const std::string why = std::strerror(EFBIG);
  ASSERT_EQ(host.told.size(), 2u);  // the first failed write, then the end
  for (const std::string& line : host.told) {
    EXPECT_NE(line.find(where), std::string::npos) << line;
    EXPECT_NE(line.find(why), std::string::npos) << line;
  }
  EXPECT_NE(host.told[1].find("lost"), std::string::npos) << host.told[1];
  EXPECT_EQ(fileBytes(kFile), kOldLine);
}

TEST_F(RecordsFile, NothingWaitingNothingToldAtTheEnd) {
  RecordsHost host;
  host.lood();
  host.nokuria();
  EXPECT_TRUE(host.writeBeforeExit());
  EXPECT_TRUE(host.told.empty());
}

}  // namespace
