#pragma once
// The two solves that only preview: the engine's answer goes back to the interface and
// nothing is written; apply_solve_output stores it when the user accepts it. Each runs
// one engine pass without a time limit (the document carries the mode's budget, which the
// program's watch over the run goes by) and reports it as one telemetry event. A cancel
// since `arrival` (absent: since the flag is cleared) stops it.
#include <cstdint>
#include <optional>

#include "app/solve/solve_host.h"
#include "app/state/solve_control.h"
#include "core/db/pool.h"
#include "core/models/solve.h"
#include "core/solver/input.h"

namespace orv::solve {

// Lessons that do not fit may stay unplaced: "partial" with the engine's statistics, or
// "ok" (statistics made from the lessons when the engine gave none). Needs engine 1.0.7.
Result<PartialPreview> run_partial_solve(db::DbPool& pool, SolveControl& control, std::int64_t schedule_id,
                                         const solver::SolveScope& scope, SolveHost& host,
                                         std::optional<CancelMark> arrival = std::nullopt);

// The whole version rearranged with fewer gaps, from its present placements; every
// lesson must be fully placed (VALIDATION_FAILED before the engine runs). Needs 1.0.11.
Result<CompactPreview> run_compact_solve(db::DbPool& pool, SolveControl& control, std::int64_t schedule_id,
                                         SolveHost& host, std::optional<CancelMark> arrival = std::nullopt);

}  // namespace orv::solve
