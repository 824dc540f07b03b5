#pragma once
// Small list and set passes of the minimum-gap checks, the teacher day model and the day
// load checks. Pure functions; none reports anything.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/precheck/lesson_day_fit.h"
#include "core/precheck/shared_ops.h"

namespace orv::precheck {

// The school days whose position p (start <= p < end) has bit p mod 64 set, in order.
std::vector<std::int64_t> day_numbers_of_mask(std::uint64_t mask, std::size_t start, std::size_t end,
                                              const std::vector<std::int64_t>& school_days);

// Per position p in start..end-1: p > 0 and value[p] = value[p - 1] + 1.
std::vector<bool> consecutive_day_flags(const std::vector<std::int64_t>& values, std::size_t start, std::size_t end);

// The hours of the list, in order, that are not in `a` and are in `b`.
std::vector<std::int64_t> filter_hours_by_two_sets(const std::vector<std::int64_t>& hours, const HourSet& a,
                                                   const HourSet& b);

// (last - first + 1, first) of each pair, in order.
std::vector<std::pair<std::int64_t, std::int64_t>> run_lengths_from_bounds(
    const std::vector<std::pair<std::int64_t, std::int64_t>>& bounds);

// The least of `initial` and the values missing inside each window of c entries of q
// starting at b..e (each window inside q).
std::int64_t fewest_window_gaps(const std::vector<std::int64_t>& q, std::size_t c, std::size_t b, std::size_t e,
                                std::int64_t initial);

// Block start hours (fixed hours included) by block length, computed once per length.
using BlockStartCache = std::map<std::pair<std::int64_t, bool>, std::vector<std::int64_t>>;
std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> block_start_hours_by_length(
    const std::vector<std::int64_t>& lengths, const HourContext& context, const solver::SolverClass& cls,
    const solver::SolverLesson& lesson, BlockStartCache& cache);

// Inserts into `target` every hour of the list that is in `in`.
void add_hours_found_in_set(const std::vector<std::int64_t>& hours, const HourSet& in, HourSet& target);

// first + j * (gap + 1) for every j in a..b-1: the days that blocks kept gap days apart
// take when the first one starts on `first`.
std::vector<std::int64_t> spaced_days(std::int64_t first, std::int64_t a, std::int64_t b, std::int64_t gap);

// The lesson positions whose day demand at day subset k grows under the minimum gap: the
// gap table (else the plain table) exceeds the plain table there; a missing table counts 0.
std::vector<std::size_t> gap_raised_lessons(const std::vector<std::size_t>& positions,
                                            const std::vector<LessonDayFit>& fits, std::size_t k);

// The class lesson ids of the lessons begin..end-1 that share lesson k's group component,
// in index order.
std::vector<std::int64_t> group_component_lessons(const LessonTeacherIndex& index, std::size_t begin, std::size_t end,
                                                  std::size_t k);

// Per row a..b of a table of `width` cells a row, two values a cell: the least value of the
// columns lo..hi, or `none` when no column qualifies.
std::vector<std::int64_t> row_minima(const std::vector<std::int64_t>& cells, std::int64_t width, std::int64_t a,
                                     std::int64_t b, std::int64_t lo, std::int64_t hi, std::int64_t none);

}  // namespace orv::precheck
