// Placeholder until the record file lands: counters stay in memory only.
#include "records/match_records.h"

void MatchRecords::lood() { composeLines(); }
void MatchRecords::sabe() { composeLines(); }

void MatchRecords::composeLines() {
  for (int i = 0; i < 4; ++i) setLabel(i, lines_[i]);
}

void MatchRecords::kuria() {
  switchMusic("yatta.mid");
  ++wins;
  ++streak;
  if (streak > beststreak) beststreak = streak;
  if (elapsed < besttime) besttime = elapsed;
  sabe();
  gamestate = 4;
  savedstate = gamestate;
  disableTimer1();
  showRecordPanel();
  hideButtons();
}

void MatchRecords::nokuria() {
  ++losses;
  streak = 0;
  sabe();
  gamestate = 4;
  savedstate = gamestate;
  disableTimer1();
  showRecordPanel();
  hideButtons();
}

void MatchRecords::bookAbandoned() {
  ++losses;
  streak = 0;
  sabe();
}
