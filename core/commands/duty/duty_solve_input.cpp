/*
 * Carries a duty solve's data out of the database and back. load gathers the roster, school hours,
 * teachers and taught hours into DutyInputSources and has build_duty_input make the document.
 * write_answer takes that same document again with the engine's rows: it checks the rows against
 * it, compares its cycle with the stored one under the write lock, and then swaps the unlocked
 * cells.
 */
#include "core/commands/duty/duty_solve_input.h"

#include <set>
#include <tuple>

#include "core/commands/duty/duty_roster.h"
#include "core/db/read_snapshot.h"
#include "core/duty/duty_answer.h"
#include "core/solver/output.h"

namespace orv::duty_solve_input {

Result<duty::DutyInput> load(db::DbPool& pool, std::int64_t duty_schedule_id, std::int64_t lesson_schedule_id,
                             std::uint64_t spread_seed) {
  ORV_TRY(auto lent, pool.acquire());
  db::Connection& c = lent.connection();
  // Declared after the lent connection and therefore destroyed before it, so on an early return
  // the snapshot is gone before the connection is given back.
  ORV_TRY(db::ReadSnapshot snapshot, db::ReadSnapshot::begin(c));
  ORV_TRY(DutyRoster roster, duty_roster::load(c, duty_schedule_id));
  ORV_TRY(auto version, c.query_optional<std::int64_t>("SELECT id FROM schedules WHERE id = ?", lesson_schedule_id));
  if (!version) return AppError::coded(ErrorCode::NotFound, "lessonScheduleId");
  duty::DutyInputSources sources;
  sources.spread_seed = spread_seed;
  ORV_TRY(sources.school_hours, c.query_all<std::int64_t>("SELECT hour FROM school_hours"));
  ORV_TRY(sources.teacher_ids, c.query_all<std::int64_t>("SELECT id FROM teachers ORDER BY id"));
  // Every teacher of a placed lesson teaches at its hour, each lesson with several
  // teachers counting for each of them.
  ORV_TRY(auto taught, (c.query_all<std::tuple<std::int64_t, std::int64_t>>(
                           "SELECT DISTINCT tcs.teacher_id, sa.hour\n"
                           "         FROM schedule_assignments sa\n"
                           "         JOIN teacher_class_subjects tcs ON tcs.class_subject_id = sa.class_subject_id\n"
                           "         WHERE sa.schedule_id = ?",
                           lesson_schedule_id)));
  // The reads are complete here; grouping and building work from memory and need no open
  // transaction.
  ORV_CHECK(snapshot.end());
  // Rows (7, 1) and (7, 2) become lesson_hours[7] = {1, 2}. DISTINCT in the query keeps an hour
  // from appearing twice when a teacher has two lessons in it. A teacher without placed lessons
  // adds nothing here but is still in teacher_ids.
  for (auto [teacher, hour] : taught) sources.lesson_hours[teacher].push_back(hour);
  return duty::build_duty_input(roster, sources);
}

Result<std::uint64_t> write_answer(db::DbPool& pool, std::int64_t duty_schedule_id, const duty::DutyInput& input,
                                   const std::vector<DutyAssignmentOut>& rows) {
  ORV_CHECK(duty::check_duty_answer(input, rows));
  ORV_TRY(auto slot, pool.query_optional<std::int64_t>(
                         "SELECT id FROM duty_time_slots WHERE duty_schedule_id = ? ORDER BY id LIMIT 1", duty_schedule_id));
  if (!slot) return ErrorCode::SolverFailed;
  // A document with weeks absent or 1 counts as single-week, and its rows are then mapped without
  // a week count.
  const bool multi_week = input.weeks && *input.weeks >= 2;
  const auto cells = solver::map_duty_assignments(rows, multi_week ? input.weeks : std::nullopt);

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // Read after the write lock is taken, so set_cycle cannot change the cycle between this
  // comparison and the commit.
  ORV_TRY(auto cycle, (tx.query_optional<std::tuple<std::int64_t, DutyRotation>>(
                          "SELECT cycle_weeks, rotation FROM duty_schedules WHERE id = ?", duty_schedule_id)));
  if (!cycle) return ErrorCode::NotFound;
  const auto [cycle_weeks, rotation] = *cycle;
  // For weeks = 2 the roster must still have cycle_weeks 2, and its rotation must be Location
  // exactly when fixed_days is true; an absent fixed_days counts as false. For a single-week
  // document the rotation is ignored, as there is no second week to rotate into.
  const bool same = multi_week ? cycle_weeks == *input.weeks &&
                                     (rotation == DutyRotation::Location) == input.fixed_days.value_or(false)
                               : cycle_weeks == 1;
  if (!same) return ErrorCode::DutyCycleChanged;
  ORV_TRY(auto locks, (tx.query_all<std::tuple<std::int64_t, std::int64_t, std::int64_t>>(
                          "SELECT week, teacher_id, day FROM duty_locks WHERE duty_schedule_id = ?", duty_schedule_id)));
  const std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> locked(locks.begin(), locks.end());
  // A lock covers a whole teacher-day of one week, whatever the location or slot, so cells
  // matching on week, teacher and day survive. ?1 is bound once and used in both places.
  ORV_CHECK(tx.exec("DELETE FROM duty_assignments\n"
                    "         WHERE duty_schedule_id = ?1\n"
                    "           AND NOT EXISTS (\n"
                    "             SELECT 1 FROM duty_locks dl\n"
                    "             WHERE dl.duty_schedule_id = ?1\n"
                    "               AND dl.week = duty_assignments.week\n"
                    "               AND dl.teacher_id = duty_assignments.teacher_id\n"
                    "               AND dl.day = duty_assignments.day\n"
                    "           )",
                    duty_schedule_id));
  std::uint64_t count = 0;
  for (const auto& c : cells) {
    ++count;
    // The DELETE left this teacher-day's cells in place, so an insert would put a second duty
    // beside them; a locked day without a cell stays empty. The count has already risen: three
    // cells with one locked give two inserts and the result 3.
    if (locked.count({c.week, c.teacher_id, c.day})) continue;
    ORV_CHECK(tx.exec("INSERT INTO duty_assignments\n"
                      "                (duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id)\n"
                      "             VALUES (?, ?, ?, ?, ?, ?)",
                      duty_schedule_id, c.week, c.teacher_id, c.day, c.location_id, *slot));
  }
  ORV_CHECK(tx.commit());
  return count;
}

}  // namespace orv::duty_solve_input
