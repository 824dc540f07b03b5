#pragma once
// Duty rosters: their names and validity dates, created with the two default time slots.
// The dates follow the validity rules that rosters share with timetable versions; a
// roster that a locked timesheet month used (its history) cannot be deleted, and its start
// cannot move. Its cycle and rules are in duty_settings.
#include <cstdint>
#include <vector>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/duty_rows.h"

namespace orv::duty_schedules {

// The roster with its history as it stands; NOT_FOUND, without field, when there is none.
Result<DutySchedule> fetch(db::Connection& c, std::int64_t id);
// NOT_FOUND, without field, when there is no such roster.
Result<DutyCycle> fetch_duty_cycle(db::Connection& c, std::int64_t duty_schedule_id);

// Every roster, newest id first.
Result<std::vector<DutySchedule>> list(db::DbPool& pool);
Result<DutySchedule> get(db::DbPool& pool, std::int64_t id);
// A draft without dates, or a dated roster whose range meets no other (VALIDITY_OVERLAP);
// a one-week cycle, the default rules and the slots "Sabah" and "Öğlen".
Result<DutySchedule> create(db::DbPool& pool, const DutyScheduleInput& input);
// The name, then the dates, in one transaction; nothing of it stays when a part fails.
Result<DutySchedule> update(db::DbPool& pool, std::int64_t id, const DutyScheduleUpdateInput& input);
// DUTY_SCHEDULE_LOCKED while the roster has history; its slots, cells, locks and
// capacities go with it.
Status remove(db::DbPool& pool, std::int64_t id);

}  // namespace orv::duty_schedules
