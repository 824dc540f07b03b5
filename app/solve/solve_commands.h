#pragma once
// The solve commands of the interface: each parses its scope, probes the engine and
// makes the solve host, then runs its flow; cancel_solve stops whatever engine runs.
// The duty roster solve is one of them: it shares the engine folder and the cancel.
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
// The number of engine rows the roster write handled (a bare number in JSON).
Result<std::uint64_t> solve_duty_schedule(App& app, db::DbPool& pool, SolveControl& control,
                                          std::int64_t duty_schedule_id, std::int64_t lesson_schedule_id);
// Always null; it cannot tell whether a solve runs. It stops every engine run waiting at
// that moment, timetable and duty alike.
void cancel_solve(SolveControl& control);

}  // namespace orv::solve
