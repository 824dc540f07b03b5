#pragma once
// The solve commands of the interface: each parses its scope, probes the engine and
// makes the solve host, then runs its flow; cancel_solve stops whatever engine runs.
#include <cstdint>
#include <optional>

#include "app/app.h"
#include "app/state/solve_control.h"
#include "core/db/pool.h"
#include "core/models/solve.h"

namespace orv::solve {

Result<std::int64_t> solve_schedule(App& app, db::DbPool& pool, SolveControl& control, std::int64_t schedule_id,
                                    std::optional<SolveScopeArg> scope, std::optional<std::uint64_t> time_limit);
Result<PartialPreview> solve_schedule_partial(App& app, db::DbPool& pool, SolveControl& control,
                                              std::int64_t schedule_id, std::optional<SolveScopeArg> scope);
Result<CompactPreview> solve_schedule_compact(App& app, db::DbPool& pool, SolveControl& control,
                                              std::int64_t schedule_id);
// Always null; it cannot tell whether a solve runs.
void cancel_solve(SolveControl& control);

}  // namespace orv::solve
