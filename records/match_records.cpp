// Reading and writing the record file into the counters, and the record panel's lines.
#include "records/match_records.h"

#include "records/record_file.h"
#include "records/record_lines.h"

RecordCounters MatchRecords::counters() const {
  return {wins, losses, beststreak, streak, besttime};
}

void MatchRecords::setCounters(const RecordCounters& c) {
  wins = c.wins;
  losses = c.losses;
  beststreak = c.beststreak;
  streak = c.streak;
  besttime = c.besttime;
}

void MatchRecords::lood() {
  if (unsaved_) {
    // The file is behind what was booked in this run: reading it would lose
    // those results, so keep them and try once more to write them.
    sabe();
    return;
  }
  const RecordFileRead file = readRecordFile(kRecordFile);
  switch (file.state) {
    case RecordFileState::Read:
      setCounters(file.counters);
      composeLines();
      return;
    case RecordFileState::Missing:
      setCounters(kFreshRecords);
      sabe();  // so that the folder holds a valid file from now on
      return;
    case RecordFileState::Unreadable:
      // Start afresh, but the player's file is moved aside before anything
      // takes its place.
      setCounters(kFreshRecords);
      unreadableFileWaiting_ = true;
      sabe();
      return;
  }
}

void MatchRecords::sabe() {
  bool written = false;
  if (unreadableFileWaiting_) unreadableFileWaiting_ = !keepRecordFileAside(kRecordFile);
  if (!unreadableFileWaiting_) written = writeRecordFile(kRecordFile, counters());
  unsaved_ = !written;
  composeLines();
}

void MatchRecords::composeLines() {
  const std::array<std::string, 4> lines = composeRecordLines(counters());
  for (int i = 0; i < 4; ++i) {
    lines_[i] = lines[i];
    setLabel(i, lines_[i]);
  }
}
