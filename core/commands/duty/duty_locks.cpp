/*
 * Reads and toggles the locked teacher-days of a roster. Setting a lock checks the day first, then
 * opens an immediate write transaction, reads the cycle, checks the week and writes the row on
 * that same connection; the commit comes last, and an error on the way returns before it.
 */
#include "core/commands/duty/duty_locks.h"

#include "core/commands/duty/duty_schedules.h"
#include "core/duty/roster_rules.h"

namespace orv::duty_locks {

Result<std::vector<DutyLock>> read(db::Connection& c, std::int64_t duty_schedule_id,
                                   std::optional<std::int64_t> below_week) {
  return c.query_all<DutyLock>(
      "SELECT week, teacher_id, day FROM duty_locks WHERE duty_schedule_id = ? AND (? IS NULL OR week < ?)\n"
      " ORDER BY week, teacher_id, day",
      duty_schedule_id, below_week, below_week);
}

Result<std::vector<DutyLock>> list(db::DbPool& pool, std::int64_t duty_schedule_id) {
  return pool.with_connection([&](db::Connection& c) { return read(c, duty_schedule_id); });
}

Status set(db::DbPool& pool, std::int64_t duty_schedule_id, std::int64_t teacher_id, std::int64_t day, bool locked,
           std::optional<std::int64_t> week) {
  ORV_CHECK(duty::check_weekday(day));
  // A call without a week means week 0, so in a roster with a longer cycle it touches the first
  // week alone.
  const std::int64_t w = week.value_or(0);
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(tx.with_connection([&](db::Connection& c) -> Status {
    // Under the write lock, as for cells: a shorter cycle cannot slip in between the
    // check and the write and leave a lock beyond its end.
    ORV_TRY(DutyCycle cycle, duty_schedules::fetch_duty_cycle(c, duty_schedule_id));
    ORV_CHECK(duty::check_cycle_week(w, cycle.cycle_weeks));
    // OR IGNORE passes over a duplicate row, but not over a foreign key failure, which SQLite
    // still reports.
    if (locked)
      ORV_CHECK(c.exec("INSERT OR IGNORE INTO duty_locks (duty_schedule_id, week, teacher_id, day) VALUES (?, ?, ?, ?)",
                       duty_schedule_id, w, teacher_id, day));
    else
      ORV_CHECK(c.exec("DELETE FROM duty_locks WHERE duty_schedule_id = ? AND week = ? AND teacher_id = ? AND day = ?",
                       duty_schedule_id, w, teacher_id, day));
    return {};
  }));
  return tx.commit();
}

}  // namespace orv::duty_locks
