// A WindowTest whose window reports every redraw and music command with the record file as it stood then.
#pragma once


#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/redraw_snapshot.h"
#include "support/window_fixture.h"

// The bytes of the record file in the current directory ("" when there is none).
inline std::string recordFileBytes() { return fileBytes(MatchRecords::kRecordFile).value_or(""); }

// The record file's one line for these counters: four fields of 14 columns, the
// last counter, CR LF. Each number is a blank or a minus sign, its digits, a blank.
inline std::string recordLine(int wins, int losses, int beststreak, int streak, int besttime) {
  auto number = [](int v) {
    return std::string(v < 0 ? "-" : " ") + std::to_string(std::abs(v)) + " ";
  };
  std::string line;
  for (int v : {wins, losses, beststreak, streak}) {
    std::string field = number(v);
    field.resize(14, ' ');
    line += field;
  }
  return line + number(besttime) + "\r\n";
}

// What the window looked like at one redraw of the table.

// Form1 that notes the record file and the board at every redraw of the table.
class ProbedForm : public Form1 {
public:
  using Form1::Form1;
  void redrawTable() override {
    RedrawSnapshot s = RedrawSnapshot::of(*this);
    s.recordFile = recordFileBytes();
    redraws.push_back(s);
    Form1::redrawTable();
  }
  std::vector<RedrawSnapshot> redraws;
};

// The recording multimedia that also notes the record file at every music command.
class ProbingMultimedia : public RecordingMultimedia {
public:
  struct Sent {
    std::string command;
    std::string recordFile;
  };
  ProbingMultimedia(Log& log, std::vector<Sent>& sent) : RecordingMultimedia(log), sent_(sent) {}
  std::int32_t mciSendString(const std::string& command, char* reply,
                             std::uint32_t replyLength) override {
    sent_.push_back({command, recordFileBytes()});
    return RecordingMultimedia::mciSendString(command, reply, replyLength);
  }

private:
  std::vector<Sent>& sent_;
};

class ProbedWindowTest : public WindowTest {
protected:
  void SetUp() override {
    // Only the ticks a test fires itself run, however long the test takes.
    Timer::testSwitch.holdRealTicks = true;
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    // The same window again, now probed; the record file the first one made stays.
    form.reset();
    media = RecordingMultimedia::Log{};
    auto probed = std::make_unique<ProbedForm>(testServices(std::make_unique<ProbingMultimedia>(media, sent)));
    probe = probed.get();
    form = std::move(probed);
    form->onEnded = [this] { ended = true; };
    setMessageBoxResponder([this](const MessageBoxRequest& request) {
      boxes.push_back(request);
      if (inBox) inBox(request);
      if (answers.empty()) return request.style == 0 ? msgbox::kOk : msgbox::kNo;
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    });
    form->start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    probe->redraws.clear();
  }
  void TearDown() override {
    WindowTest::TearDown();
    Timer::testSwitch = {};
  }

  // Writes the record file and has the window read it, as at start-up.
  void seedRecords(int wins, int losses, int beststreak, int streak, int besttime) {
    std::ofstream(MatchRecords::kRecordFile, std::ios::binary)
        << recordLine(wins, losses, beststreak, streak, besttime);
    form->lood();
  }
  std::string recordFile() const { return recordFileBytes(); }

  // The music commands without the loop check's status queries.
  std::vector<std::string> musicCommands() const {
    std::vector<std::string> out;
    for (const std::string& c : media.commands) {
      if (c != "status bgm mode") out.push_back(c);
    }
    return out;
  }

  // A deal in rank order: the four aces at 0 to 3, the twos at 4 to 7, ...,
  // the jokers at 52 and 53. Cells 0 and 1 are touching aces.
  static std::array<std::int16_t, cards::kCells> rankOrderDeal() {
    std::array<std::int16_t, cards::kCells> cards{};
    for (int a = 0; a < 52; ++a) cards[a] = static_cast<std::int16_t>((a % 4) * 13 + a / 4);
    cards[52] = 52;
    cards[53] = 53;
    return cards;
  }
  // Puts exactly these cards at addresses 0 up, empties the rest and draws them.
  void layCards(const std::vector<std::int16_t>& cards) {
    for (int a = 0; a < cards::kArraySize; ++a) form->board[a] = cards::kEmpty;
    for (std::size_t a = 0; a < cards.size(); ++a) form->board[a] = cards[a];
    form->cardsleft = static_cast<std::int16_t>(cards.size());
    form->redrawTable();
  }
  // The board's cells 0 to 53.
  std::array<std::int16_t, cards::kCells> boardNow() const {
    std::array<std::int16_t, cards::kCells> b{};
    for (int a = 0; a < cards::kCells; ++a) b[a] = form->board[a];
    return b;
  }

  // Does the window's cell show this card-sheet code, plain (or in the picked look)?
  bool cellShows(int address, int code, bool picked = false) {
    const QPoint sheet = expectedSheetCorner(code);
    const QImage& from = picked ? form->Picture4->keptImage() : form->Picture1->keptImage();
    return differingPixels(form->keptImage(), cellRect(address).topLeft(), from, sheet, kCellSize) == 0;
  }

  // Game over by a win: two touching aces left, both taken with real clicks.
  void winTheGame() {
    layCards({0, 13});
    systemClick(cellCentre(0));
    systemClick(cellCentre(1));
    ASSERT_EQ(form->gamestate, state::kGameOver);
  }

  // Real presses (and their releases) on a panel's own pixels.
  QPoint helpPanelPixel(int x, int y) const { return layout::qt(layout::kHelpPanelInside) + QPoint(x, y); }
  QPoint recordPanelPixel(int x, int y) const { return layout::qt(layout::kRecordPanelInside) + QPoint(x, y); }
  void pressAndRelease(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton) {
    systemMove(windowPos);
    systemPress(windowPos, button);
    systemRelease(windowPos, button);
  }
  void helpOk() { pressAndRelease(layout::qt(layout::kHelpOkOnWindow.centre())); }
  void recordOk() { pressAndRelease(layout::qt(layout::kRecordOkOnWindow.centre())); }

  ProbedForm* probe = nullptr;
  std::vector<ProbingMultimedia::Sent> sent;  // every music command with the record file then
  std::function<void(const MessageBoxRequest&)> inBox;  // runs inside every box, before its answer
};
