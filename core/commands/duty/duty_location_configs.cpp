/*
 * Keeps one required count per pair of roster and location. Reads return just the stored rows, so
 * a caller has to supply the default for locations that are absent; the write checks the count,
 * then inserts or overwrites in one statement.
 */
#include "core/commands/duty/duty_location_configs.h"

#include "core/duty/roster_rules.h"

namespace orv::duty_location_configs {

Result<std::vector<DutyLocationConfig>> read(db::Connection& c, std::int64_t duty_schedule_id) {
  return c.query_all<DutyLocationConfig>(
      "SELECT duty_location_id, required_count FROM duty_location_configs\n"
      "WHERE duty_schedule_id = ? ORDER BY duty_location_id",
      duty_schedule_id);
}

Result<std::vector<DutyLocationConfig>> list(db::DbPool& pool, std::int64_t duty_schedule_id) {
  return pool.with_connection([&](db::Connection& c) { return read(c, duty_schedule_id); });
}

// One upsert: two writes of one pair never make two rows, and the later value stays.
Status set(db::DbPool& pool, std::int64_t duty_schedule_id, std::int64_t duty_location_id,
           std::int64_t required_count) {
  ORV_CHECK(duty::check_required_count(required_count));
  // The conflict target needs a unique key on the pair; excluded is the row that could not be
  // inserted, so a stored 2 written again as 3 becomes 3.
  ORV_CHECK(db::exec_write(pool,
                           "INSERT INTO duty_location_configs (duty_schedule_id, duty_location_id, required_count)\n"
                           "VALUES (?, ?, ?)\n"
                           "ON CONFLICT(duty_schedule_id, duty_location_id)\n"
                           "DO UPDATE SET required_count = excluded.required_count",
                           duty_schedule_id, duty_location_id, required_count));
  return {};
}

}  // namespace orv::duty_location_configs
