#pragma once
// The cells of a roster: on week w of its cycle, teacher t keeps duty on weekday d, in
// time slot s, at location l. The hand-editing commands keep one cell per teacher-day
// (roster, week, teacher, day): a new cell replaces every cell of its teacher-day, in any
// slot. They consult neither locks nor capacities.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/duty_rows.h"

namespace orv::duty_assignments {

// The roster's cells by week, teacher, day and slot; with `below_week`, only the weeks
// before it. Empty for a roster that does not exist.
Result<std::vector<DutyAssignment>> read(db::Connection& c, std::int64_t duty_schedule_id,
                                         std::optional<std::int64_t> below_week = std::nullopt);

Result<std::vector<DutyAssignment>> list(db::DbPool& pool, std::int64_t duty_schedule_id);
// In this order: day 0..6 (FIELD_OUT_OF_RANGE "day"), the roster (NOT_FOUND), the week
// inside its cycle (FIELD_OUT_OF_RANGE "week"), the slot one of the roster's (NOT_FOUND
// "time_slot_id"); then the teacher-day's cells are replaced by the new one. The checks
// after the day run inside the write transaction, against the roster as it is then.
Result<DutyAssignment> set(db::DbPool& pool, std::int64_t duty_schedule_id, const DutyAssignmentInput& input);
// A lock on the cell's teacher-day stays.
Status remove(db::DbPool& pool, std::int64_t id);

}  // namespace orv::duty_assignments
