#include "engine/bounds.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <numeric>

namespace engine {
namespace {

constexpr int kPeriods = 100;
using Sums = std::bitset<kPeriods + 1>;

// What one teacher or class carries: its units, and the hours it may have on a day.
struct Load {
  std::vector<int> units;
  int daily_max = -1;
};

// The most hours `load` can hold on `day`: a subset sum of block lengths, one block per
// unit (every single hour of a unit whose hours may share a day), capped by the hours
// the blocks can cover on that day and the daily maximum.
int day_capacity(const Model& m, const Load& load, int day) {
  HourSet covered;
  Sums reach;
  reach.set(0);
  for (int ui : load.units) {
    const Unit& u = m.units[ui];
    Sums with = reach;
    for (int b = u.first_block; b < u.first_block + u.block_count; ++b) {
      const Block& blk = m.blocks[b];
      auto lo = std::lower_bound(blk.starts.begin(), blk.starts.end(), day * 100);
      auto hi = std::lower_bound(blk.starts.begin(), blk.starts.end(), day * 100 + 100);
      if (lo == hi) continue;
      for (auto it = lo; it != hi; ++it)
        for (int k = 0; k < blk.len; ++k) covered.set(size_t(*it + k));
      if (u.free_days) reach |= reach << size_t(blk.len);
      else with |= reach << size_t(blk.len);
    }
    if (!u.free_days) reach = with;
  }
  int cap = 0;
  for (int p = 0; p < kPeriods; ++p) cap += covered[size_t(day * 100 + p)];
  if (load.daily_max >= 0) cap = std::min(cap, load.daily_max);
  while (cap > 0 && !reach[size_t(cap)]) --cap;
  return cap;
}

int hours_of(const Model& m, const Load& load) {
  int sum = 0;
  for (int u : load.units) sum += m.lessons[m.units[u].members[0]].lesson->duration;
  return sum;
}

void prove_class(const Model& m, const Load& load) {
  int need = hours_of(m, load), cap = 0;
  for (int d = 0; d < kDays; ++d) cap += day_capacity(m, load, d);
  if (need > cap) throw NoSolution("class_overloaded");
}

void prove_teacher(const Model& m, const Load& load, const TeacherLimits& lim) {
  int need = hours_of(m, load);
  if (need == 0) return;
  int most_blocks = 0;
  for (int u : load.units)
    if (!m.units[u].free_days) most_blocks = std::max(most_blocks, m.units[u].block_count);
  std::vector<int> caps;
  for (int d = 0; d < kDays; ++d) {
    int cap = day_capacity(m, load, d);
    // A day that cannot reach the daily minimum is a day the teacher cannot teach on.
    if (cap > 0 && (lim.daily_min < 0 || cap >= lim.daily_min)) caps.push_back(cap);
  }
  std::sort(caps.begin(), caps.end(), std::greater<>());
  int usable_days = int(caps.size());
  if (lim.max_days >= 0) usable_days = std::min(usable_days, lim.max_days);
  if (most_blocks > usable_days) throw NoSolution("teacher_days_exceeded");
  if (lim.min_days >= 0 && int(caps.size()) < lim.min_days) throw NoSolution("teacher_day_minimum");
  if (need > std::accumulate(caps.begin(), caps.begin() + usable_days, 0)) throw NoSolution("teacher_overloaded");
  // The fewest days that can hold the load, each with at least the daily minimum.
  int days = 0;
  for (int held = 0; held < need; held += caps[size_t(days++)]) {}
  days = std::max({days, most_blocks, lim.min_days});
  if (lim.daily_min >= 0 && days * lim.daily_min > need) throw NoSolution("teacher_day_minimum");
}

}  // namespace

void prove_day_bounds(const Model& m) {
  std::vector<Load> teachers(m.teacher_ids.size()), classes(size_t(m.classes));
  for (size_t t = 0; t < teachers.size(); ++t) teachers[t].daily_max = m.teacher_limits[t].daily_max;
  for (size_t u = 0; u < m.units.size(); ++u) {
    for (int t : m.units[u].teachers) teachers[size_t(t)].units.push_back(int(u));
    // Only whole-class lessons hold the class alone; group lessons may stand side by side.
    std::vector<int> whole;
    for (const Seat& s : m.units[u].seats)
      if (s.group < 0 && std::find(whole.begin(), whole.end(), s.cls) == whole.end()) whole.push_back(s.cls);
    for (int c : whole) classes[size_t(c)].units.push_back(int(u));
  }
  for (const Load& c : classes) prove_class(m, c);
  for (size_t t = 0; t < teachers.size(); ++t) prove_teacher(m, teachers[t], m.teacher_limits[t]);
}

}  // namespace engine
