#pragma once
// The pre-check: why a timetable version cannot be solved, before the engine is started.
//
// `run_precheck` is a pure function of the solver input: it reads no database, has no
// error path, and the same input always gives the same list. Its phases append to one
// list, in this order, and nothing is sorted, removed or filtered afterwards:
//   1. an input whose classes hold no lesson gives [no_lessons] and nothing else runs;
//   2. the index of the input;
//   3. the lesson checks: lock_off_class_hours, per class class_capacity and the room of
//      each lesson (lesson_no_room, block_too_long, lesson_split_no_fit), then per class
//      class_day_parity;
//   4. the candidate hours of every lesson, which the later phases read;
//   5. the lesson day and lock checks (day_checks.h);
//   6. the fixed-hour checks with the minimum-gap checks (pinned_checks.h);
//   7. the teacher load checks, which also sum the classrooms' loads (teacher_loads.h);
//   8. the classroom, lesson-group and parallel-link checks (link_checks.h);
//   9. hour coverage and fixed-hour conflicts (hour_coverage.h);
//  10. the closing phase (closing_phase.h): teacher_lessons_no_room, the day-load checks
//      on the teacher day model (day_load_phase.h), the class closing checks
//      (class_closing.h) and, on a still empty list, the teacher supply shortage and the
//      day totals check.
#include <string_view>
#include <vector>

#include "core/precheck/issues.h"
#include "core/precheck/run_state.h"
#include "core/solver/input.h"

namespace orv::precheck {

struct PrecheckPhaseTime {
  std::string_view phase;
  double ms = 0;
};

// What the benchmark reads of a run: each phase's time and the run's counters.
struct PrecheckProfile {
  std::vector<PrecheckPhaseTime> phases;
  PrecheckCounters counters;
};

PrecheckIssues run_precheck(const solver::SolverInput& input, PrecheckProfile* profile = nullptr);

}  // namespace orv::precheck
