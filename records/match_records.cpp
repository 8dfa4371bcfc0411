// Reading and writing the record file into the counters, and the record panel's lines.
#include "records/match_records.h"

#include <iostream>
#include <optional>
#include <sstream>

#include "records/record_format.h"
#include "records/record_lines.h"

namespace {

// More than any record line; a longer file is read no further.
constexpr std::size_t kMostBytesRead = 64 * 1024;

// The counters a reading holds, or nothing when it is not a record file. When
// the file went on beyond what was read, a fifth number that ends right at the
// cut may have lost digits, so it does not count.
std::optional<RecordCounters> countersIn(const RecordStorage::Reading& reading) {
  std::istringstream in(reading.text);
  std::optional<RecordCounters> counters = parseRecordText(in);
  if (counters && !reading.whole && in.peek() == std::istringstream::traits_type::eof())
    return std::nullopt;
  return counters;
}

}  // namespace

MatchRecords::MatchRecords(GameFields& fields, std::unique_ptr<RecordStorage> storage)
    : game_(fields), storage_(std::move(storage)) {}

MatchRecords::~MatchRecords() = default;

RecordCounters MatchRecords::counters() const {
  return {game_.wins, game_.losses, game_.beststreak, game_.streak, game_.besttime};
}

void MatchRecords::setCounters(const RecordCounters& c) {
  game_.wins = c.wins;
  game_.losses = c.losses;
  game_.beststreak = c.beststreak;
  game_.streak = c.streak;
  game_.besttime = c.besttime;
}

void MatchRecords::lood() { settle(); }

void MatchRecords::sabe() { book({Booking::Kind::Whole, 0, counters()}); }

void MatchRecords::book(const Booking& booking, bool writeLater) {
  waiting_.push_back(booking);
  if (!writeLater) {
    settle();
    return;
  }
  setCounters(applyBookings(waiting_, known_));
  composeLines();
}

void MatchRecords::writeWaiting() {
  if (!waiting_.empty()) settle();
}

// Under the file's lock: read what the file holds now, apply the results still
// waiting, write when there is something to write, and show the outcome.
void MatchRecords::settle(RecordStorage::Wait wait) {
  std::string reason;
  const std::unique_ptr<RecordStorage::Lock> lock = storage_->lock(kRecordFile, wait, reason);
  const RecordStorage::Reading reading = storage_->read(kRecordFile, kMostBytesRead);
  if (!lock) {
    // Another copy is busy with the file: show what it holds (each write
    // replaces it whole or is read until two readings agree); this run's
    // results wait.
    if (reading.found == RecordStorage::Found::Text)
      if (const std::optional<RecordCounters> read = countersIn(reading)) known_ = *read;
    setCounters(applyBookings(waiting_, known_));
    if (!waiting_.empty()) writeFailed(reason);
    composeLines();
    return;
  }
  if (!reason.empty() && !toldNoLock_) {
    tellPlayer("cannot lock the record file " + reason);
    toldNoLock_ = true;
  }

  RecordCounters base = known_;
  bool mustWrite = !waiting_.empty();
  bool mayWrite = true;
  reason.clear();
  switch (reading.found) {
    case RecordStorage::Found::Text:
      if (const std::optional<RecordCounters> read = countersIn(reading)) {
        base = *read;
        break;
      }
      // Damaged: the player's file is kept aside untouched before anything
      // takes its place, and the game starts afresh.
      base = kFreshRecords;
      if (const RecordStorage::Outcome kept = storage_->keepAside(kRecordFile); kept.done) {
        mustWrite = true;
      } else {
        mayWrite = false;
        reason = kept.reason;
      }
      break;
    case RecordStorage::Found::Missing:
      base = kFreshRecords;
      mustWrite = true;  // so that the folder holds a valid file from now on
      break;
    case RecordStorage::Found::CannotOpen:
      // Not ours to move or replace: play on from what is in memory.
      mayWrite = false;
      reason = reading.reason;
      if (!toldCannotOpen_) {
        tellPlayer("cannot open the record file " + reading.reason +
                   "; it is left as it is and the game keeps its records in memory");
        toldCannotOpen_ = true;
      }
      break;
  }

  const RecordCounters result = applyBookings(waiting_, base);
  known_ = base;
  if (mustWrite && mayWrite) {
    const RecordStorage::Outcome written = storage_->replace(kRecordFile, formatRecordLine(result));
    if (written.done) {
      // The file holds these results now, even when the disk did not confirm them.
      known_ = result;
      waiting_.clear();
      toldWriteFailure_ = false;
      if (!written.reason.empty())
        tellPlayer("the record file " + written.reason +
                   " holds the results, but the system could not confirm that they reached the disk");
    } else {
      reason = written.reason;
      mayWrite = false;
    }
  }
  if (mustWrite && !mayWrite) writeFailed(reason);
  setCounters(result);
  composeLines();
}

void MatchRecords::writeFailed(const std::string& reason) {
  lastFailure_ = reason;
  if (toldWriteFailure_ || waiting_.empty()) return;
  toldWriteFailure_ = true;
  tellPlayer("cannot write the record file " + reason +
             "; the results wait in memory and are written at the next chance");
}

bool MatchRecords::writeBeforeExit() {
  if (waiting_.empty()) return true;
  settle(RecordStorage::Wait::BeforeExit);
  if (waiting_.empty()) return true;
  tellPlayer("results lost: the record file " + lastFailure_ + " could not be written before the end");
  return false;
}

void MatchRecords::tellPlayer(const std::string& line) { std::cerr << "rimbelo: " << line << '\n'; }

void MatchRecords::composeLines() {
  const std::array<std::string, 4> lines = composeRecordLines(counters());
  for (int i = 0; i < 4; ++i) {
    lines_[i] = lines[i];
    setLabel(i, lines_[i]);
  }
}
