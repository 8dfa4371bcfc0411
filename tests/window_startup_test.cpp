// The start-up steps: the program's folder, the centred window, the face-down table, the records read.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/audio/sdl_multimedia.h"
#include "records/record_format.h"
#include "support/file_bytes.h"
#include "support/window_fixture.h"

using WindowStartup = WindowTest;

namespace {

// How many cells of the table image and its twin do not show the card back.
int cellsNotFaceDown(Form1& form) {
  int wrong = 0;
  for (int a = 0; a < cards::kCells; ++a) {
    const QPoint at = WindowTest::cellRect(a).topLeft();
    // A cell counts once if either pair differs: Picture3 against the region of Picture1 at (126,
    // 344), or Picture2 against the same region of Picture4. Any non-zero pixel count fails the
    // cell.
    if (WindowTest::differingPixels(form.Picture3->keptImage(), at, form.Picture1->keptImage(), {126, 344}, WindowTest::kCellSize) ||
        WindowTest::differingPixels(form.Picture2->keptImage(), at, form.Picture4->keptImage(), {126, 344}, WindowTest::kCellSize)) {
      ++wrong;
    }
  }
  return wrong;
}

}  // namespace

// Qt reports the program's folder without a trailing slash, so apppath must be exactly that folder
// plus one '/'.
TEST_F(WindowStartup, TheProgramsFolderWithATrailingSeparator) {
  const std::string folder = QCoreApplication::applicationDirPath().toStdString();
  ASSERT_FALSE(folder.empty());
  ASSERT_NE(folder.back(), '/');
  EXPECT_EQ(form->sound.apppath, folder + "/");
  // Worked out afresh each time.
  form->sound.apppath = "elsewhere/";
  form->startupSteps();
  EXPECT_EQ(form->sound.apppath, folder + "/");
}

// Centred means the frame's offset equals half of what the screen leaves over, within one pixel
// for the rounding of odd halves; e.g. a 1920-wide screen and an 800-wide frame expect a left
// offset of 560.
TEST_F(WindowStartup, TheWindowIsCentredOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = form->frameGeometry();
  EXPECT_LE(std::abs(frame.left() - screen.left() - (screen.width() - frame.width()) / 2), 1);
  EXPECT_LE(std::abs(frame.top() - screen.top() - (screen.height() - frame.height()) / 2), 1);
}

TEST_F(WindowStartup, RunningTwiceGivesTheSameResult) {
  const std::string apppath = form->sound.apppath;
  const QPoint place = form->pos();
  // A deep copy, so later painting into the kept image cannot reach the reference through Qt's
  // implicit sharing.
  const QImage table = form->Picture3->keptImage().copy();
  const QImage window = windowImage();
  for (int run = 0; run < 2; ++run) {
    form->startupSteps();
    QApplication::processEvents();
    EXPECT_EQ(form->sound.apppath, apppath) << run;
    EXPECT_EQ(form->pos(), place) << run;
    for (int a = 0; a < cards::kCells; ++a) EXPECT_EQ(form->board[a], cards::kFaceDown) << a;
    EXPECT_EQ(differingPixels(form->Picture3->keptImage(), {0, 0}, table, {0, 0}, layout::qt(layout::kTableImage)), 0) << run;
    EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, window, {0, 0}, kClientSize), 0) << run;
  }
  // A window the player has moved comes back to the centre.
  form->move(place + QPoint(40, -25));
  // The move is processed first so the steps see the moved frame rather than a pending one.
  QApplication::processEvents();
  form->startupSteps();
  QApplication::processEvents();
  EXPECT_EQ(form->pos(), place);
}

TEST_F(WindowStartup, AfterALostGameEveryCellIsFaceDownAgain) {
  // A table as a dead end leaves it: cards low, gaps above, 54 and 55 empty.
  for (int a = 0; a < cards::kArraySize; ++a) form->board[a] = a < 20 ? static_cast<std::int16_t>(a * 2) : cards::kEmpty;
  form->cardsleft = 20;
  form->redrawTable();
  // The redraw must really show face-up cards or gaps, otherwise the final zero count would prove
  // nothing.
  ASSERT_GT(cellsNotFaceDown(*form), 0);
  form->loopindex = 9;
  form->startupSteps();
  for (int a = 0; a < cards::kCells; ++a) EXPECT_EQ(form->board[a], cards::kFaceDown) << a;
  EXPECT_EQ(form->board[54], cards::kEmpty);
  EXPECT_EQ(form->board[55], cards::kEmpty);
  EXPECT_EQ(form->loopindex, 54);
  EXPECT_EQ(cellsNotFaceDown(*form), 0);
  // The window's whole client area must match the table image pixel for pixel, so the redraw
  // reached the screen.
  EXPECT_EQ(differingPixels(form->keptImage(), {0, 0}, form->Picture3->keptImage(), {0, 0}, kClientSize), 0);
}

TEST_F(WindowStartup, TheRecordsAreReadAndTheLinesSet) {
  // Seeds wins 7, losses 3, best streak 4, current streak 2 and best time 95, the field order the
  // checks below read back.
  putFile(MatchRecords::kRecordFile, formatRecordLine({7, 3, 4, 2, 95}));
  form->startupSteps();
  EXPECT_EQ(form->wins, 7);
  EXPECT_EQ(form->losses, 3);
  EXPECT_EQ(form->beststreak, 4);
  EXPECT_EQ(form->streak, 2);
  EXPECT_EQ(form->besttime, 95);
  for (int i = 0; i < 4; ++i) {
    // Each of the four captions must equal its record line and must have moved off the default
    // "Label1".
    EXPECT_EQ(form->Label1[i]->caption(), form->recordLine(i)) << i;
    EXPECT_NE(form->Label1[i]->caption(), "Label1") << i;
  }
  EXPECT_NE(form->recordLine(0).find('7'), std::string::npos);
}

TEST_F(WindowStartup, NothingElseChanges) {
  // Values no start-up step may touch.
  form->cardsleft = 12;
  form->pickstate = pick::kFirstPicked;
  form->pickvalue[0] = 3;
  form->pickcell[0] = 8;
  form->hovercell = 31;
  form->elapsed = 456;
  form->movecount = 0;
  form->boardsave[3] = 44;
  form->dealtflag[7] = 1;
  form->gamestate = state::kIdle;
  form->savedstate = state::kIdle;
  form->Timer2.setEnabled(true);
  // A deep copy of the clock picture, compared over its 103 by 32 area afterwards; no step may
  // redraw the clock.
  const QImage clock = form->Picture12->keptImage().copy();
  // Music commands other than the loop check's status query (Timer2 is running).
  auto musicCommands = [this] {
    return std::count_if(media.commands.begin(), media.commands.end(),
                         [](const std::string& c) { return c != "status bgm mode"; });
  };
  const auto commands = musicCommands();
  form->startupSteps();
  EXPECT_EQ(form->cardsleft, 12);
  EXPECT_EQ(form->pickstate, pick::kFirstPicked);
  EXPECT_EQ(form->pickvalue[0], 3);
  EXPECT_EQ(form->pickcell[0], 8);
  EXPECT_EQ(form->hovercell, 31);
  EXPECT_EQ(form->elapsed, 456);
  EXPECT_EQ(form->boardsave[3], 44);
  EXPECT_EQ(form->dealtflag[7], 1);
  EXPECT_EQ(form->gamestate, state::kIdle);
  EXPECT_TRUE(form->Timer2.enabled());
  EXPECT_FALSE(form->Timer1.enabled());
  // Only status queries may appear while the steps run; any other music command changes this
  // count.
  EXPECT_EQ(musicCommands(), commands);
  EXPECT_TRUE(media.effects.empty());
  EXPECT_EQ(differingPixels(form->Picture12->keptImage(), {0, 0}, clock, {0, 0}, {103, 32}), 0);
  EXPECT_TRUE(form->Picture5->isVisible());
  EXPECT_FALSE(form->Picture13->isVisible());
  EXPECT_FALSE(form->Picture14->isVisible());
  form->Timer2.setEnabled(false);
}

TEST_F(WindowStartup, AWindowStartedByHandIsCentredOnceShown) {
  // The steps run before the first show, when the frame is not known yet.
  RecordingMultimedia::Log otherMedia;
  // A second window with its own media log, so its commands stay apart from the fixture's.
  Form1 other(testServices(std::make_unique<RecordingMultimedia>(otherMedia)));
  other.onEnded = [] {};
  other.start();
  EXPECT_TRUE(other.isVisible());
  EXPECT_EQ(differingPixels(other.keptImage(), {0, 0}, other.Picture3->keptImage(), {0, 0}, kClientSize), 0);
  // Waits for exposure and drains events so the centring done after the first show has happened
  // before the frame is measured.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  QApplication::processEvents();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = other.frameGeometry();
  EXPECT_LE(std::abs(frame.left() - screen.left() - (screen.width() - frame.width()) / 2), 1);
  EXPECT_LE(std::abs(frame.top() - screen.top() - (screen.height() - frame.height()) / 2), 1);
}

TEST_F(WindowStartup, TheWindowsOwnAudioOpensOnceTheFirstFrameIsShown) {
  SystemServices services = systemServices();  // the program's own, as main makes them (dummy audio driver here)
  auto* audio = dynamic_cast<SdlMultimedia*>(services.multimedia.get());
  ASSERT_NE(audio, nullptr);
  Form1 own(std::move(services));
  own.onEnded = [] {};
  // Before start the SDL audio is still Cold; it may leave that state only once the window has
  // shown its first frame.
  EXPECT_EQ(audio->audioState(), SdlMultimedia::AudioState::Cold);
  own.start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
  // The state is polled for up to 5000 ms rather than read once, and any state past Cold passes.
  EXPECT_TRUE(QTest::qWaitFor([audio] { return audio->audioState() != SdlMultimedia::AudioState::Cold; }, 5000));
}

namespace {

// A record file held in memory, noting every path asked for.
class MemoryFiles : public RecordStorage {
public:
  // Record-file contents by path; replace writes here and keepAside erases.
  std::map<std::string, std::string> files;
  // Each call appends its verb and path in call order, so a test can see which operations reached
  // the storage.
  std::vector<std::string> asked;

  std::unique_ptr<Lock> lock(const std::string& path, Wait, std::string&) override {
    asked.push_back("lock " + path);
    return std::make_unique<Lock>();
  }
  Reading read(const std::string& path, std::size_t maxBytes) override {
    asked.push_back("read " + path);
    const auto found = files.find(path);
    if (found == files.end()) return {};
    // The text is cut to maxBytes, and the third field is true only when nothing was cut; e.g. a
    // 30-byte file read with maxBytes 20 gives 20 bytes and false.
    return {Found::Text, found->second.substr(0, maxBytes), found->second.size() <= maxBytes, {}};
  }
  Outcome replace(const std::string& path, const std::string& text) override {
    asked.push_back("replace " + path);
    files[path] = text;
    return {true, {}};
  }
  Outcome keepAside(const std::string& path) override {
    asked.push_back("keep aside " + path);
    files.erase(path);
    return {true, {}};
  }
};

}  // namespace

TEST_F(WindowStartup, TheRecordFileGoesThroughTheFileLayerTheWindowIsGiven) {
  auto storage = std::make_unique<MemoryFiles>();
  MemoryFiles& files = *storage;
  files.files[MatchRecords::kRecordFile] = formatRecordLine({7, 3, 4, 2, 95});
  std::filesystem::remove(MatchRecords::kRecordFile);  // the fixture's window wrote one at its start
  RecordingMultimedia::Log otherMedia;
  // Recording media and the in-memory storage are the window's only services, so every record read
  // and write must pass through MemoryFiles.
  Form1 other(SystemServices{std::make_unique<RecordingMultimedia>(otherMedia), std::move(storage)});
  other.onEnded = [] {};
  other.start();
  EXPECT_EQ(other.wins, 7);
  EXPECT_EQ(other.besttime, 95);
  EXPECT_NE(std::find(files.asked.begin(), files.asked.end(), std::string("read ") + MatchRecords::kRecordFile),
            files.asked.end());
  other.wins = 8;
  // sabe writes the records back; the stored line must be the seed with wins raised to 8.
  other.sabe();
  EXPECT_EQ(files.files[MatchRecords::kRecordFile], formatRecordLine({8, 3, 4, 2, 95}));
  // Nothing reached the disk of the current folder (where the program's own file layer writes).
  EXPECT_FALSE(std::filesystem::exists(MatchRecords::kRecordFile));
}
