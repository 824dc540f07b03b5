#pragma once
// Small list and set passes of the minimum-gap checks and the teacher day model. Pure
// functions; none reports anything.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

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

}  // namespace orv::precheck
