#pragma once
// Duty rosters: the list that the in-force indicator reads, and a roster's cycle, which
// the duty week of a date needs.
#include <cstdint>
#include <vector>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/duty_rows.h"

namespace orv::duty_schedules {

// Every roster, newest id first.
Result<std::vector<DutySchedule>> list(db::DbPool& pool);
// NOT_FOUND, without field, when there is no such roster.
Result<DutyCycle> fetch_duty_cycle(db::Connection& c, std::int64_t duty_schedule_id);

}  // namespace orv::duty_schedules
