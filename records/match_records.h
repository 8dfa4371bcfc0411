// The match records: reading and writing "kiroku.rbl", the record panel's lines, booking results.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/record_counters.h"
#include "records/record_storage.h"
#include "rules/game.h"

// Acts on the record counters, elapsed, gamestate and savedstate of the game's
// fields, and reaches the window only through the few hooks below.
//
// Every change goes to the file as a read-modify-write under the file's lock:
// the file is read again, this run's results are applied to what it holds, and
// the result is written. So copies of the game sharing one file all count.
// Results that cannot be written (full disk, read-only file, another copy
// holding the lock for too long, a file that cannot be opened) wait in memory
// and are applied to the file at the next booking, the next lood, or at exit.
// A result the file holds once is never applied to it again.
class MatchRecords {
public:
  static constexpr const char* kRecordFile = "kiroku.rbl";  // in the current directory

  MatchRecords(GameFields& fields, std::unique_ptr<RecordStorage> storage);
  virtual ~MatchRecords();

  void lood();          // read the record file into the counters, then compose the lines
  // Write the counters as they stand in memory to the record file, then
  // compose the lines. The bookings below do not use it: they apply their
  // change to what the file holds, so that no other copy's result is lost.
  void sabe();
  void kuria();         // book a win
  void nokuria();       // book a loss
  void bookAbandoned(); // a game given up: one more loss, streak to 0, write

  // The last try before the program ends at results still waiting to be
  // written; it waits longer for another copy's lock than a booking does.
  // False, after a line on standard error, when they are lost.
  bool writeBeforeExit();
  bool resultsWaiting() const { return !waiting_.empty(); }
  // Writes the results still waiting, if there are any.
  void writeWaiting();

  // The four record lines as they were last composed (UTF-8).
  std::string recordLine(int index) const { return lines_[index]; }

protected:
  // ---- Hooks the window implements. ----
  virtual void setLabel(int index, const std::string& utf8Text) = 0;  // caption of Label1(index)
  virtual void switchMusic(const std::string& file) = 0;  // stop, close, open file, play
  virtual void disableTimer1() = 0;   // stop the clock
  virtual void showRecordPanel() = 0; // make Picture13 visible
  virtual void hideButtons() = 0;     // hide Picture5..Picture8 in that order
  // One line for the player about the record file; by default on standard error.
  virtual void tellPlayer(const std::string& line);
  // Whether the write of a won or lost game may wait until the result is on
  // the screen. By default it may not: the file holds the result before the
  // booking returns. A window that says yes arranges to call writeWaiting()
  // once the record panel is up; until then the counters and the lines show
  // the result on what the file held when last read, and the next booking,
  // lood and writeBeforeExit write it all the same.
  virtual bool writeAfterShowing() { return false; }

private:
  // One change to the counters, kept until the file holds it.
  struct Booking {
    enum class Kind { Win, Loss, Whole } kind;
    std::int16_t elapsed = 0;  // Win: the game's time
    RecordCounters counters;   // Whole: the counters to write as they are
  };

  // The counters after these bookings, in order, starting from c.
  static RecordCounters applyBookings(const std::vector<Booking>& bookings, RecordCounters c);

  RecordCounters counters() const;
  void setCounters(const RecordCounters& counters);
  void book(const Booking& booking, bool writeLater = false);
  void settle(RecordStorage::Wait wait = RecordStorage::Wait::WhilePlaying);
  void composeLines();
  void enterGameOver();
  void writeFailed(const std::string& reason);

  GameFields& game_;
  std::unique_ptr<RecordStorage> storage_;
  std::vector<Booking> waiting_;           // results this run has not yet got into the file
  RecordCounters known_ = kFreshRecords;   // what the file held when last read or written
  std::string lastFailure_;                // why the last write did not happen
  bool toldWriteFailure_ = false;          // said since the last good write
  bool toldCannotOpen_ = false;
  bool toldNoLock_ = false;
  std::string lines_[4];
};
