#pragma once
// The teacher load checks: each teacher's hours, blocks and free hours summed over all
// the teacher's lessons (a joint lesson once) and held against the teacher's day rules,
// per teacher in ascending id:
//   daily minimum (teacher_daily_min_over_max or teacher_daily_min_load; ends),
//   capacity (teacher_capacity for the week, then for the part left open; ends),
//   teacher_daily_max, teacher_max_days_infeasible, teacher_min_days_infeasible or
//   teacher_min_days_pinned, teacher_no_consecutive_days_infeasible, and, from the fixed
//   hours, teacher_max_gap_pinned and teacher_weekly_free_pinned.
// The same pass sums the classrooms' loads for the classroom check.
#include <cstdint>
#include <map>

#include "core/precheck/run_state.h"

namespace orv::precheck {

struct ResourceLoad {
  HourSet available_hours;  // where any of its lessons may be held
  HourSet open_hours;       // teachers: the free hours of lessons not wholly fixed, their fixed hours left out
  std::int64_t required = 0, blocks = 0, lessons = 0, unpinned = 0, open_blocks = 0, open_lessons = 0,
               open_longest = 0;
};

struct ResourceLoads {
  std::map<std::int64_t, ResourceLoad> teachers, classrooms;
};

ResourceLoads build_resource_loads(const PrecheckRun& run);

// Fills the run's classroom loads and appends the teacher issues.
void check_teacher_loads(PrecheckRun& run);

}  // namespace orv::precheck
