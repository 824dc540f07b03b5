/*
 * Reads and edits the duty cells of a roster. A hand edit runs as one write: the cycle and slot
 * checks, the delete of the teacher-day's old cells and the insert share a connection, and the new
 * cell is then read back by id through the fetch helper. Reading by roster comes in two forms, one
 * on a caller's connection for use inside a larger read and one that borrows a connection from the
 * pool.
 */
#include "core/commands/duty/duty_assignments.h"

#include "core/commands/duty/duty_schedules.h"
#include "core/commands/duty/written_row.h"
#include "core/commands/master_data/master_writes.h"
#include "core/duty/roster_rules.h"

namespace orv::duty_assignments {
namespace {

constexpr std::string_view kSelect =
    "SELECT id, duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id, created_at, updated_at\n"
    "  FROM duty_assignments";

// NOT_FOUND "time_slot_id" unless the slot exists and belongs to the roster.
Status check_slot_of(db::Connection& c, std::int64_t duty_schedule_id, std::int64_t time_slot_id) {
  ORV_TRY(std::optional<std::int64_t> owner,
          c.query_optional<std::int64_t>("SELECT duty_schedule_id FROM duty_time_slots WHERE id = ?", time_slot_id));
  // The empty case is tested first, since the optional may be read only when it holds a value.
  if (!owner || *owner != duty_schedule_id) return AppError::coded(ErrorCode::NotFound, "time_slot_id");
  return {};
}

Result<DutyAssignment> fetch(db::Connection& c, std::int64_t id) {
  static const std::string sql = std::string(kSelect) + " WHERE id = ?";
  return c.query_one<DutyAssignment>(sql, id);
}

}  // namespace

Result<std::vector<DutyAssignment>> read(db::Connection& c, std::int64_t duty_schedule_id,
                                         std::optional<std::int64_t> below_week) {
  // The limit is passed twice, for the null test and the comparison: a limit of 2 gives weeks 0
  // and 1, no limit gives them all.
  static const std::string sql = std::string(kSelect) +
                                 "\n WHERE duty_schedule_id = ? AND (? IS NULL OR week < ?)"
                                 "\n ORDER BY week, teacher_id, day, time_slot_id";
  return c.query_all<DutyAssignment>(sql, duty_schedule_id, below_week, below_week);
}

Result<std::vector<DutyAssignment>> list(db::DbPool& pool, std::int64_t duty_schedule_id) {
  return pool.with_connection([&](db::Connection& c) { return read(c, duty_schedule_id); });
}

Result<DutyAssignment> set(db::DbPool& pool, std::int64_t duty_schedule_id, const DutyAssignmentInput& input) {
  // The day can be judged without the roster, so a bad one is refused before the write starts.
  ORV_CHECK(duty::check_weekday(input.day));
  return duty::write_and_read(
      pool,
      [&](db::Connection& c) -> Result<std::int64_t> {
        // Read under the write lock: a cycle shortened by another command either came
        // before (and this week is refused) or waits until this cell is stored (and then
        // deletes it with its week).
        ORV_TRY(DutyCycle cycle, duty_schedules::fetch_duty_cycle(c, duty_schedule_id));
        ORV_CHECK(duty::check_cycle_week(input.week, cycle.cycle_weeks));
        ORV_CHECK(check_slot_of(c, duty_schedule_id, input.time_slot_id));
        // One duty per teacher and day: the teacher-day's cells in every slot go first.
        ORV_CHECK(c.exec("DELETE FROM duty_assignments WHERE duty_schedule_id = ? AND week = ? AND teacher_id = ? "
                         "AND day = ?",
                         duty_schedule_id, input.week, input.teacher_id, input.day));
        // The old cell is deleted, not updated, so its id must not be relied on after a hand edit;
        // the id returned here is the one fetch reads back.
        return master::insert_returning_id(c,
                                           "INSERT INTO duty_assignments (duty_schedule_id, week, teacher_id, day, "
                                           "duty_location_id, time_slot_id) VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
                                           duty_schedule_id, input.week, input.teacher_id, input.day,
                                           input.duty_location_id, input.time_slot_id);
      },
      fetch);
}

// Goes by the cell's own id, so other cells of the same teacher-day, if there are any, stay.
Status remove(db::DbPool& pool, std::int64_t id) {
  return master::delete_row(pool, "DELETE FROM duty_assignments WHERE id = ?", id);
}

}  // namespace orv::duty_assignments
