/*
 * Checks that the version exists and then passes the lessons to the solver's own storing step.
 */
#include "core/commands/grid/solve_output.h"

#include "core/solver/apply_output.h"

namespace orv::solve_output {

Result<std::int64_t> apply_solve_output(db::DbPool& pool, std::int64_t schedule_id,
                                        std::vector<ScheduledLessonOutput> lessons, std::optional<bool> keep_status) {
  ORV_TRY(auto found, pool.query_optional<std::int64_t>("SELECT id FROM schedules WHERE id = ?", schedule_id));
  if (!found) return ErrorCode::NotFound;
  solver::ApplyOptions options;
  // A missing keep_status counts as false, so the status is reset unless the caller asks
  // otherwise.
  if (!keep_status.value_or(false)) options.status = "draft";
  return solver::apply_scheduled_lessons(pool, schedule_id, lessons, options);
}

}  // namespace orv::solve_output
