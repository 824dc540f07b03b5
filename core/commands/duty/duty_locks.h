#pragma once
// The locked teacher-days of a roster: the duty solve keeps a locked day as it stands, its
// cell as a fixed duty, or no duty when it has none. A lock has no slot and covers all of
// them; it creates and removes no cell.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/duty_rows.h"

namespace orv::duty_locks {

// The roster's locks by week, teacher and day; with `below_week`, only the weeks before it.
Result<std::vector<DutyLock>> read(db::Connection& c, std::int64_t duty_schedule_id,
                                   std::optional<std::int64_t> below_week = std::nullopt);

Result<std::vector<DutyLock>> list(db::DbPool& pool, std::int64_t duty_schedule_id);
// In this order: day 0..6 (FIELD_OUT_OF_RANGE "day"), the roster (NOT_FOUND), the week (none
// is week 0) inside its cycle (FIELD_OUT_OF_RANGE "week"), read inside the write
// transaction. Locking a locked day and unlocking an unlocked one change nothing;
// locking for a teacher that does not exist is FK_VIOLATION.
Status set(db::DbPool& pool, std::int64_t duty_schedule_id, std::int64_t teacher_id, std::int64_t day, bool locked,
           std::optional<std::int64_t> week);

}  // namespace orv::duty_locks
