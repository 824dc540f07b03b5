#pragma once
// The duty document of one roster as a solve sends it, read from the database in one
// read transaction, so that a change committed meanwhile cannot mix two states of the
// roster or of the lesson timetable into one document.
#include <cstdint>

#include "core/db/pool.h"
#include "core/duty/duty_input.h"
#include "core/models/solve.h"

namespace orv::duty_solve_input {

// NOT_FOUND, no field, for an unknown roster; NOT_FOUND "lessonScheduleId" for a lesson
// timetable version that does not exist (its placements would silently count as none).
Result<duty::DutyInput> load(db::DbPool& pool, std::int64_t duty_schedule_id, std::int64_t lesson_schedule_id,
                             std::uint64_t spread_seed);

// Replaces the roster's unlocked cells with the engine's rows, in one write transaction:
// every row is first checked against the document `input` it answers (SOLVER_INVALID_OUTPUT
// before anything changes), the roster needs a time slot (SOLVER_FAILED, no field), a
// roster deleted meanwhile is NOT_FOUND and a cycle changed since the document was
// written DUTY_CYCLE_CHANGED, each leaving the roster as it was. Rows on a teacher-day
// locked meanwhile are counted and skipped; the count of rows handled is the result.
Result<std::uint64_t> write_answer(db::DbPool& pool, std::int64_t duty_schedule_id, const duty::DutyInput& input,
                                   const std::vector<DutyAssignmentOut>& rows);

}  // namespace orv::duty_solve_input
