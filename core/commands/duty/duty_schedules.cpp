/*
 * Stores rosters as rows of duty_schedules and answers in one shape. roster_query supplies the
 * column list for both the single and the list read, and create and update hand fetch to
 * write_and_read, so their answers are read back with that same query before the commit. Names are
 * checked before the write lock is taken; whatever depends on stored rows, such as other rosters'
 * ranges or the history, is checked inside the write transaction. fetch_duty_cycle reads just the
 * two cycle columns, for callers that already hold a connection.
 */
#include "core/commands/duty/duty_schedules.h"

#include <string>

#include "core/commands/duty/duty_time_slots.h"
#include "core/commands/duty/written_row.h"
#include "core/commands/master_data/master_writes.h"
#include "core/commands/versions/validity.h"
#include "core/duty/roster_rules.h"

namespace orv::duty_schedules {
namespace {

// A roster has history once a locked timesheet month lists it.
std::string roster_query(std::string_view suffix) {
  // The text ends right after the table name, so a suffix has to begin with a space, as both
  // callers' suffixes do.
  std::string sql =
      "SELECT id, name, effective_from, effective_to,\n"
      "       EXISTS(SELECT 1 FROM puantaj_lock_duty_schedules p WHERE p.duty_schedule_id = duty_schedules.id)\n"
      "         AS has_history,\n"
      "       cycle_weeks, rotation, created_at, updated_at\n"
      "  FROM duty_schedules";
  sql += suffix;
  return sql;
}

}  // namespace

Result<DutySchedule> fetch(db::Connection& c, std::int64_t id) {
  static const std::string sql = roster_query(" WHERE id = ?");
  return c.query_one<DutySchedule>(sql, id);
}

Result<DutyCycle> fetch_duty_cycle(db::Connection& c, std::int64_t duty_schedule_id) {
  auto cycle = c.query_optional<DutyCycle>("SELECT cycle_weeks, rotation FROM duty_schedules WHERE id = ?",
                                           duty_schedule_id);
  if (!cycle.ok()) return std::move(cycle).error();
  // A failed query and an absent row are told apart: the first keeps its own error, the second is
  // an empty optional and becomes NotFound.
  if (!*cycle) return AppError::coded(ErrorCode::NotFound);
  return std::move(**cycle);
}

Result<std::vector<DutySchedule>> list(db::DbPool& pool) {
  static const std::string sql = roster_query(" ORDER BY id DESC");
  return pool.query_all<DutySchedule>(sql);
}

Result<DutySchedule> get(db::DbPool& pool, std::int64_t id) {
  return pool.with_connection([&](db::Connection& c) { return fetch(c, id); });
}

Result<DutySchedule> create(db::DbPool& pool, const DutyScheduleInput& input) {
  ORV_CHECK(duty::check_roster_name(input.name));
  return duty::write_and_read(pool, [&](db::Connection& c) -> Result<std::int64_t> {
    // The ranges are read under the write lock: two creates cannot both pass the
    // overlap check with ranges that meet.
    ORV_TRY(auto ranges, validity::list_validity_ranges(c, validity::Table::DutySchedules));
    // The ranges were read before the INSERT, so the new roster's own range is not among them.
    ORV_CHECK(validity::check_validity_range(input.effective_from, input.effective_to, ranges, std::nullopt));
    ORV_TRY(std::int64_t id,
            master::insert_returning_id(
                c, "INSERT INTO duty_schedules (name, effective_from, effective_to) VALUES (?, ?, ?) RETURNING id",
                input.name, input.effective_from, input.effective_to));
    // Same transaction as the roster row: if a slot cannot be written, the roster does not stay
    // either.
    ORV_CHECK(duty_time_slots::insert_defaults(c, id));
    return id;
  }, fetch);
}

Result<DutySchedule> update(db::DbPool& pool, std::int64_t id, const DutyScheduleUpdateInput& input) {
  if (input.name) ORV_CHECK(duty::check_roster_name(*input.name));
  return duty::write_and_read(pool, [&](db::Connection& c) -> Result<std::int64_t> {
    // Needed because name and validity may both be absent. No UPDATE would then run to show that
    // the id is unknown; with an existing id such a call writes nothing and answers the row as it
    // is.
    ORV_TRY(bool exists, c.query_scalar<bool>("SELECT EXISTS(SELECT 1 FROM duty_schedules WHERE id = ?)", id));
    if (!exists) return AppError::coded(ErrorCode::NotFound);
    if (input.name) ORV_CHECK(c.exec("UPDATE duty_schedules SET name = ? WHERE id = ?", *input.name, id));
    if (input.validity) {
      // Read on the transaction's connection, so the history that set_validity judges the new
      // dates by cannot change before the commit.
      ORV_TRY(bool history, validity::duty_schedule_has_history(c, id));
      ORV_CHECK(validity::set_validity(c, validity::Table::DutySchedules, id, *input.validity, history));
    }
    return id;
  }, fetch);
}

Status remove(db::DbPool& pool, std::int64_t id) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // The history is read under the write lock, so a month locked meanwhile cannot leave a
  // roster it lists deleted.
  ORV_CHECK(tx.with_connection([&](db::Connection& c) -> Status {
    ORV_TRY(bool history, validity::duty_schedule_has_history(c, id));
    if (history) return AppError::coded(ErrorCode::DutyScheduleLocked);
    // Reached only without history. Returning an error from the lambda leaves remove before the
    // commit below.
    return master::expect_row(c.exec("DELETE FROM duty_schedules WHERE id = ?", id));
  }));
  return tx.commit();
}

}  // namespace orv::duty_schedules
