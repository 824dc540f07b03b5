/*
 * Keeps the slot rows of a roster. Reads share kSelect; create and update check the name first and
 * then go through write_and_read with fetch, so the answer is the stored row. insert_defaults and
 * read take a connection and so can join a transaction that the caller has open.
 */
#include "core/commands/duty/duty_time_slots.h"

#include "core/commands/duty/written_row.h"
#include "core/commands/master_data/master_writes.h"
#include "core/duty/roster_rules.h"

namespace orv::duty_time_slots {
namespace {

// No trailing space: the clauses appended to it bring their own leading one.
constexpr std::string_view kSelect = "SELECT id, duty_schedule_id, name, created_at, updated_at FROM duty_time_slots";

}  // namespace

Result<DutyTimeSlot> fetch(db::Connection& c, std::int64_t id) {
  static const std::string sql = std::string(kSelect) + " WHERE id = ?";
  return c.query_one<DutyTimeSlot>(sql, id);
}

Result<std::vector<DutyTimeSlot>> read(db::Connection& c, std::int64_t duty_schedule_id) {
  static const std::string sql = std::string(kSelect) + " WHERE duty_schedule_id = ? ORDER BY id";
  return c.query_all<DutyTimeSlot>(sql, duty_schedule_id);
}

Status insert_defaults(db::Connection& c, std::int64_t duty_schedule_id) {
  // Inserted in array order, which read's ORDER BY id then gives back.
  for (std::string_view name : kDefaultSlots)
    ORV_CHECK(c.exec("INSERT INTO duty_time_slots (duty_schedule_id, name) VALUES (?, ?)", duty_schedule_id, name));
  return {};
}

Result<std::vector<DutyTimeSlot>> list(db::DbPool& pool, std::int64_t duty_schedule_id) {
  return pool.with_connection([&](db::Connection& c) { return read(c, duty_schedule_id); });
}

Result<DutyTimeSlot> create(db::DbPool& pool, std::int64_t duty_schedule_id, const std::string& name) {
  ORV_CHECK(duty::check_slot_name(name));
  return duty::write_and_read(
      pool,
      [&](db::Connection& c) {
        // No query looks for an equal name or for the roster beforehand; DUPLICATE and
        // FK_VIOLATION come out of the INSERT itself.
        return master::insert_returning_id(
            c, "INSERT INTO duty_time_slots (duty_schedule_id, name) VALUES (?, ?) RETURNING id", duty_schedule_id,
            name);
      },
      fetch);
}

Result<DutyTimeSlot> update(db::DbPool& pool, std::int64_t id, const std::string& name) {
  ORV_CHECK(duty::check_slot_name(name));
  return duty::write_and_read(
      pool,
      [&](db::Connection& c) -> Result<std::int64_t> {
        // An unknown id has to fail here, since fetch would otherwise be asked for a row that was
        // not renamed.
        ORV_CHECK(master::expect_row(c.exec("UPDATE duty_time_slots SET name = ? WHERE id = ?", name, id)));
        return id;
      },
      fetch);
}

Status remove(db::DbPool& pool, std::int64_t id) {
  // Looks at neither the remaining slots nor the locks before it deletes.
  return master::delete_row(pool, "DELETE FROM duty_time_slots WHERE id = ?", id);
}

}  // namespace orv::duty_time_slots
