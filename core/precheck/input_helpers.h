#pragma once
// Small readings of the solver input that several pre-check steps and the timetable
// audit share. All are pure functions of their arguments; none keeps state.
//
// A broken precondition of a caller (an empty list where one is required) gives an
// empty or absent result, never undefined behaviour.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/solver/input.h"

namespace orv::precheck {

struct HourContext;  // shared_ops.h

using HourList = std::vector<std::int64_t>;

// True when the input has the shape the block and day checks step through safely:
// 1. every school hour lies in 0..699 and its period is not 99 (the checks step from an
//    hour to the next by adding 1);
// 2. class ids are unique, and class lesson ids are unique over all classes;
// 3. every lesson has duration >= 1 and a non-empty pattern of blocks >= 1 that add up to
//    its duration;
// 4. every fixed hour of a lesson is a school hour and one of its class's hours.
bool input_is_well_formed(const solver::SolverInput& input);

// The effective `split_two_hour_blocks` of a lesson: its own value, else that of the
// first settings entry of its subject when set, else the global value, else false.
bool effective_split_two_hour_blocks(const solver::SolverInput& input, const solver::SolverLesson& lesson);

// The block patterns a lesson may be placed with: its pattern, and [1, 1] after it when
// it splits two-hour blocks and its pattern is exactly [2].
std::vector<HourList> build_day_lists(const solver::SolverInput& input, const solver::SolverLesson& lesson);

// The lesson's own `pattern_min_gap`, else its subject's first settings entry's when set,
// else the global one.
std::optional<std::int64_t> resolve_pattern_min_gap(const solver::SolverInput& input, const solver::SolverLesson& lesson);

// `teacher_id` first, then each entry of `teacher_ids` not yet listed.
HourList lesson_teachers_main_first(const solver::SolverLesson& lesson);

// Whether a lesson belongs to a lesson group: by its class lesson id when the group lists
// them, else by subject and class.
bool list_contains_entry(const solver::SolverLessonGroup& group, std::int64_t class_id, std::int64_t class_lesson_id,
                         std::int64_t lesson_id);

// The runs of consecutive values of the sorted list, as (first, last); a repeated value
// starts a new run. An empty list has no runs.
std::vector<std::pair<std::int64_t, std::int64_t>> hour_runs(const HourList& hours);

// All k-element subsets of 0..n-1, each ascending, in lexicographic order; k = 0 gives
// one empty list, k > n or a negative argument none.
std::vector<HourList> index_combinations(std::int64_t n, std::int64_t k);

// Per day that holds one of the hours, (span, day) with span = last - first + 1 of that
// day; ordered by span descending, then day ascending.
std::vector<std::pair<std::int64_t, std::int64_t>> collect_pairs_sorted(const HourList& hours);

// With the day spans of a lesson's fixed hours and its blocks: the first pair (in span
// order) whose span is longer than the block of the same rank, or the first pair beyond
// the number of blocks; the first pair when there is none. Absent for an empty pair list.
std::optional<std::pair<std::int64_t, std::int64_t>> pick_threshold_entry(
    const std::vector<std::pair<std::int64_t, std::int64_t>>& pairs, const HourList& blocks);

// The hours at which a block of `block` hours of the lesson can start in its class:
// class hours that are school hours and not blocked for it (with `include_pinned`, its
// own fixed hours as well, sorted), whose whole block is such an hour; without
// `include_pinned` its own fixed hours are no start. A start is dropped when another
// lesson of the class (another subject, not a parallel group of the same division) or
// another lesson of one of its teachers (in another class, outside a shared lesson group)
// is fixed there, and when the block would run across a no-split boundary.
HourList lesson_block_start_hours(const HourContext& context, const solver::SolverClass& cls,
                                  const solver::SolverLesson& lesson, std::int64_t block, bool include_pinned);

}  // namespace orv::precheck
