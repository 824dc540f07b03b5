/*
 * Every write here follows one path: text fields are checked first, an immediate write transaction
 * is opened, all statements run on that transaction's connection, the resulting row is read back,
 * and the commit comes last. A failed step returns before the commit. Date rules are left to the
 * validity functions, which run on the same connection so that what they test still holds when the
 * row is written. Creating and copying share the insert of a default global settings row, so each
 * new version ends up with one. Copying is driven by lists of INSERT ... SELECT statements that
 * differ only in table and columns.
 */
#include "core/commands/versions/schedules.h"

#include <array>
#include <string>
#include <string_view>

#include "core/commands/master_data/master_writes.h"
#include "core/commands/versions/validity.h"
#include "core/solver/schedule_query.h"
#include "core/validation.h"

namespace orv::schedules {
namespace {

// Only the id is supplied, so every other setting takes its column default from the database.
constexpr std::string_view kInsertDefaultGlobalConfig = "INSERT INTO schedule_global_configs (schedule_id) VALUES (?)";

// Create, update and copy share these limits and apply them before opening a transaction, so a bad
// name never takes the write lock.
Status check_name(const std::string& name) { return validation::check_length(name, 1, 100, "name"); }

// The comparison is exact and case-sensitive: "solved" passes, while "Solved" or an empty string
// is refused. Moving from one status to another is not restricted here; only the word itself is
// checked.
Status check_status(const std::string& status) {
  static constexpr std::array<std::string_view, 3> kWords = {"draft", "solved", "archived"};
  for (std::string_view w : kWords)
    if (status == w) return {};
  return AppError::coded(ErrorCode::FieldOutOfRange, "status");
}

// A template because get reads through the pool, while the write commands must read through their
// own connection: another pooled connection would not see a row that is still uncommitted.
template <class Q>
Result<Schedule> fetch(Q& q, std::int64_t id) {
  // Formed on the first call and then reused, once for each type the template is used with.
  static const std::string sql = solver::format_schedule_select("WHERE s.id = ?");
  return q.template query_one<Schedule>(sql, id);
}

// Each copies the source's rows of one table under the new id; bound with the new id,
// then the source's.
constexpr std::array<std::string_view, 6> kCopyConfigs = {
    "INSERT INTO schedule_global_configs\n"
    "                (schedule_id, teacher_max_gap, teacher_daily_max_lesson_hour, pattern_min_gap,\n"
    "                 split_class_same_teacher_lessons, split_class_lesson_groups, split_two_hour_blocks,\n"
    "                 teacher_min_days, teacher_max_days, teacher_weekly_max_free, teacher_no_consecutive_days,\n"
    "                 teacher_daily_min_lesson_hour)\n"
    "             SELECT ?, teacher_max_gap, teacher_daily_max_lesson_hour, pattern_min_gap,\n"
    "                 split_class_same_teacher_lessons, split_class_lesson_groups, split_two_hour_blocks,\n"
    "                 teacher_min_days, teacher_max_days, teacher_weekly_max_free, teacher_no_consecutive_days,\n"
    "                 teacher_daily_min_lesson_hour\n"
    "             FROM schedule_global_configs WHERE schedule_id = ?",
    "INSERT INTO schedule_teacher_configs\n"
    "                (schedule_id, teacher_id, teacher_max_gap, teacher_daily_max_lesson_hour,\n"
    "                 split_class_same_teacher_lessons, teacher_min_days, teacher_max_days,\n"
    "                 teacher_weekly_max_free, teacher_no_consecutive_days, teacher_daily_min_lesson_hour)\n"
    "             SELECT ?, teacher_id, teacher_max_gap, teacher_daily_max_lesson_hour,\n"
    "                 split_class_same_teacher_lessons, teacher_min_days, teacher_max_days,\n"
    "                 teacher_weekly_max_free, teacher_no_consecutive_days, teacher_daily_min_lesson_hour\n"
    "             FROM schedule_teacher_configs WHERE schedule_id = ?",
    "INSERT INTO schedule_subject_configs\n"
    "                (schedule_id, subject_id, pattern_min_gap, split_two_hour_blocks)\n"
    "             SELECT ?, subject_id, pattern_min_gap, split_two_hour_blocks\n"
    "             FROM schedule_subject_configs WHERE schedule_id = ?",
    "INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour)\n"
    "             SELECT ?, subject_id, hour FROM schedule_subject_no_split_hours WHERE schedule_id = ?",
    "INSERT INTO schedule_class_subject_configs\n"
    "                (schedule_id, class_id, subject_id, group_id, pattern_min_gap, split_two_hour_blocks)\n"
    "             SELECT ?, class_id, subject_id, group_id, pattern_min_gap, split_two_hour_blocks\n"
    "             FROM schedule_class_subject_configs WHERE schedule_id = ?",
    "INSERT INTO schedule_blocked_hours\n"
    "                (schedule_id, class_id, subject_id, teacher_id, group_id, hour, kind)\n"
    "             SELECT ?, class_id, subject_id, teacher_id, group_id, hour, kind\n"
    "             FROM schedule_blocked_hours WHERE schedule_id = ?",
};

// The first placeholder sits in the select list, so the new id is stamped on each copied row. The
// class_subject_id values are kept, so source and copy refer to the same class subjects.
constexpr std::string_view kCopyAssignments =
    "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour)\n"
    "             SELECT ?, class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ?";

// Kept apart from the assignments because locks are a separate choice in copy: either can be taken
// over without the other. The placeholders are again the new id, then the source's.
constexpr std::array<std::string_view, 3> kCopyLocks = {
    "INSERT INTO schedule_class_locks (schedule_id, class_id, hour)\n"
    "             SELECT ?, class_id, hour FROM schedule_class_locks WHERE schedule_id = ?",
    "INSERT INTO schedule_teacher_locks (schedule_id, teacher_id, hour)\n"
    "             SELECT ?, teacher_id, hour FROM schedule_teacher_locks WHERE schedule_id = ?",
    "INSERT INTO schedule_classroom_locks (schedule_id, classroom_id, hour)\n"
    "             SELECT ?, classroom_id, hour FROM schedule_classroom_locks WHERE schedule_id = ?",
};

}  // namespace

Result<std::vector<Schedule>> list(db::DbPool& pool) {
  // Uses the same select as fetch with a different tail, so both fill Schedule from the same
  // columns.
  static const std::string sql = solver::format_schedule_select("ORDER BY s.id DESC");
  return pool.query_all<Schedule>(sql);
}

Result<Schedule> get(db::DbPool& pool, std::int64_t id) { return fetch(pool, id); }

Result<Schedule> create(db::DbPool& pool, const ScheduleInput& input) {
  ORV_CHECK(check_name(input.name));
  // The write lock is taken before the stored ranges are read. With a lock taken only at the
  // INSERT, another writer could add an overlapping range after the check had passed.
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_TRY(Schedule created, tx.with_connection([&](db::Connection& c) -> Result<Schedule> {
            ORV_TRY(auto ranges, validity::list_validity_ranges(c, validity::Table::Schedules));
            // The new row has no id yet, so no range is left out of the comparison. An undated
            // input passes without being compared at all.
            ORV_CHECK(validity::check_validity_range(input.effective_from, input.effective_to, ranges, std::nullopt));
            // Without an own id only the second half of this check applies: the new range may not
            // cover days whose substitutions belong to an earlier-starting version.
            ORV_CHECK(validity::check_substitutions_in_range(c, std::nullopt, input.effective_from,
                                                             input.effective_to, validity::Table::Schedules));
            ORV_TRY(std::int64_t id, master::insert_returning_id(
                                         c, "INSERT INTO schedules (name, effective_from, effective_to) VALUES (?, ?, ?) "
                                            "RETURNING id",
                                         input.name, input.effective_from, input.effective_to));
            // Belongs to the same transaction as the version, so neither row is ever committed
            // without the other.
            ORV_CHECK(c.exec(kInsertDefaultGlobalConfig, id));
            return fetch(c, id);
          }));
  ORV_CHECK(tx.commit());
  return created;
}

Result<Schedule> update(db::DbPool& pool, std::int64_t id, const ScheduleUpdateInput& input) {
  // Name and status are judged before the transaction opens; the dates have to wait, since their
  // rules depend on stored rows.
  if (input.name) ORV_CHECK(check_name(*input.name));
  if (input.status) ORV_CHECK(check_status(*input.status));
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_TRY(Schedule updated, tx.with_connection([&](db::Connection& c) -> Result<Schedule> {
            // An absent field leaves its column alone. An unknown id changes no row here and
            // raises no SQL error, so it only comes to light in a later step, at the latest in the
            // final fetch.
            if (input.name) ORV_CHECK(c.exec("UPDATE schedules SET name = ? WHERE id = ?", *input.name, id));
            if (input.status) ORV_CHECK(c.exec("UPDATE schedules SET status = ? WHERE id = ?", *input.status, id));
            // Both ends are replaced together: a validity input without an end removes the stored
            // end instead of keeping it.
            if (input.validity) {
              ORV_TRY(bool history, validity::schedule_has_history(c, id));
              ORV_CHECK(validity::set_validity(c, validity::Table::Schedules, id, *input.validity, history));
            }
            return fetch(c, id);
          }));
  ORV_CHECK(tx.commit());
  return updated;
}

Status remove(db::DbPool& pool, std::int64_t id) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(tx.with_connection([&](db::Connection& c) -> Status {
    // Only history blocks a deletion; status and dates are not consulted, so an archived version
    // with one substitution stays, and a solved one without history can go.
    ORV_TRY(bool history, validity::schedule_has_history(c, id));
    if (history) return AppError::coded(ErrorCode::ScheduleLocked);
    // Deleting an unknown id is no SQL error, so the result goes through expect_row rather than
    // straight back to the caller.
    return master::expect_row(c.exec("DELETE FROM schedules WHERE id = ?", id));
  }));
  return tx.commit();
}

Result<Schedule> copy(db::DbPool& pool, std::int64_t id, const CopyScheduleInput& input) {
  ORV_CHECK(check_name(input.name));
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_TRY(Schedule copied, tx.with_connection([&](db::Connection& c) -> Result<Schedule> {
            // This read doubles as the existence check. Without it an unknown source would give an
            // empty copy, because the INSERT ... SELECT statements simply find no rows.
            ORV_TRY(std::optional<std::string> status,
                    c.query_optional<std::string>("SELECT status FROM schedules WHERE id = ?", id));
            if (!status) return AppError::coded(ErrorCode::NotFound);
            // No dates are written, so the copy takes part in no range comparison and needs no
            // validity check.
            ORV_TRY(std::int64_t new_id,
                    master::insert_returning_id(c, "INSERT INTO schedules (name, status) VALUES (?, ?) RETURNING id",
                                                input.name, *status));
            // Must run before the test for a global settings row, because the first statement
            // copies that row. The argument order matters too: swapped ids would read from the
            // still empty copy and insert nothing, without any error.
            if (input.copy_configs)
              for (std::string_view sql : kCopyConfigs) ORV_CHECK(c.exec(sql, new_id, id));
            // A source without a global settings row would leave the copy without one, and
            // its settings could then never be changed: the update only changes a row.
            ORV_TRY(bool has_global,
                    c.query_scalar<bool>("SELECT EXISTS(SELECT 1 FROM schedule_global_configs WHERE schedule_id = ?)",
                                         new_id));
            if (!has_global) ORV_CHECK(c.exec(kInsertDefaultGlobalConfig, new_id));
            if (input.copy_assignments) ORV_CHECK(c.exec(kCopyAssignments, new_id, id));
            if (input.copy_locks)
              for (std::string_view sql : kCopyLocks) ORV_CHECK(c.exec(sql, new_id, id));
            return fetch(c, new_id);
          }));
  ORV_CHECK(tx.commit());
  return copied;
}

}  // namespace orv::schedules
