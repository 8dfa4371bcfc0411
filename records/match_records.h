// The match records: reading and writing "kiroku.rbl", the record panel's lines, booking results.
#pragma once

#include <cstdint>
#include <string>

#include "records/record_counters.h"
#include "rules/game.h"

class MatchRecords : public Game {
public:
  static constexpr const char* kRecordFile = "kiroku.rbl";  // in the current directory

  void lood();            // read the record file into the counters, then compose the lines
  void sabe();            // write the counters to the record file, then compose the lines
  void kuria() override;  // book a win
  void nokuria() override;  // book a loss
  void bookAbandoned();   // a game given up: one more loss, streak to 0, write

  // The four record lines as they were last composed (UTF-8).
  std::string recordLine(int index) const { return lines_[index]; }

protected:
  // ---- Hooks the window implements. ----
  virtual void setLabel(int index, const std::string& utf8Text) = 0;  // caption of Label1(index)
  virtual void disableTimer1() = 0;   // stop the clock
  virtual void showRecordPanel() = 0; // make Picture13 visible
  virtual void hideButtons() = 0;     // hide Picture5..Picture8 in that order

private:
  RecordCounters counters() const;
  void setCounters(const RecordCounters& counters);
  void composeLines();
  void enterGameOver();

  std::string lines_[4];
  bool unsaved_ = false;                 // the last write failed: memory is ahead of the file
  bool unreadableFileWaiting_ = false;   // an unreadable file is still to be moved aside
};
