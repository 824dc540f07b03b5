/*
 * Builds the audit report of one timetable version by loading the solver input and the placement
 * context through one connection, then handing both to the audit. Both commands go through the
 * same run, so the soft-hours list is a filter over a complete audit and costs as much.
 */
#include "core/commands/checks/schedule_audit.h"

#include "core/audit/audit.h"
#include "core/commands/grid/placement_context.h"
#include "core/db/read_snapshot.h"
#include "core/solver/build_input.h"

namespace orv::schedule_audit {

Result<audit::AuditReport> run_schedule_audit(db::DbPool& pool, std::int64_t schedule_id) {
  ORV_TRY(db::PooledConn conn, pool.acquire());
  ORV_TRY(db::ReadSnapshot snapshot, db::ReadSnapshot::begin(conn.connection()));
  ORV_TRY(
      solver::BuiltSolverInput built,
      solver::build_solver_input(conn.connection(), schedule_id, solver::SolveScope::full(), /*skip_untaught=*/true));
  ORV_TRY(grid::PlacementContext ctx, placement_context::load(conn.connection(), schedule_id));
  // The audit works on the loaded values alone, so the read ends before it starts.
  ORV_CHECK(snapshot.end());
  return audit::audit_timetable(ctx, built.input, built.untaught_class_subject_ids);
}

Result<audit::AuditReport> audit_schedule(db::DbPool& pool, std::int64_t schedule_id) {
  return run_schedule_audit(pool, schedule_id);
}

Result<std::vector<audit::AuditFinding>> get_soft_hours_used(db::DbPool& pool, std::int64_t schedule_id) {
  ORV_TRY(audit::AuditReport report, run_schedule_audit(pool, schedule_id));
  std::vector<audit::AuditFinding> soft;
  for (audit::AuditFinding& f : report.findings)
    if (std::holds_alternative<audit::finding::SoftHourUsed>(f)) soft.push_back(std::move(f));
  return soft;
}

}  // namespace orv::schedule_audit
