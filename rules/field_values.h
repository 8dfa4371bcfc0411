// Named values of the game's fields: the game states, the pick state, the mouse buttons, the clock's limit.
#pragma once

#include <cstdint>

// What `gamestate` (and `savedstate`, the state a panel returns to) holds.
namespace state {
constexpr std::int16_t kIdle = 0;         // the face-down table before a game or after one
constexpr std::int16_t kPlaying = 1;      // a game on the table, the clock running
constexpr std::int16_t kRecordPanel = 2;  // the record panel, cards face down beneath it
constexpr std::int16_t kHelpPanel = 3;    // the help panel
constexpr std::int16_t kGameOver = 4;     // won or stuck: the record panel until its OK
}  // namespace state

// What `pickstate` holds.
namespace pick {
constexpr std::int16_t kNone = 0;         // nothing picked
constexpr std::int16_t kFirstPicked = 1;  // a first card picked, waiting for its partner
}  // namespace pick

// The button of a pointer event, as the window system reports it.
namespace mousebutton {
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kMiddle = 4;
}  // namespace mousebutton

// The clock (`elapsed`) counts seconds of play up to this and stops there.
namespace elapsedtime {
constexpr std::int16_t kLimit = 999;
}  // namespace elapsedtime
