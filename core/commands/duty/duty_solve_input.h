#pragma once
// The duty document of one roster as a solve sends it, read from the database in one
// read transaction, so that a change committed meanwhile cannot mix two states of the
// roster or of the lesson timetable into one document.
#include <cstdint>

#include "core/db/pool.h"
#include "core/duty/duty_input.h"

namespace orv::duty_solve_input {

// NOT_FOUND, no field, for an unknown roster; NOT_FOUND "lessonScheduleId" for a lesson
// timetable version that does not exist (its placements would silently count as none).
Result<duty::DutyInput> load(db::DbPool& pool, std::int64_t duty_schedule_id, std::int64_t lesson_schedule_id,
                             std::uint64_t spread_seed);

}  // namespace orv::duty_solve_input
