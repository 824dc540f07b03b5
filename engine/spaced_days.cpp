#include "engine/spaced_days.h"

#include <bitset>
#include <cstdlib>

namespace engine {

// Whether block i can take day d depends only on the days the blocks before it took, as a
// set, and on whether the blocks after it can still be spaced beside those: so the sets of
// days reachable before each block, and those from which the rest can be spaced, are
// found once each (a week has 128 sets of days), where trying every spacing of the units
// of many blocks took half the time of a 30-class school's quickest solves.
std::optional<std::vector<DaySet>> spaced_days(const std::vector<DaySet>& usable, int min_gap) {
  constexpr unsigned kSets = 1u << kDays;
  const size_t n = usable.size();
  // The days too near day d for another block, d itself among them.
  std::array<unsigned, kDays> near{};
  for (int d = 0; d < kDays; ++d)
    for (int k = 0; k < kDays; ++k)
      if (std::abs(d - k) <= min_gap) near[size_t(d)] |= 1u << k;
  auto can_take = [&](size_t i, unsigned taken, int d) { return usable[i][size_t(d)] && !(taken & near[size_t(d)]); };
  // reached[i]: the sets of days blocks before i can be spaced on, each once; rest[i][set],
  // for those sets only: blocks i on can be spaced beside blocks on those days.
  std::vector<std::vector<unsigned>> reached(n + 1);
  std::vector<std::bitset<kSets>> is_reached(n + 1), rest(n + 1);
  reached[0] = {0};
  for (size_t i = 0; i < n; ++i)
    for (unsigned taken : reached[i])
      for (int d = 0; d < kDays; ++d)
        if (const unsigned next = taken | 1u << d; can_take(i, taken, d) && !is_reached[i + 1][next]) {
          is_reached[i + 1][next] = true;
          reached[i + 1].push_back(next);
        }
  rest[n].set();
  for (size_t i = n; i-- > 0;)
    for (unsigned taken : reached[i])
      for (int d = 0; d < kDays && !rest[i][taken]; ++d) rest[i][taken] = can_take(i, taken, d) && rest[i + 1][taken | 1u << d];
  if (!rest[0][0]) return std::nullopt;
  std::vector<DaySet> days(n);
  for (size_t i = 0; i < n; ++i) {
    days[i].fill(false);
    for (unsigned taken : reached[i])
      for (int d = 0; d < kDays; ++d)
        if (can_take(i, taken, d) && rest[i + 1][taken | 1u << d]) days[i][size_t(d)] = true;
  }
  return days;
}

}  // namespace engine
