#pragma once
// The duty solve: a roster's unlocked cells filled by the engine in its duty mode.
//
// 1. No engine installed is ENGINE_NOT_INSTALLED before anything is read; then the duty
//    cancel flag is cleared (never the timetable solves'), keeping a cancel that came
//    since `arrival`.
// 2. The document is read in one read transaction: an unknown roster is NOT_FOUND, an
//    unknown lesson timetable version NOT_FOUND "lessonScheduleId". A known engine older
//    than the roster's rules or cycle need is ENGINE_TOO_OLD, and a roster without a time
//    slot, which could take no cell, SOLVER_FAILED; all of these before the engine runs,
//    with no event.
// 3. The engine runs under the program's watch (the document's time limit and the grace)
//    and its answer is judged against the document; the run is one "solve_duty" event,
//    with or without consent, whatever its outcome.
// 4. The answer replaces the unlocked cells in one write transaction, which fails with
//    DUTY_CYCLE_CHANGED when the cycle changed while the engine ran; a failure leaves the
//    roster as it was.
#include <cstdint>
#include <optional>

#include "app/solve/solve_host.h"
#include "app/state/solve_control.h"
#include "core/db/pool.h"

namespace orv::solve {

// The number of engine rows handled, those on locked teacher-days included.
Result<std::uint64_t> run_duty_solve(db::DbPool& pool, SolveControl& control, SolveHost& host,
                                     std::int64_t duty_schedule_id, std::int64_t lesson_schedule_id,
                                     std::optional<CancelMark> arrival = std::nullopt);

}  // namespace orv::solve
