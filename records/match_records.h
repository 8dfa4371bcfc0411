// The match records: reading and writing "kiroku.rbl", the record panel's lines, booking results.
#pragma once

#include <cstdint>
#include <string>

#include "rules/game.h"

class MatchRecords : public Game {
public:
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
  void composeLines();
  std::string lines_[4];
};
