// Tests of lood and sabe on the record file: missing, unreadable and unwritable files.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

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

TEST_F(RecordsFile, ReadOnlyFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; see the other write failures";
  const std::string old = formatRecordLine({1, 1, 1, 1, 100});
  putFile(kFile, old);
  chmod(folder_.c_str(), 0555);
  RecordsHost host;
  host.lood();
  host.nokuria();
  EXPECT_EQ(host.records(), (RecordCounters{1, 2, 1, 0, 100}));
  EXPECT_EQ(fileBytes(kFile), old);
  chmod(folder_.c_str(), 0755);
  host.lood();
  EXPECT_EQ(fileBytes(kFile), formatRecordLine({1, 2, 1, 0, 100}));
}

TEST_F(RecordsFile, ReadOnlyFileIsLeftAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files; see the other write failures";
  const std::string old = formatRecordLine({1, 1, 1, 1, 100});
  putFile(kFile, old);
  chmod(kFile.c_str(), 0444);
  RecordsHost host;
  host.lood();
  host.nokuria();
  EXPECT_EQ(host.recordLine(0), "1勝2敗  勝率0.333");
  EXPECT_EQ(fileBytes(kFile), old);
}

}  // namespace
