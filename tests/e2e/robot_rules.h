// The robot player's own knowledge of the game: cell places, the takes the rules allow, what a take leaves.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace robot {

// Card codes as the robot reads them: 0..51 the cards, 52 a joker (both look
// alike), 55 an empty cell.
constexpr int kJoker = 52;
constexpr int kEmpty = 55;

// The table by address 0..53.
using Table = std::array<int, 54>;

int columnOf(int address);
int rowOf(int address);
// Centre of a cell on the window.
std::pair<int, int> cellCentre(int address);
// Two different cells whose columns and rows each differ by at most one.
bool neighbours(int a, int b);
// 0..12 for the cards, 52 for a joker.
int rankOf(int code);

// One take, in the order of the two clicks.
struct Take {
  int first = 0;
  int second = 0;
};

// Every take the rules allow: neighbouring pairs of equal rank (two jokers
// included) and a joker with any card that is not a joker. Pairs come first.
std::vector<Take> possibleTakes(const Table& table);

// The table after a take, the remaining cards closed up to the lowest
// addresses in their order. A joker move leaves the card in the joker's cell.
Table afterTake(const Table& table, const Take& take);

int cardsOn(const Table& table);

// The cards must lie at 0..n-1 and every cell above them be empty; the message
// says what is wrong otherwise.
std::optional<std::string> layoutProblem(const Table& table);

// What the robot plays for.
enum class Aim {
  Win,   // clear the table
  Lose,  // reach a table with no take left, soon
};

// The take to play: the first step of the best line the search finds within
// its budget of positions (for Win one that clears the table, else one that
// leaves the fewest cards; for Lose one that ends with cards and no take).
// Nothing when no take is possible.
std::optional<Take> chooseTake(const Table& table, Aim aim, int budget);

}  // namespace robot
