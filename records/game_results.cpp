// Booking a won, a lost and an abandoned game.
#include "records/match_records.h"

#include <cstdint>
#include <limits>

namespace {

// One more, except at the top of the 16-bit range, where the count stays.
void countOneMore(std::int16_t& counter) {
  // Saturates at 32767, so a counter never wraps to a negative value.
  if (counter < std::numeric_limits<std::int16_t>::max()) ++counter;
}

}  // namespace

RecordCounters MatchRecords::applyBookings(const std::vector<Booking>& bookings,
                                           RecordCounters c) {
  for (const Booking& b : bookings) {
    switch (b.kind) {
      case Booking::Kind::Win:
        countOneMore(c.wins);
        countOneMore(c.streak);
        if (c.streak > c.beststreak) c.beststreak = c.streak;
        // besttime starts at kNoBestTime (9999) on fresh records, so the first win always lowers
        // it.
        if (b.elapsed < c.besttime) c.besttime = b.elapsed;
        break;
      case Booking::Kind::Loss:
        countOneMore(c.losses);
        c.streak = 0;
        break;
      // Replaces all five counters, so bookings earlier in the list are overridden and later ones
      // apply on top of these.
      case Booking::Kind::Whole:
        c = b.counters;
        break;
    }
  }
  return c;
}

void MatchRecords::kuria() {
  switchMusic("yatta.mid");
  // With writeAfterShowing() true, only the counters and lines change now; writeWaiting() or a
  // later settle writes the file.
  book({Booking::Kind::Win, game_.elapsed, {}}, writeAfterShowing());
  enterGameOver();
}

void MatchRecords::nokuria() {
  book({Booking::Kind::Loss, 0, {}}, writeAfterShowing());
  enterGameOver();
}

// Written at once, and unlike nokuria() it leaves the game state and window untouched.
void MatchRecords::bookAbandoned() { book({Booking::Kind::Loss, 0, {}}); }

void MatchRecords::enterGameOver() {
  game_.gamestate = state::kGameOver;
  game_.savedstate = game_.gamestate;
  disableTimer1();
  showRecordPanel();
  hideButtons();
}
