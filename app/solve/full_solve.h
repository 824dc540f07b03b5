#pragma once
// The timetable solve that writes: up to two engine passes, then the result stored.
//
// 1. Pass one treats soft blocked hours as blocked. Only when it finds no solution, soft
//    hours exist and the engine is unknown or at least 1.0.8, a soft pass follows in
//    which they are only avoided; its timeout is SOLVER_SOFT_TIMEOUT.
// 2. Each pass is one telemetry event, with or without consent; consent only decides
//    the payload.
// 3. An "ok" answer is stored only when it places every lesson of the input with its
//    full duration and keeps every kept hour, and passes the database checks; the
//    placements and the status "solved" are written in one transaction.
// 4. A cancel from the command's arrival (`arrival`; absent: the clearing of the flag)
//    up to the commit ends the call with SOLVER_CANCELLED and the stored timetable as it
//    was.
#include <cstdint>
#include <optional>

#include "app/solve/solve_host.h"
#include "app/state/solve_control.h"
#include "core/db/pool.h"
#include "core/solver/input.h"

namespace orv::solve {

// The number of placement rows written.
Result<std::int64_t> run_full_solve(db::DbPool& pool, SolveControl& control, std::int64_t schedule_id,
                                    const solver::SolveScope& scope, std::optional<std::uint64_t> time_limit,
                                    SolveHost& host, std::optional<CancelMark> arrival = std::nullopt);

}  // namespace orv::solve
