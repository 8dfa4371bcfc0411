// The robot player's own knowledge of the game: cell places, the takes the rules allow, what a take leaves.
#include "robot_rules.h"

#include "window/layout.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_set>

namespace robot {

int columnOf(int address) { return address / 5; }

int rowOf(int address) {
  const int column = columnOf(address);
  return column % 2 == 0 ? address % 5 : 4 - address % 5;
}

std::pair<int, int> cellCentre(int address) {
  const layout::Point centre = layout::cellRect(address).centre();
  return {centre.x, centre.y};
}

bool neighbours(int a, int b) {
  return a != b && std::abs(columnOf(a) - columnOf(b)) <= 1 && std::abs(rowOf(a) - rowOf(b)) <= 1;
}

int rankOf(int code) { return code >= 52 ? kJoker : code % 13; }

namespace {
bool isCard(int code) { return code >= 0 && code <= kJoker; }
bool isJoker(int code) { return code == kJoker; }
}  // namespace

std::vector<Take> possibleTakes(const Table& table) {
  std::vector<Take> takes;
  for (int a = 0; a < 54; ++a) {
    if (!isCard(table[a])) continue;
    for (int b = a + 1; b < 54; ++b) {
      if (isCard(table[b]) && rankOf(table[a]) == rankOf(table[b]) && neighbours(a, b))
        takes.push_back({a, b});
    }
  }
  for (int j = 0; j < 54; ++j) {
    if (!isJoker(table[j])) continue;
    for (int c = 0; c < 54; ++c) {
      if (isCard(table[c]) && !isJoker(table[c])) takes.push_back({j, c});
    }
  }
  return takes;
}

Table afterTake(const Table& table, const Take& take) {
  Table changed = table;
  const int a = take.first;
  const int b = take.second;
  if (rankOf(table[a]) == rankOf(table[b])) {
    changed[a] = kEmpty;
    changed[b] = kEmpty;
  } else {
    const int joker = isJoker(table[a]) ? a : b;
    const int card = joker == a ? b : a;
    changed[joker] = table[card];
    changed[card] = kEmpty;
  }
  Table closed;
  closed.fill(kEmpty);
  int next = 0;
  for (int code : changed) {
    if (code != kEmpty) closed[next++] = code;
  }
  return closed;
}

int cardsOn(const Table& table) {
  int n = 0;
  for (int code : table) n += code != kEmpty;
  return n;
}

std::optional<std::string> layoutProblem(const Table& table) {
  bool emptySeen = false;
  for (int a = 0; a < 54; ++a) {
    const int code = table[a];
    if (code == kEmpty) {
      emptySeen = true;
    } else if (!isCard(code)) {
      return "cell " + std::to_string(a) + " holds neither a card nor an empty cell";
    } else if (emptySeen) {
      return "cell " + std::to_string(a) + " holds a card above an empty cell";
    }
  }
  return std::nullopt;
}

namespace {

// A depth-first search over the positions reachable from the table, scoring the
// lines by how well they end for the aim.
class Planner {
public:
  Planner(Aim aim, int budget) : aim_(aim), budget_(budget) {}

  // The best score reachable from the table; the first take of that line in best.
  int search(const Table& table, Take* best) {
    std::vector<Take> takes = possibleTakes(table);
    const int here = cardsOn(table);
    if (takes.empty()) return endScore(here);
    const std::string key(reinterpret_cast<const char*>(table.data()), sizeof(int) * table.size());
    if (budget_ <= 0 || !seen_.insert(key).second) return openScore(here);
    --budget_;
    // Losing fast means sending the jokers away first.
    if (aim_ == Aim::Lose) std::reverse(takes.begin(), takes.end());
    int bestScore = std::numeric_limits<int>::min();
    for (const Take& take : takes) {
      const int score = search(afterTake(table, take), nullptr);
      if (score > bestScore) {
        bestScore = score;
        if (best) *best = take;
      }
      if (bestScore >= kGoal || budget_ <= 0) break;
    }
    return bestScore;
  }

private:
  static constexpr int kGoal = 1000;

  // A line that ends here, with no take left.
  int endScore(int cards) const {
    if (aim_ == Aim::Win) return cards == 0 ? kGoal : -cards;
    return cards == 0 ? -kGoal : kGoal + cards;
  }
  // A line the search does not follow further: for a win the fewer cards the
  // better, for a loss the more (a short game).
  int openScore(int cards) const { return aim_ == Aim::Win ? -cards : cards; }

  Aim aim_;
  int budget_;
  std::unordered_set<std::string> seen_;
};

}  // namespace

std::optional<Take> chooseTake(const Table& table, Aim aim, int budget) {
  const std::vector<Take> takes = possibleTakes(table);
  if (takes.empty()) return std::nullopt;
  Take best = takes.front();
  Planner(aim, budget).search(table, &best);
  return best;
}

}  // namespace robot
