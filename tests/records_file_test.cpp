// Tests of lood and sabe on the record file: missing, unreadable and unwritable files.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "records/record_format.h"
#include "support/records_host.h"

namespace {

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

TEST_F(RecordsFile, FailedWriteLeavesTheOldFileWholeAndNoLeftovers) {
  const std::string old = formatRecordLine({1, 1, 1, 1, 100});
  putFile(kFile, old);
  RecordsHost host;
  host.lood();
  host.elapsed = 80;
  {
    FileSizeLimit fullDisk;
    host.kuria();
  }
  EXPECT_EQ(fileBytes(kFile), old);
  EXPECT_EQ(folderContents(), std::vector<std::string>{kFile});
  EXPECT_EQ(host.records(), (RecordCounters{2, 1, 2, 2, 80}));
  EXPECT_EQ(host.recordLine(0), "2勝1敗  勝率0.666");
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
TEST_F(RecordsFile, ReadOnlyFolder) {
  const std::string old = formatRecordLine({1, 1, 1, 1, 100});
  putFile(kFile, old);
  inChildProcess(folder_, /*dropRoot=*/true, [&] {
    ASSERT_EQ(chmod(".", 0555), 0);
    RecordsHost host;
    host.lood();
    host.nokuria();
    EXPECT_EQ(host.records(), (RecordCounters{1, 2, 1, 0, 100}));
    EXPECT_EQ(fileBytes(kFile), old);
    ASSERT_EQ(chmod(".", 0755), 0);
    host.lood();
    EXPECT_EQ(fileBytes(kFile), formatRecordLine({1, 2, 1, 0, 100}));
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
  std::function<void()> make;  // kiroku.rbl leading to shared/kiroku.rbl, which holds the old line
  bool symbolic;
};
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class RecordsLinkedFile : public RecordsFolder, public ::testing::WithParamInterface<LinkCase> {
protected:
  const std::string real_ = "shared/kiroku.rbl";
};

const std::string kOldLine = formatRecordLine({1, 1, 1, 1, 100});

void makeShared() {
  std::filesystem::create_directory("shared");
  putFile("shared/kiroku.rbl", kOldLine);
}

TEST_P(RecordsLinkedFile, ResultsGoThroughTheLink) {
  GetParam().make();
  RecordsHost host;
  host.lood();
  EXPECT_EQ(host.records(), (RecordCounters{1, 1, 1, 1, 100}));
  host.nokuria();
  host.elapsed = 70;
  host.kuria();
  const std::string now = formatRecordLine({2, 2, 1, 1, 70});
  EXPECT_EQ(fileBytes(real_), now);
  EXPECT_EQ(fileBytes(kFile), now);
  EXPECT_EQ(std::filesystem::is_symlink(kFile), GetParam().symbolic);
  EXPECT_EQ(std::filesystem::hard_link_count(real_), GetParam().symbolic ? 1u : 2u);
  // Nothing left beside the link or beside the file.
  for (const char* folder : {".", "shared"})
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().rfind("kiroku.rbl.", 0), std::string::npos)
          << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordsLinkedFile,
    ::testing::Values(
        LinkCase{"RelativeSymbolicLink",
                 [] {
                   makeShared();
                   std::filesystem::create_symlink("shared/kiroku.rbl", kFile);
                 },
                 true},
        LinkCase{"AbsoluteSymbolicLink",
                 [] {
                   makeShared();
                   std::filesystem::create_symlink(std::filesystem::absolute("shared/kiroku.rbl"), kFile);
                 },
                 true},
        LinkCase{"ChainOfLinks",
                 [] {
                   makeShared();
                   std::filesystem::create_symlink("kiroku.rbl", "shared/hop");
                   std::filesystem::create_symlink("shared/hop", kFile);
                 },
                 true},
        LinkCase{"HardLink",
                 [] {
                   makeShared();
                   std::filesystem::create_hard_link("shared/kiroku.rbl", kFile);
                 },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordsFile, ALinkThatLeadsNowhereGetsItsFileMade) {
  std::filesystem::create_directory("shared");
  std::filesystem::create_symlink("shared/kiroku.rbl", kFile);
  RecordsHost host;
  host.lood();
  EXPECT_TRUE(std::filesystem::is_symlink(kFile));
  EXPECT_EQ(fileBytes("shared/kiroku.rbl"), kFreshLine);
}

TEST_F(RecordsFile, ADamagedFileBehindALinkIsKeptBesideIt) {
  std::filesystem::create_directory("shared");
  putFile("shared/kiroku.rbl", "garbage");
  std::filesystem::create_symlink("shared/kiroku.rbl", kFile);
  RecordsHost host;
  host.lood();
  EXPECT_TRUE(std::filesystem::is_symlink(kFile));
  EXPECT_EQ(fileBytes("shared/kiroku.rbl.bad"), "garbage");
  EXPECT_EQ(fileBytes("shared/kiroku.rbl"), kFreshLine);
}

TEST_F(RecordsFile, ADamagedHardLinkedFileIsCopiedAsideAndKeepsItsLinks) {
  std::filesystem::create_directory("shared");
  putFile("shared/kiroku.rbl", "garbage");
  std::filesystem::create_hard_link("shared/kiroku.rbl", kFile);
  RecordsHost host;
  host.lood();
  EXPECT_EQ(fileBytes("kiroku.rbl.bad"), "garbage");
  EXPECT_EQ(fileBytes("shared/kiroku.rbl"), kFreshLine);
  EXPECT_EQ(std::filesystem::hard_link_count(kFile), 2u);
}

// ---- Temporary files ----

TEST_F(RecordsFile, LeftoversOfProcessesThatNoLongerRunAreRemoved) {
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);  // its number is free now
  const std::string deadOne = "kiroku.rbl.new-" + std::to_string(gone) + "-3";
  const std::string running = "kiroku.rbl.new-1-0";  // init runs as long as the machine
  putFile(kFile, kOldLine);
  putFile(deadOne, kOldLine.substr(0, 20));
  putFile(running, kOldLine);
  putFile("kiroku.rbl.new-notes", "mine");
  RecordsHost host;
  host.lood();
  EXPECT_EQ(folderContents(),
            (std::vector<std::string>{kFile, running, "kiroku.rbl.new-notes"}));
}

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
