#include "core/precheck/run.h"

#include <algorithm>

#include "core/precheck/lesson_checks.h"
#include "core/precheck/run_state.h"

namespace orv::precheck {

PrecheckIssues run_precheck(const solver::SolverInput& input) {
  const bool has_lessons =
      std::any_of(input.classes.begin(), input.classes.end(), [](const auto& c) { return !c.lessons.empty(); });
  if (!has_lessons) return {NoLessons{}};

  PrecheckRun run{input, index_solver_input(input), {}, {}, {}};
  check_lessons(run);
  run.candidate_hours_by_lesson = candidate_hours_by_lesson(run.index);
  return std::move(run.issues);
}

}  // namespace orv::precheck
