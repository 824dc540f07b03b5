/*
 * Reads and replaces two groups of columns on a roster's row: the cycle and the distribution
 * rules. Both setters validate before they touch the database and then answer their argument
 * without reading the row again. set_rules gets by with one UPDATE, while set_cycle needs a
 * transaction because cells and locks have to follow the new length.
 */
#include "core/commands/duty/duty_settings.h"

#include "core/commands/duty/duty_schedules.h"
#include "core/commands/master_data/master_writes.h"
#include "core/duty/roster_rules.h"

namespace orv::duty_settings {

Result<DutyRules> fetch_rules(db::Connection& c, std::int64_t duty_schedule_id) {
  ORV_TRY(std::optional<DutyRules> rules,
          c.query_optional<DutyRules>("SELECT no_lesson_days, few_lesson_days, few_lesson_threshold, "
                                      "prefer_long_day, vary_days FROM duty_schedules WHERE id = ?",
                                      duty_schedule_id));
  // The optional is empty just when no row has this id; a failed query has already returned above.
  if (!rules) return AppError::coded(ErrorCode::NotFound);
  return *rules;
}

Result<DutyCycle> get_cycle(db::DbPool& pool, std::int64_t duty_schedule_id) {
  return pool.with_connection([&](db::Connection& c) { return duty_schedules::fetch_duty_cycle(c, duty_schedule_id); });
}

Result<DutyCycle> set_cycle(db::DbPool& pool, std::int64_t duty_schedule_id, const DutyCycle& cycle) {
  ORV_CHECK(duty::check_cycle(cycle));
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(tx.with_connection([&](db::Connection& c) -> Status {
    // The roster's row comes first, so an unknown id ends the transaction before the deletes run.
    ORV_CHECK(master::expect_row(c.exec("UPDATE duty_schedules SET cycle_weeks = ?, rotation = ? WHERE id = ?",
                                        cycle.cycle_weeks, cycle.rotation, duty_schedule_id)));
    // Weeks count from 0, so cycle_weeks is itself the first week to drop: shrinking from 4 to 2
    // deletes weeks 2 and 3 and keeps 0 and 1. Lengthening from 2 to 4 finds nothing at week 4 or
    // later. Cells and locks are separate tables and need the same cut.
    for (std::string_view sql : {"DELETE FROM duty_assignments WHERE duty_schedule_id = ? AND week >= ?",
                                 "DELETE FROM duty_locks WHERE duty_schedule_id = ? AND week >= ?"})
      ORV_CHECK(c.exec(sql, duty_schedule_id, cycle.cycle_weeks));
    return {};
  }));
  ORV_CHECK(tx.commit());
  return cycle;
}

Result<DutyRules> get_rules(db::DbPool& pool, std::int64_t duty_schedule_id) {
  return pool.with_connection([&](db::Connection& c) { return fetch_rules(c, duty_schedule_id); });
}

Result<DutyRules> set_rules(db::DbPool& pool, std::int64_t duty_schedule_id, const DutyRules& rules) {
  ORV_CHECK(duty::check_rules(rules));
  // Overwrites the five rule columns together, so a caller changing one rule has to pass the other
  // four with their current values.
  ORV_CHECK(master::expect_row(db::exec_write(pool,
                                              "UPDATE duty_schedules SET no_lesson_days = ?, few_lesson_days = ?, "
                                              "few_lesson_threshold = ?, prefer_long_day = ?, vary_days = ? WHERE id = ?",
                                              rules.no_lesson_days, rules.few_lesson_days, rules.few_lesson_threshold,
                                              rules.prefer_long_day, rules.vary_days, duty_schedule_id)));
  return rules;
}

}  // namespace orv::duty_settings
