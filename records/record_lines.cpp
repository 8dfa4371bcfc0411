// Composing the record panel's four lines from the counters.
#include "records/record_lines.h"

#include <cmath>

int winRateThousandths(std::int16_t wins, std::int16_t losses) {
  // The sum is taken in int, so totals beyond 32767 games still divide right;
  // every step after that stays in float, as the rate has always been shown.
  const float w = static_cast<float>(wins);
  const float total = static_cast<float>(int{wins} + int{losses});
  const float quotient = w / total;
  const float product = quotient * 1000.0f;
  return static_cast<int>(std::floor(product));
}

std::string winRateText(std::int16_t wins, std::int16_t losses) {
  // The first two tests decide on the counters as they stand.
  if (int{wins} + int{losses} == 0 || wins == 0) return "  勝率0.000";
  if (losses == 0 && wins >= 1) return "  勝率1.000";
  // Counters below zero only come from a hand-edited file; past the first two
  // tests they count as none, which keeps the rate between 0.000 and 1.000.
  if (wins < 0) return "  勝率0.000";
  if (losses < 0) return "  勝率1.000";
  const int thousandths = winRateThousandths(wins, losses);  // 0..999 here
  std::string digits = std::to_string(thousandths);
  digits.insert(0, 3 - digits.size(), '0');
  return "  勝率0." + digits;
}

std::array<std::string, 4> composeRecordLines(const RecordCounters& c) {
  return {
      std::to_string(c.wins) + "勝" + std::to_string(c.losses) + "敗" +
          winRateText(c.wins, c.losses),
      "最高" + std::to_string(c.beststreak) + "連勝",
      "只今" + std::to_string(c.streak) + "連勝中",
      "最速クリア" + std::to_string(c.besttime) + "秒",
  };
}
