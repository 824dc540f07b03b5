#include "app/solve/solve_commands.h"

#include "app/solve/duty_solve.h"
#include "app/solve/full_solve.h"
#include "app/solve/preview_solves.h"
#include "app/solve/solve_host.h"
#include "core/solver/variants.h"

namespace orv::solve {
namespace {

// An install replaces the whole engine folder, so a solve holds the folder, from the
// version probe to the end of its last engine run, and none starts while one installs.
Result<EngineUse::Lease> lease_engine(SolveControl& control) {
  auto lease = control.engine_use.try_solve();
  if (!lease) return AppError::coded(ErrorCode::EngineNotRunnable, std::nullopt, Json{{"reason", "install_running"}});
  return std::move(*lease);
}

}  // namespace

// Each command marks its arrival before the lease and the version probe: a Stop pressed
// while the probe runs is for this solve, and the flag's clearing keeps it.
Result<std::int64_t> solve_schedule(App& app, db::DbPool& pool, SolveControl& control, std::int64_t schedule_id,
                                    std::optional<SolveScopeArg> scope, std::optional<std::uint64_t> time_limit) {
  const CancelMark arrival = control.mark_arrival();
  ORV_TRY(solver::SolveScope parsed, solver::parse_solve_scope(scope));
  ORV_TRY(EngineUse::Lease lease, lease_engine(control));
  ORV_TRY(AppSolveHost host, make_solve_host(app));
  return run_full_solve(pool, control, schedule_id, parsed, time_limit, host, arrival);
}

Result<PartialPreview> solve_schedule_partial(App& app, db::DbPool& pool, SolveControl& control,
                                              std::int64_t schedule_id, std::optional<SolveScopeArg> scope) {
  const CancelMark arrival = control.mark_arrival();
  ORV_TRY(solver::SolveScope parsed, solver::parse_solve_scope(scope));
  ORV_TRY(EngineUse::Lease lease, lease_engine(control));
  ORV_TRY(AppSolveHost host, make_solve_host(app));
  return run_partial_solve(pool, control, schedule_id, parsed, host, arrival);
}

Result<CompactPreview> solve_schedule_compact(App& app, db::DbPool& pool, SolveControl& control,
                                              std::int64_t schedule_id) {
  const CancelMark arrival = control.mark_arrival();
  ORV_TRY(EngineUse::Lease lease, lease_engine(control));
  ORV_TRY(AppSolveHost host, make_solve_host(app));
  return run_compact_solve(pool, control, schedule_id, host, arrival);
}

Result<std::uint64_t> solve_duty_schedule(App& app, db::DbPool& pool, SolveControl& control,
                                          std::int64_t duty_schedule_id, std::int64_t lesson_schedule_id) {
  const CancelMark arrival = control.mark_arrival();
  ORV_TRY(EngineUse::Lease lease, lease_engine(control));
  ORV_TRY(AppSolveHost host, make_solve_host(app));
  return run_duty_solve(pool, control, host, duty_schedule_id, lesson_schedule_id, arrival);
}

void cancel_solve(SolveControl& control) { control.request_cancel(); }

}  // namespace orv::solve
