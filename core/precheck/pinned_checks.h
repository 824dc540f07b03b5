#pragma once
// The fixed-hour checks: rules that the fixed hours alone already break, before the
// solver places anything.
//   1. per teacher (ascending): teacher_daily_max_pinned, teacher_max_days_pinned,
//      teacher_no_consecutive_pinned, at most one of each;
//   2. per class: split_teacher_same_day_pinned and split_group_same_day_pinned, for two
//      fixed lessons on one day that must lie on different days (one per teacher or group
//      name and class);
//   3. the minimum-gap checks' no-fit issues, then lesson_min_gap_pinned for a lesson
//      whose fixed days lie too close (once per lesson group), then the minimum-gap
//      overloads.
// The teacher's fixed days stay in the run for the teacher load checks.
#include "core/precheck/run_state.h"

namespace orv::precheck {

TeacherPinnedDays build_teacher_pinned_days(const solver::SolverInput& input);

void check_pinned_hours(PrecheckRun& run);

}  // namespace orv::precheck
