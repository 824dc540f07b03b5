// The days a unit's blocks can take, spaced apart: the same as trying every way of giving
// the blocks days, on tables of usable days drawn at random.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "engine/spaced_days.h"

namespace {

using engine::DaySet;
using engine::kDays;
using engine::spaced_days;

// Every spacing of the blocks tried, the days each takes in any of them marked.
std::optional<std::vector<DaySet>> by_every_spacing(const std::vector<DaySet>& usable, int min_gap) {
  std::vector<DaySet> used(usable.size());
  for (auto& u : used) u.fill(false);
  std::vector<int> day(usable.size());
  bool any = false;
  auto assign = [&](auto& self, size_t i) -> void {
    if (i == usable.size()) {
      any = true;
      for (size_t k = 0; k < i; ++k) used[k][size_t(day[k])] = true;
      return;
    }
    for (int d = 0; d < kDays; ++d) {
      bool spaced = usable[i][size_t(d)];
      for (size_t k = 0; k < i; ++k) spaced = spaced && std::abs(d - day[k]) > min_gap;
      if (!spaced) continue;
      day[i] = d;
      self(self, i + 1);
    }
  };
  assign(assign, 0);
  if (!any) return std::nullopt;
  return used;
}

DaySet days(std::initializer_list<int> ds) {
  DaySet set{};
  for (int d : ds) set[size_t(d)] = true;
  return set;
}

TEST(EngineSpacedDays, AreTheDaysSomeSpacingOfEveryBlockGivesIt) {
  std::mt19937_64 draw(7);
  int none = 0;
  for (int t = 0; t < 3000; ++t) {
    const size_t blocks = 2 + draw() % 6;
    const int min_gap = int(draw() % 3);
    std::vector<DaySet> usable(blocks);
    for (auto& u : usable)
      for (auto& d : u) d = draw() % 4 != 0;
    const auto expected = by_every_spacing(usable, min_gap);
    none += !expected;
    ASSERT_EQ(spaced_days(usable, min_gap), expected) << "table " << t << ", gap " << min_gap;
  }
  EXPECT_GT(none, 100) << "tables with no spacing drawn too";
}

TEST(EngineSpacedDays, NeedAsManyDaysFarEnoughApartAsBlocks) {
  const DaySet week = days({0, 1, 2, 3, 4});
  // Three blocks a day apart in a five-day week: Monday, Wednesday and Friday only.
  EXPECT_EQ(spaced_days({week, week, week}, 1), (std::vector<DaySet>(3, days({0, 2, 4}))));
  EXPECT_EQ(spaced_days({week, week, week, week}, 1), std::nullopt);
  EXPECT_EQ(spaced_days(std::vector<DaySet>(8, days({0, 1, 2, 3, 4, 5, 6})), 0), std::nullopt);
  // A block held to Tuesday keeps the other off Monday to Wednesday.
  EXPECT_EQ(spaced_days({days({1}), week}, 1), (std::vector<DaySet>{days({1}), days({3, 4})}));
}

}  // namespace
