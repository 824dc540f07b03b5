#include "core/audit/audit.h"

#include "core/audit/audit_data.h"
#include "core/audit/class_checks.h"
#include "core/audit/lesson_checks.h"
#include "core/audit/placement_checks.h"
#include "core/audit/teacher_checks.h"

namespace orv::audit {

AuditReport audit_timetable(const grid::PlacementContext& ctx, const solver::SolverInput& input,
                            const std::vector<std::int64_t>& teacherless_class_subject_ids) {
  AuditData run(ctx, input);
  const HourTotals totals = check_lesson_hours(run);
  check_locks_off_grid(run);
  check_lessons_without_teacher(run, teacherless_class_subject_ids);
  check_class_conflicts(run);
  check_parallel_links(run);
  check_resource_conflicts(run);
  check_lesson_groups(run);
  for (std::int64_t id : run.lesson_order) {
    if (run.on_grid(id).empty()) continue;
    check_blocked_hours(run, id);
    check_lesson_rules(run, id);
  }
  AuditReport report;
  report.teachers = check_teachers(run);
  check_split_rules(run);
  check_shared_group_resources(run);
  check_group_hours(run);
  report.classes = class_rows(run);
  report.summary = summarize(run.findings, totals);
  report.findings = std::move(run.findings);
  return report;
}

}  // namespace orv::audit
