/*
 * Turns a lesson's blocks into tables that hold, for each subset of the school days, the fewest
 * hours the lesson has to put there, and indexes lessons by teacher. The fit gathers start days
 * per block length and looks them up in the cache; on a miss a recursive search collects the
 * per-day load of every layout, and the subset sums of those loads are reduced to their minimum.
 * Loads and table bits use day positions, not day numbers, so all steps must work on the same
 * SchoolDays. Tables have 2^n entries, so the caller has to keep the number of days small.
 */
#include "core/precheck/lesson_day_fit.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <numeric>

#include "core/precheck/input_helpers.h"

namespace orv::precheck {

using solver::SolverClass;
using solver::SolverInput;
using solver::SolverLesson;

namespace {

// Walks up to the root and shortens the path on the way: each visited entry is pointed at its
// grandparent, and i moves there too.
std::size_t find_root(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// Backtracking state for one block list. It holds references, so the blocks, the days and the
// output set must outlive it.
struct LayoutSearch {
  const std::vector<BlockOption>& blocks;
  const SchoolDays& days;
  bool gap_mode;
  std::int64_t gap;
  std::set<std::vector<std::int64_t>>& out;
  std::vector<std::int64_t> load;
  std::vector<std::int64_t> taken;  // the day index each placed block took

  // Tries each start day for block j and recurses for the next one. An empty block list records a
  // single all-zero load.
  void place(std::size_t j) {
    if (j == blocks.size()) {
      out.insert(load);
      return;
    }
    for (std::int64_t d : blocks[j].days) {
      if (std::find(taken.begin(), taken.end(), d) != taken.end()) continue;
      // Blocks of equal length have the same start days, so only ascending placements are tried:
      // two blocks of 2 on positions 0 and 3 are visited as (0, 3) and not again as (3, 0).
      if (j > 0 && blocks[j].length == blocks[j - 1].length && d < taken[j - 1]) continue;
      // The gap is measured in day numbers, so missing days count. With school days 1, 2, 5 and
      // gap 2, days 2 and 5 are allowed together, days 1 and 2 are not.
      if (gap_mode && std::any_of(taken.begin(), taken.end(), [&](std::int64_t u) {
            return std::abs(days.days[d] - days.days[u]) <= gap;
          }))
        continue;
      load[d] += blocks[j].length;
      taken.push_back(d);
      place(j + 1);
      taken.pop_back();
      load[d] -= blocks[j].length;
    }
  }
};

}  // namespace

// Flattens the lessons, joins those that share a group by union-find, then files them under their
// teachers. The entries point into the input, which must outlive the index.
LessonTeacherIndex build_lesson_teacher_index(const SolverInput& input) {
  LessonTeacherIndex out;
  for (const auto& c : input.classes)
    for (const auto& l : c.lessons) out.lessons.push_back({&c, &l});
  const std::size_t n = out.lessons.size();
  std::vector<std::size_t> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  std::vector<bool> grouped(n, false);
  for (const auto& g : input.lesson_groups) {
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [c, l] = out.lessons[i];
      if (list_contains_entry(g, c->class_id, l->class_lesson_id, l->lesson_id)) members.push_back(i);
    }
    // A group that matches fewer than two lessons ties nothing together, so its lesson stays
    // ungrouped.
    if (members.size() < 2) continue;
    for (std::size_t m : members) grouped[m] = true;
    for (std::size_t k = 1; k < members.size(); ++k) {
      const std::size_t a = find_root(parent, members[0]), b = find_root(parent, members[k]);
      // The larger root goes under the smaller one, which keeps the root equal to the smallest
      // index of the component in whatever order the groups arrive.
      if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
  }
  std::map<std::size_t, std::set<std::int64_t>> component_teachers;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t root = find_root(parent, i);
    out.group_roots.push_back(root);
    for (std::int64_t t : lesson_teachers_main_first(*out.lessons[i].lesson)) {
      // Within a component a teacher's hours count once. If lessons 2 and 5 are grouped and both
      // name teacher 9, only 2 is filed under 9 and the flag is set.
      if (grouped[i] && !component_teachers[root].insert(t).second) {
        out.group_shares_teacher = true;
        continue;
      }
      out.lessons_by_teacher[t].push_back(i);
    }
  }
  return out;
}

SchoolDays school_days_of(const std::vector<std::int64_t>& school_hours) {
  SchoolDays out;
  const std::set<std::int64_t> days = collect_sorted_ids(school_hours);
  out.days.assign(days.begin(), days.end());
  for (std::size_t i = 0; i < out.days.size(); ++i) out.index_of[out.days[i]] = static_cast<std::int64_t>(i);
  return out;
}

DaySubsetTable day_subset_sums(const std::vector<std::int64_t>& values) {
  DaySubsetTable t(std::size_t{1} << values.size(), 0);
  // Clearing the lowest bit gives a smaller index that is already filled. For values {2, 0, 1},
  // t[5] = t[4] + values[0] = 1 + 2 = 3.
  for (std::size_t m = 1; m < t.size(); ++m) t[m] = t[m & (m - 1)] + values[std::countr_zero(m)];
  return t;
}

// Loads {2, 0} and {0, 2} give the tables {0, 2, 0, 2} and {0, 0, 2, 2}, so the minimum is {0, 0,
// 0, 2}: neither day alone must carry hours, but the two together carry 2.
std::optional<DaySubsetTable> min_subset_hours(const std::set<std::vector<std::int64_t>>& loads) {
  std::optional<DaySubsetTable> out;
  for (const auto& load : loads) {
    DaySubsetTable t = day_subset_sums(load);
    if (!out) out = std::move(t);
    else
      for (std::size_t m = 0; m < t.size(); ++m) (*out)[m] = std::min((*out)[m], t[m]);
  }
  return out;
}

void enumerate_day_loads(const std::vector<BlockOption>& blocks, const SchoolDays& days, bool gap_mode,
                         std::int64_t gap, std::set<std::vector<std::int64_t>>& out) {
  if (days.days.size() < blocks.size()) return;
  LayoutSearch search{blocks, days, gap_mode, gap, out, std::vector<std::int64_t>(days.days.size(), 0), {}};
  search.place(0);
}

LessonDayFit fit_lesson_days(const HourContext& context, const SolverClass& cls, const SolverLesson& lesson,
                             const SchoolDays& days, bool has_rule, std::optional<std::int64_t> min_gap,
                             LessonFitCache& cache) {
  // Fixed hours leave nothing to search: both tables count the hours as they stand, the gap is not
  // applied and the cache is not used. Hours on days outside the school days are dropped.
  if (!lesson.assigned_lesson_hours.empty()) {
    std::vector<std::int64_t> counts(days.days.size(), 0);
    for (std::int64_t h : lesson.assigned_lesson_hours)
      if (auto it = days.index_of.find(h / 100); it != days.index_of.end()) ++counts[it->second];
    DaySubsetTable t = day_subset_sums(counts);
    return LessonDayFit{{}, t, t, 0};
  }
  std::vector<HourList> candidates;
  // A single two-hour block that may be split is tried whole and as two single hours, and the
  // layouts of both feed the same minimum.
  if (lesson.pattern == HourList{2} && effective_split_two_hour_blocks(context.input, lesson)) {
    candidates = {{2}, {1, 1}};
  } else {
    HourList sorted = lesson.pattern;
    // Descending order gives patterns that differ only in order the same cache key, and puts equal
    // lengths side by side for the pruning in the search.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    candidates = {sorted};
  }
  std::map<std::int64_t, std::vector<std::int64_t>> days_by_length;
  std::vector<std::vector<BlockOption>> options;
  for (const HourList& candidate : candidates) {
    std::vector<BlockOption> blocks;
    for (std::int64_t length : candidate) {
      auto [it, fresh] = days_by_length.try_emplace(length);
      if (fresh) {
        std::set<std::int64_t> found;
        for (std::int64_t h : lesson_block_start_hours(context, cls, lesson, length, false))
          if (auto d = days.index_of.find(h / 100); d != days.index_of.end()) found.insert(d->second);
        it->second.assign(found.begin(), found.end());
      }
      blocks.push_back({length, it->second});
    }
    options.push_back(std::move(blocks));
  }
  // A missing rule and a gap below 1 both become an empty gap, so such lessons can share a cache
  // entry.
  const std::optional<std::int64_t> gap =
      has_rule && min_gap && *min_gap >= 1 ? min_gap : std::optional<std::int64_t>{};
  // The options are moved into the key and must be read through key.first from here on.
  auto key = std::pair{std::move(options), gap};
  if (auto hit = cache.fits.find(key); hit != cache.fits.end()) {
    ++cache.hits;
    return hit->second;
  }
  std::set<std::vector<std::int64_t>> all, with_gap;
  std::optional<std::size_t> chosen;
  for (std::size_t k = 0; k < key.first.size(); ++k) {
    std::set<std::vector<std::int64_t>> layouts;
    enumerate_day_loads(key.first[k], days, false, 0, layouts);
    // Picks the placeable candidate with the fewest blocks, judged without the gap, so {2} wins
    // over {1, 1} when both can be placed.
    if (!layouts.empty() && (!chosen || key.first[k].size() < key.first[*chosen].size())) chosen = k;
    all.insert(layouts.begin(), layouts.end());
    if (gap) enumerate_day_loads(key.first[k], days, true, *gap, with_gap);
  }
  LessonDayFit fit;
  fit.min_day_hours = min_subset_hours(all);
  // With an active gap and no layout that keeps it, this stays absent while the plain table is
  // present; check_no_fit relies on that difference.
  fit.min_day_hours_with_gap = gap ? min_subset_hours(with_gap) : fit.min_day_hours;
  if (chosen) {
    for (const BlockOption& b : key.first[*chosen]) {
      fit.blocks.push_back(b.length);
      // The mask has 32 bits, so day positions must stay below 32.
      for (std::int64_t d : b.days) fit.block_days |= std::uint32_t{1} << d;
    }
  }
  cache.fits[std::move(key)] = fit;
  return fit;
}

// The two vectors are read in step without a size check, so rules needs at least one entry per
// lesson.
std::vector<LessonDayFit> fit_all_lesson_days(const std::vector<ClassLesson>& lessons,
                                              const std::vector<std::optional<MinGapRule>>& rules,
                                              const HourContext& context, const SchoolDays& days,
                                              LessonFitCache& cache) {
  std::vector<LessonDayFit> out;
  out.reserve(lessons.size());
  for (std::size_t i = 0; i < lessons.size(); ++i) {
    const auto& rule = rules[i];
    out.push_back(fit_lesson_days(context, *lessons[i].cls, *lessons[i].lesson, days, rule.has_value(),
                                  rule ? rule->min_gap : std::nullopt, cache));
  }
  return out;
}

}  // namespace orv::precheck
