#pragma once
// Operations that the pre-check steps, the teacher day model, the minimum-gap checks and
// the timetable audit share. Pure functions of their arguments; none reports an issue.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/precheck/issues.h"
#include "core/solver/input.h"

namespace orv::precheck {

using HourSet = std::unordered_set<std::int64_t>;

// The fixed lessons of every teacher, for the block-start search.
struct HourContext {
  const solver::SolverInput& input;
  HourSet school_hour_set;
  // Per teacher, (class id, lesson) of each lesson with fixed hours that the teacher
  // teaches (teacher_id and teacher_ids, each teacher once), in class and lesson order.
  std::unordered_map<std::int64_t, std::vector<std::pair<std::int64_t, const solver::SolverLesson*>>> teacher_lessons;
};

// The context refers to `input`, which must outlive it.
HourContext build_hour_context(const solver::SolverInput& input);

// The days (hour / 100) of the hours, ascending, each once.
std::set<std::int64_t> collect_sorted_ids(std::span<const std::int64_t> hours);

// The length of the longest run h, h + 1, ... of one day; 0 for no hours.
std::int64_t longest_hour_run(std::span<const std::int64_t> hours);

// The teachers that teacher_capacity, teacher_daily_max, teacher_max_days_infeasible,
// teacher_no_consecutive_days_infeasible and a teacher pinned_conflict name.
std::unordered_set<std::int64_t> reported_teacher_ids(const PrecheckIssues& issues);

// Every teacher an issue of the list names: the teacher of each teacher kind, of a
// minimum-gap overload that names one, and of a teacher pinned_conflict.
std::unordered_set<std::int64_t> teachers_in_issues(const PrecheckIssues& issues);

// The distinct totals, ascending, that the rows of `bytes` (rows of `row_length` bytes,
// a shorter last row taken whole) give over the positions; 0 per row for no positions.
// Absent when a precondition is broken: a row length below 1, a negative bound, a
// position outside a row, or a total above `largest_total`.
std::optional<std::vector<std::int64_t>> list_chunk_sums(std::span<const std::uint8_t> bytes, std::int64_t row_length,
                                                         std::span<const std::int64_t> positions,
                                                         std::int64_t largest_total);

// Keeps, in order, the starts whose block of `length` hours lies wholly in `usable`
// (every start when the length is below 1).
void filter_block_starts(std::vector<std::int64_t>& starts, std::int64_t length, const HourSet& usable);

// The ids that are in `in_set` and in `by_key[key]`, and all the others, each in input
// order.
std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> partition_ids(
    std::vector<std::int64_t> ids, const std::set<std::int64_t>& in_set,
    const std::map<std::int64_t, std::set<std::int64_t>>& by_key, std::int64_t key);

// Each id to first + its index (a repeated id keeps its first position).
std::unordered_map<std::int64_t, std::int64_t> position_map(std::span<const std::int64_t> ids, std::int64_t first);

}  // namespace orv::precheck
