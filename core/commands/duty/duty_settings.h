#pragma once
// A roster's cycle (how many weeks it repeats over, and what changes between them) and
// its distribution rules (on which days the duty solve may give a teacher a duty), both
// columns of the roster's own row.
//
// Invariant kept with the cell and lock writers: no cell or lock of a roster lies in a
// week at or past its cycle_weeks. set_cycle shrinks the cycle and deletes the weeks that
// fall away in one write transaction; the writers of cells and locks read the cycle inside
// their own write transaction. The write lock orders them, so neither can see the other
// half done.
#include <cstdint>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/duty_rows.h"

namespace orv::duty_settings {

// NOT_FOUND, without field, when there is no such roster.
Result<DutyRules> fetch_rules(db::Connection& c, std::int64_t duty_schedule_id);

Result<DutyCycle> get_cycle(db::DbPool& pool, std::int64_t duty_schedule_id);
// 1..4 weeks (FIELD_OUT_OF_RANGE "cycle_weeks"); a shorter cycle deletes the cells and locks
// of the weeks it drops, a longer one starts with empty weeks. Answers the cycle given.
Result<DutyCycle> set_cycle(db::DbPool& pool, std::int64_t duty_schedule_id, const DutyCycle& cycle);
Result<DutyRules> get_rules(db::DbPool& pool, std::int64_t duty_schedule_id);
// Threshold 2..8 (FIELD_OUT_OF_RANGE "few_lesson_threshold"); answers the rules given.
Result<DutyRules> set_rules(db::DbPool& pool, std::int64_t duty_schedule_id, const DutyRules& rules);

}  // namespace orv::duty_settings
