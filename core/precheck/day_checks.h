#pragma once
// The lesson day and lock checks, run after the candidate hours are known:
//   - per class: lesson_days_infeasible (more blocks than candidate days; or, for a lesson
//     without fixed hours, no day runs long enough for its blocks), then
//     split_teacher_days_infeasible and split_group_days_infeasible for lessons that must
//     lie on different days;
//   - per lesson with fixed hours: lesson_lock_pattern_mismatch when no pattern holds its
//     fixed days, else lesson_lock_block_no_fit when a run of fixed hours fits in no block;
//     the lessons of one lesson group are reported once;
//   - lesson_block_over_daily_max when every pattern needs a block longer than the
//     tightest daily maximum of the lesson's teachers.
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "core/precheck/run_state.h"

namespace orv::precheck {

// One lesson as the distinct-days tests see it.
struct DayRecord {
  const solver::SolverLesson* lesson = nullptr;
  std::int64_t blocks = 0;
  std::set<std::int64_t> days;
};

struct DayConflict {
  Ids subject_ids;
  std::int64_t required = 0, available = 0;
  bool operator==(const DayConflict&) const = default;
};

// The smallest set of records whose blocks outnumber the union of their days (the first
// in bit-mask order among equals); the grouped lessons of a division count as the one
// with the most blocks. Subsets are searched below 13 records; from 13 on the whole list
// is tested once.
std::optional<DayConflict> smallest_day_conflict(const std::vector<DayRecord>& records);

// The teacher, among `teachers`, whose daily maximum is set and smallest, starting from
// `best` (daily maximum, teacher); an equal maximum keeps the earlier.
std::optional<std::pair<std::int64_t, std::int64_t>> tightest_daily_max(
    const std::vector<std::int64_t>& teachers, std::optional<std::pair<std::int64_t, std::int64_t>> best,
    const solver::SolverInput& input);

void check_lesson_days_and_locks(PrecheckRun& run);

}  // namespace orv::precheck
