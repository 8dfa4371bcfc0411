// Booking a won, a lost and an abandoned game.
#include "records/match_records.h"

#include <cstdint>
#include <limits>

namespace {

// One more, except at the top of the 16-bit range, where the count stays.
void countOneMore(std::int16_t& counter) {
  if (counter < std::numeric_limits<std::int16_t>::max()) ++counter;
}

}  // namespace

void MatchRecords::kuria() {
  switchMusic("yatta.mid");
  countOneMore(wins);
  countOneMore(streak);
  if (streak > beststreak) beststreak = streak;
  if (elapsed < besttime) besttime = elapsed;
  sabe();
  enterGameOver();
}

void MatchRecords::nokuria() {
  countOneMore(losses);
  streak = 0;
  sabe();
  enterGameOver();
}

void MatchRecords::bookAbandoned() {
  countOneMore(losses);
  streak = 0;
  sabe();
}

void MatchRecords::enterGameOver() {
  gamestate = state::kGameOver;
  savedstate = gamestate;
  disableTimer1();
  showRecordPanel();
  hideButtons();
}
