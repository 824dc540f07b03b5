/*
 * Holds small loops over hours, days and table cells that build a new vector or a single number
 * from their arguments. Two of them write to something the caller owns: one fills the block start
 * cache, the other inserts into a target set. The lookups by lesson position, day subset or table
 * cell have no bounds checks, so the caller must pass valid indexes.
 */
#include "core/precheck/list_passes.h"

#include <algorithm>

#include "core/precheck/input_helpers.h"

namespace orv::precheck {

std::vector<std::int64_t> day_numbers_of_mask(std::uint64_t mask, std::size_t start, std::size_t end,
                                              const std::vector<std::int64_t>& school_days) {
  std::vector<std::int64_t> out;
  // Mask 5 with school days {1, 2, 4} selects positions 0 and 2 and gives {1, 4}. Positions past
  // the list are ignored.
  for (std::size_t p = start; p < end; ++p)
    if ((mask >> (p % 64)) & 1u && p < school_days.size()) out.push_back(school_days[p]);
  return out;
}

std::vector<bool> consecutive_day_flags(const std::vector<std::int64_t>& values, std::size_t start, std::size_t end) {
  std::vector<bool> out;
  // Positions outside the list yield false instead of being left out, so the result has one flag
  // per position. Values {1, 2, 4} give false, true, false.
  for (std::size_t p = start; p < end; ++p) out.push_back(p > 0 && p < values.size() && values[p] == values[p - 1] + 1);
  return out;
}

std::vector<std::int64_t> filter_hours_by_two_sets(const std::vector<std::int64_t>& hours, const HourSet& a,
                                                   const HourSet& b) {
  std::vector<std::int64_t> out;
  for (std::int64_t h : hours)
    if (!a.contains(h) && b.contains(h)) out.push_back(h);
  return out;
}

std::vector<std::pair<std::int64_t, std::int64_t>> run_lengths_from_bounds(
    const std::vector<std::pair<std::int64_t, std::int64_t>>& bounds) {
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  // Both ends are included, so the pair (3, 5) becomes (3, 3).
  for (const auto& [first, last] : bounds) out.emplace_back(last - first + 1, first);
  return out;
}

std::int64_t fewest_window_gaps(const std::vector<std::int64_t>& q, std::size_t c, std::size_t b, std::size_t e,
                                std::int64_t initial) {
  std::int64_t best = initial;
  // An empty window has no ends to subtract, so the initial value stands.
  if (c == 0) return best;
  // With ascending distinct values, the span of a window minus its entry count is the number of
  // values missing. For q = {1, 2, 5} and c = 3 that is 5 - 1 + 1 - 3 = 2.
  for (std::size_t i = b; i <= e && i + c - 1 < q.size(); ++i)
    best = std::min(best, q[i + c - 1] - q[i] + 1 - static_cast<std::int64_t>(c));
  return best;
}

std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> block_start_hours_by_length(
    const std::vector<std::int64_t>& lengths, const HourContext& context, const solver::SolverClass& cls,
    const solver::SolverLesson& lesson, BlockStartCache& cache) {
  std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> out;
  for (std::int64_t length : lengths) {
    // The key holds the length and the flag but neither lesson nor class, so one cache must serve
    // a single lesson in a single context.
    auto [it, fresh] = cache.try_emplace({length, true});
    if (fresh) it->second = lesson_block_start_hours(context, cls, lesson, length, true);
    out.emplace_back(length, it->second);
  }
  return out;
}

void add_hours_found_in_set(const std::vector<std::int64_t>& hours, const HourSet& in, HourSet& target) {
  for (std::int64_t h : hours)
    if (in.contains(h)) target.insert(h);
}

std::vector<std::int64_t> spaced_days(std::int64_t first, std::int64_t a, std::int64_t b, std::int64_t gap) {
  std::vector<std::int64_t> out;
  // The end b is excluded: first 1, gap 1 and j from 0 to 2 give 1, 3, 5.
  for (std::int64_t j = a; j < b; ++j) out.push_back(first + j * (gap + 1));
  return out;
}

std::vector<std::size_t> gap_raised_lessons(const std::vector<std::size_t>& positions,
                                            const std::vector<LessonDayFit>& fits, std::size_t k) {
  std::vector<std::size_t> out;
  for (std::size_t n : positions) {
    const LessonDayFit& f = fits[n];
    // A lesson without a gap table is compared with its own plain table and so is not listed.
    const auto& gap_table = f.min_day_hours_with_gap ? f.min_day_hours_with_gap : f.min_day_hours;
    const std::int64_t with_gap = gap_table ? (*gap_table)[k] : 0, plain = f.min_day_hours ? (*f.min_day_hours)[k] : 0;
    if (with_gap > plain) out.push_back(n);
  }
  return out;
}

// Lesson k itself is included when it lies in the range; an ungrouped lesson has only itself.
std::vector<std::int64_t> group_component_lessons(const LessonTeacherIndex& index, std::size_t begin, std::size_t end,
                                                  std::size_t k) {
  std::vector<std::int64_t> out;
  for (std::size_t i = begin; i < end; ++i)
    if (index.group_roots[i] == index.group_roots[k]) out.push_back(index.lessons[i].lesson->class_lesson_id);
  return out;
}

std::vector<std::int64_t> row_minima(const std::vector<std::int64_t>& cells, std::int64_t width, std::int64_t a,
                                     std::int64_t b, std::int64_t lo, std::int64_t hi, std::int64_t none) {
  std::vector<std::int64_t> out;
  for (std::int64_t i = a; i <= b; ++i) {
    std::int64_t m = none;
    // A negative lo is raised to 0, but hi is not limited and must stay below width. In a table of
    // width 3, row 1 and column 2 are the entries 10 and 11.
    for (std::int64_t c = std::max<std::int64_t>(lo, 0); c <= hi; ++c) {
      const auto at = static_cast<std::size_t>((i * width + c) * 2);
      // Starting from none also makes it an upper limit for the result.
      m = std::min({m, cells[at], cells[at + 1]});
    }
    out.push_back(m);
  }
  return out;
}

}  // namespace orv::precheck
