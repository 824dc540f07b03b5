#include "core/precheck/list_passes.h"

#include <algorithm>

#include "core/precheck/input_helpers.h"

namespace orv::precheck {

std::vector<std::int64_t> day_numbers_of_mask(std::uint64_t mask, std::size_t start, std::size_t end,
                                              const std::vector<std::int64_t>& school_days) {
  std::vector<std::int64_t> out;
  for (std::size_t p = start; p < end; ++p)
    if ((mask >> (p % 64)) & 1u && p < school_days.size()) out.push_back(school_days[p]);
  return out;
}

std::vector<bool> consecutive_day_flags(const std::vector<std::int64_t>& values, std::size_t start, std::size_t end) {
  std::vector<bool> out;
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
  for (const auto& [first, last] : bounds) out.emplace_back(last - first + 1, first);
  return out;
}

std::int64_t fewest_window_gaps(const std::vector<std::int64_t>& q, std::size_t c, std::size_t b, std::size_t e,
                                std::int64_t initial) {
  std::int64_t best = initial;
  if (c == 0) return best;
  for (std::size_t i = b; i <= e && i + c - 1 < q.size(); ++i)
    best = std::min(best, q[i + c - 1] - q[i] + 1 - static_cast<std::int64_t>(c));
  return best;
}

std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> block_start_hours_by_length(
    const std::vector<std::int64_t>& lengths, const HourContext& context, const solver::SolverClass& cls,
    const solver::SolverLesson& lesson, BlockStartCache& cache) {
  std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> out;
  for (std::int64_t length : lengths) {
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

}  // namespace orv::precheck
