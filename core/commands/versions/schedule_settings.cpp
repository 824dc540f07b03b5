/*
 * Reads and writes the settings of a timetable version at four levels: global, teacher, subject,
 * and class with subject. The three override levels share one path, where a set of SQL statements
 * per table goes to owner_rows::upsert_settings inside an immediate write transaction. No-split
 * hours live in a table of their own, in which a null subject marks the version-wide ones, so
 * global and subject saves replace them in the same transaction as the settings. Those two saves
 * read the hours back through the pool, which has to wait until the commit.
 */
#include "core/commands/versions/schedule_settings.h"

#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/commands/versions/owner_rows.h"
#include "core/commands/versions/schedule_blocked_hours.h"
#include "core/validation.h"

namespace orv::schedule_settings {
namespace {

// --- Global settings ---------------------------------------------------------------------

Result<ScheduleGlobalConfigRow> fetch_global_row(db::DbPool& pool, std::int64_t schedule_id) {
  // Reads only the settings row; the no-split hours come from their own table and are joined on in
  // get_global_config.
  return pool.query_one<ScheduleGlobalConfigRow>(
      "SELECT schedule_id, teacher_max_gap, teacher_daily_max_lesson_hour, pattern_min_gap,\n"
      "                split_class_same_teacher_lessons, split_class_lesson_groups, split_two_hour_blocks,\n"
      "                teacher_min_days, teacher_max_days, teacher_weekly_max_free,\n"
      "                teacher_no_consecutive_days, teacher_daily_min_lesson_hour, created_at, updated_at\n"
      "         FROM schedule_global_configs WHERE schedule_id = ?",
      schedule_id);
}

// Each distinct hour once, in the given order, so the unique index is never hit.
Status insert_no_split_hours(db::WriteTx& tx, std::int64_t schedule_id, std::optional<std::int64_t> subject_id,
                             const std::vector<std::int64_t>& hours) {
  // The set only remembers what was inserted, while the loop follows the vector: 5, 3, 5 inserts
  // 5, then 3, and skips the last. It knows nothing of rows already stored, so callers delete the
  // old hours of the same subject first.
  std::set<std::int64_t> taken;
  for (std::int64_t hour : hours) {
    if (!taken.insert(hour).second) continue;
    // Both branches fill the same table; without a subject the column is written as NULL, which is
    // what the version-wide delete and the "IS ?" read look for.
    if (subject_id)
      ORV_CHECK(tx.exec("INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour)\n"
                        "                 VALUES (?, ?, ?)",
                        schedule_id, *subject_id, hour));
    else
      ORV_CHECK(tx.exec("INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour)\n"
                        "                 VALUES (?, NULL, ?)",
                        schedule_id, hour));
  }
  return {};
}

// Wraps a plain list as an HourList without a kind, so no-split hours go through the shared check
// of owner_rows. Callers run it before they open a transaction, so a refused list never takes the
// write lock.
Status check_hours(const std::vector<std::int64_t>& hours) {
  return owner_rows::check_hours({owner_rows::HourList{hours, std::nullopt}});
}

// --- Teacher settings ----------------------------------------------------------------------

constexpr std::string_view kTeacherColumns =
    "SELECT id, schedule_id, teacher_id, teacher_max_gap, teacher_daily_max_lesson_hour,\n"
    "                split_class_same_teacher_lessons, teacher_min_days, teacher_max_days,\n"
    "                teacher_weekly_max_free, teacher_no_consecutive_days, teacher_daily_min_lesson_hour,\n"
    "                created_at, updated_at\n"
    "         FROM schedule_teacher_configs ";

// Holds the lookup, update, insert and read-back of one teacher's row, in the order
// SettingsStatements takes them. The update binds the eight settings and then the row id, the
// insert binds the two keys and then the same eight. A new setting must therefore go to the same
// position in both statements and in the tuple built by set_teacher_config.
const owner_rows::SettingsStatements& teacher_statements() {
  // kTeacherColumns ends in a space, so WHERE can follow directly. The string is declared before
  // sql because sql is initialised from it.
  static const std::string read_back = std::string(kTeacherColumns) + "WHERE id = ?";
  static const owner_rows::SettingsStatements sql{
      "SELECT id FROM schedule_teacher_configs WHERE schedule_id = ? AND teacher_id = ?",
      "UPDATE schedule_teacher_configs SET\n"
      "                teacher_max_gap = ?,\n"
      "                teacher_daily_max_lesson_hour = ?,\n"
      "                split_class_same_teacher_lessons = ?,\n"
      "                teacher_min_days = ?,\n"
      "                teacher_max_days = ?,\n"
      "                teacher_weekly_max_free = ?,\n"
      "                teacher_no_consecutive_days = ?,\n"
      "                teacher_daily_min_lesson_hour = ?\n"
      "             WHERE id = ?",
      "INSERT INTO schedule_teacher_configs\n"
      "                (schedule_id, teacher_id, teacher_max_gap, teacher_daily_max_lesson_hour,\n"
      "                 split_class_same_teacher_lessons, teacher_min_days, teacher_max_days,\n"
      "                 teacher_weekly_max_free, teacher_no_consecutive_days, teacher_daily_min_lesson_hour)\n"
      "             VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
      read_back};
  return sql;
}

// --- Subject and class-subject settings ----------------------------------------------------

constexpr std::string_view kSubjectColumns =
    "SELECT id, schedule_id, subject_id, pattern_min_gap, split_two_hour_blocks,\n"
    "                created_at, updated_at\n"
    "         FROM schedule_subject_configs ";

// Covers only the two settings stored in the subject's row; its no-split hours are written
// separately by set_subject_config.
const owner_rows::SettingsStatements& subject_statements() {
  static const std::string read_back = std::string(kSubjectColumns) + "WHERE id = ?";
  static const owner_rows::SettingsStatements sql{
      "SELECT id FROM schedule_subject_configs WHERE schedule_id = ? AND subject_id = ?",
      "UPDATE schedule_subject_configs SET\n"
      "                pattern_min_gap = ?, split_two_hour_blocks = ? WHERE id = ?",
      "INSERT INTO schedule_subject_configs\n"
      "                (schedule_id, subject_id, pattern_min_gap, split_two_hour_blocks)\n"
      "             VALUES (?, ?, ?, ?) RETURNING id",
      read_back};
  return sql;
}

// Unlike the two column lists above, this one ends without a space, so whatever is appended must
// begin with one.
constexpr std::string_view kClassSubjectColumns =
    "SELECT id, schedule_id, class_id, subject_id, group_id, pattern_min_gap, split_two_hour_blocks,\n"
    "                created_at, updated_at\n"
    "         FROM schedule_class_subject_configs";

// The lookup compares the group with IS because "group_id = NULL" is never true in SQL: with "=",
// an existing whole-class row would not be found when saved again. The other three keys are plain
// ids and can use "=".
const owner_rows::SettingsStatements& class_subject_statements() {
  static const std::string read_back = std::string(kClassSubjectColumns) + " WHERE id = ?";
  static const owner_rows::SettingsStatements sql{
      "SELECT id FROM schedule_class_subject_configs\n"
      "         WHERE schedule_id = ? AND class_id = ? AND subject_id = ? AND group_id IS ?",
      "UPDATE schedule_class_subject_configs SET\n"
      "                pattern_min_gap = ?, split_two_hour_blocks = ? WHERE id = ?",
      "INSERT INTO schedule_class_subject_configs\n"
      "                (schedule_id, class_id, subject_id, group_id, pattern_min_gap, split_two_hour_blocks)\n"
      "             VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
      read_back};
  return sql;
}

}  // namespace

// With a null subject "IS ?" matches the version-wide rows, with an id only that subject's own.
// The two are never merged here: a subject without hours gives an empty list, not the version-wide
// hours.
Result<std::vector<std::int64_t>> load_no_split_hours(db::DbPool& pool, std::int64_t schedule_id,
                                                      std::optional<std::int64_t> subject_id) {
  return pool.query_all<std::int64_t>(
      "SELECT hour FROM schedule_subject_no_split_hours\n"
      "         WHERE schedule_id = ? AND subject_id IS ? ORDER BY hour",
      schedule_id, subject_id);
}

// Takes the row by value so that it can be moved into the result. The ids are read from it for the
// query first, before the move empties it.
Result<ScheduleSubjectConfig> attach_no_split_hours(ScheduleSubjectConfigRow row, db::DbPool& pool) {
  ORV_TRY(std::vector<std::int64_t> hours, load_no_split_hours(pool, row.schedule_id, row.subject_id));
  return schedule_subject_config_from_row(std::move(row), std::move(hours));
}

Result<ScheduleGlobalConfig> get_global_config(db::DbPool& pool, std::int64_t schedule_id) {
  ORV_TRY(ScheduleGlobalConfigRow row, fetch_global_row(pool, schedule_id));
  // nullopt selects the version-wide hours.
  ORV_TRY(std::vector<std::int64_t> hours, load_no_split_hours(pool, schedule_id, std::nullopt));
  return schedule_global_config_from_row(std::move(row), std::move(hours));
}

Result<ScheduleGlobalConfig> update_global_config(db::DbPool& pool, std::int64_t schedule_id,
                                                  const ScheduleGlobalConfigInput& in) {
  // Runs before the transaction, so a bad hour is answered even when the version has no settings
  // row.
  ORV_CHECK(check_hours(in.no_split_lesson_hours));
  // An immediate transaction takes SQLite's write lock at the start, so no other writer can come
  // between the update and the replacement of the hours.
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_TRY(std::int64_t changed,
          tx.exec("UPDATE schedule_global_configs SET\n"
                  "            teacher_max_gap = ?,\n"
                  "            teacher_daily_max_lesson_hour = ?,\n"
                  "            pattern_min_gap = ?,\n"
                  "            split_class_same_teacher_lessons = ?,\n"
                  "            split_class_lesson_groups = ?,\n"
                  "            split_two_hour_blocks = ?,\n"
                  "            teacher_min_days = ?,\n"
                  "            teacher_max_days = ?,\n"
                  "            teacher_weekly_max_free = ?,\n"
                  "            teacher_no_consecutive_days = ?,\n"
                  "            teacher_daily_min_lesson_hour = ?\n"
                  "         WHERE schedule_id = ?",
                  in.teacher_max_gap, in.teacher_daily_max_lesson_hour, in.pattern_min_gap,
                  in.split_class_same_teacher_lessons, in.split_class_lesson_groups, in.split_two_hour_blocks,
                  in.teacher_min_days, in.teacher_max_days, in.teacher_weekly_max_free,
                  in.teacher_no_consecutive_days, in.teacher_daily_min_lesson_hour, schedule_id));
  // SQLite counts matched rows even when the new values equal the old ones, so zero means that the
  // row does not exist. Returning here leaves the hours alone and commits nothing.
  if (changed == 0) return AppError::coded(ErrorCode::NotFound);
  // IS NULL limits the delete to the version-wide hours; the subjects' own hours sit in the same
  // table and must survive. It has to come before the insert, which would otherwise clash with
  // hours that are kept.
  ORV_CHECK(tx.exec("DELETE FROM schedule_subject_no_split_hours\n"
                    "         WHERE schedule_id = ? AND subject_id IS NULL",
                    schedule_id));
  ORV_CHECK(insert_no_split_hours(tx, schedule_id, std::nullopt, in.no_split_lesson_hours));
  ORV_CHECK(tx.commit());
  // Reads through the pool and not through tx, so it must follow the commit to see the new values.
  // The answer shows what is stored: hours given as 5, 3, 5 come back as 3, 5.
  return get_global_config(pool, schedule_id);
}

Result<std::vector<ScheduleTeacherConfig>> list_teacher_configs(db::DbPool& pool, std::int64_t schedule_id) {
  // Built once, on the first call, and reused; the schedule id stays a parameter.
  static const std::string sql = std::string(kTeacherColumns) + "WHERE schedule_id = ? ORDER BY teacher_id";
  ORV_TRY(std::vector<ScheduleTeacherConfigRow> rows, pool.query_all<ScheduleTeacherConfigRow>(sql, schedule_id));
  std::vector<ScheduleTeacherConfig> out;
  out.reserve(rows.size());
  for (auto& row : rows) out.push_back(schedule_teacher_config_from_row(std::move(row)));
  return out;
}

// Saves the whole set of eight settings for one teacher, so a caller changing a single one must
// pass the other seven as well.
Result<ScheduleTeacherConfig> set_teacher_config(db::DbPool& pool, std::int64_t schedule_id, std::int64_t teacher_id,
                                                 const ScheduleTeacherConfigInput& in) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // The first tuple is the key, the second the settings in the order of the update's placeholders.
  // Swapping two of the same type would still compile and would store them in each other's column.
  ORV_TRY(ScheduleTeacherConfigRow row,
          owner_rows::upsert_settings<ScheduleTeacherConfigRow>(
              tx, teacher_statements(), std::tuple{schedule_id, teacher_id},
              std::tuple{in.teacher_max_gap, in.teacher_daily_max_lesson_hour, in.split_class_same_teacher_lessons,
                         in.teacher_min_days, in.teacher_max_days, in.teacher_weekly_max_free,
                         in.teacher_no_consecutive_days, in.teacher_daily_min_lesson_hour}));
  // The row was already obtained inside the transaction, so nothing is read after the commit.
  // Leaving early on an error above skips the commit.
  ORV_CHECK(tx.commit());
  return schedule_teacher_config_from_row(std::move(row));
}

// One statement is enough here, because teacher settings have no hours in a second table as
// subject settings do.
Status delete_teacher_config(db::DbPool& pool, std::int64_t schedule_id, std::int64_t teacher_id) {
  return owner_rows::delete_settings(
      pool, "DELETE FROM schedule_teacher_configs WHERE schedule_id = ? AND teacher_id = ?", schedule_id, teacher_id);
}

Result<std::vector<ScheduleSubjectConfig>> list_subject_configs(db::DbPool& pool, std::int64_t schedule_id) {
  static const std::string sql = std::string(kSubjectColumns) + "WHERE schedule_id = ? ORDER BY subject_id";
  ORV_TRY(std::vector<ScheduleSubjectConfigRow> rows, pool.query_all<ScheduleSubjectConfigRow>(sql, schedule_id));
  std::vector<ScheduleSubjectConfig> out;
  out.reserve(rows.size());
  for (auto& row : rows) {
    // Runs one more query per subject, so 12 rows take 13 queries in all. The first failure ends
    // the whole call instead of giving a partial list.
    ORV_TRY(ScheduleSubjectConfig config, attach_no_split_hours(std::move(row), pool));
    out.push_back(std::move(config));
  }
  return out;
}

// Writes the subject's settings row and its own no-split hours together: the commit comes after
// both, so neither is stored without the other. An empty hour list removes the subject's hours and
// keeps the row.
Result<ScheduleSubjectConfig> set_subject_config(db::DbPool& pool, std::int64_t schedule_id, std::int64_t subject_id,
                                                 const ScheduleSubjectConfigInput& in) {
  ORV_CHECK(check_hours(in.no_split_lesson_hours));
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_TRY(ScheduleSubjectConfigRow row,
          owner_rows::upsert_settings<ScheduleSubjectConfigRow>(tx, subject_statements(),
                                                                std::tuple{schedule_id, subject_id},
                                                                std::tuple{in.pattern_min_gap, in.split_two_hour_blocks}));
  // "subject_id = ?" never matches a null column, so the version-wide hours stay.
  ORV_CHECK(tx.exec("DELETE FROM schedule_subject_no_split_hours\n"
                    "         WHERE schedule_id = ? AND subject_id = ?",
                    schedule_id, subject_id));
  ORV_CHECK(insert_no_split_hours(tx, schedule_id, subject_id, in.no_split_lesson_hours));
  ORV_CHECK(tx.commit());
  // The row comes from the transaction, but the hours are loaded through the pool, hence only
  // after the commit. They return sorted and without duplicates, whatever the order of the input.
  return attach_no_split_hours(std::move(row), pool);
}

// Does not use owner_rows::delete_settings, because two tables have to change in one transaction.
Status delete_subject_config(db::DbPool& pool, std::int64_t schedule_id, std::int64_t subject_id) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // The count is kept for the answer at the end; the second delete must not replace it, since a
  // subject may have a row without any hours.
  ORV_TRY(std::int64_t deleted, tx.exec("DELETE FROM schedule_subject_configs WHERE schedule_id = ? AND subject_id = ?",
                                        schedule_id, subject_id));
  ORV_CHECK(tx.exec("DELETE FROM schedule_subject_no_split_hours\n"
                    "         WHERE schedule_id = ? AND subject_id = ?",
                    schedule_id, subject_id));
  ORV_CHECK(tx.commit());
  // Tested only after the commit: returning earlier would lose the removal of hours that were
  // stored without a settings row.
  if (deleted == 0) return AppError::coded(ErrorCode::NotFound);
  return {};
}

Result<std::vector<ScheduleClassSubjectConfig>> list_class_subject_configs(db::DbPool& pool,
                                                                           std::int64_t schedule_id) {
  // SQLite sorts NULL before numbers, so ordering by group_id puts the whole-class row ahead of
  // the rows for its groups.
  static const std::string sql =
      std::string(kClassSubjectColumns) + " WHERE schedule_id = ?\n         ORDER BY class_id, subject_id, group_id";
  ORV_TRY(std::vector<ScheduleClassSubjectConfigRow> rows,
          pool.query_all<ScheduleClassSubjectConfigRow>(sql, schedule_id));
  std::vector<ScheduleClassSubjectConfig> out;
  out.reserve(rows.size());
  for (auto& row : rows) out.push_back(schedule_class_subject_config_from_row(std::move(row)));
  return out;
}

// A null group_id saves the settings of the whole class for the subject, an id those of one group;
// the two are separate rows and do not overwrite each other.
Result<ScheduleClassSubjectConfig> set_class_subject_config(db::DbPool& pool, std::int64_t schedule_id,
                                                            std::int64_t class_id, std::int64_t subject_id,
                                                            std::optional<std::int64_t> group_id,
                                                            const ScheduleClassSubjectConfigInput& in) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // Uses the same transaction as the save, so the group cannot move to another class between the
  // check and the write.
  ORV_CHECK(schedule_blocked_hours::get_group_class(tx, group_id, class_id));
  // The group is part of the key, so passing another group creates or changes a different row and
  // never moves an existing one.
  ORV_TRY(ScheduleClassSubjectConfigRow row,
          owner_rows::upsert_settings<ScheduleClassSubjectConfigRow>(
              tx, class_subject_statements(), std::tuple{schedule_id, class_id, subject_id, group_id},
              std::tuple{in.pattern_min_gap, in.split_two_hour_blocks}));
  ORV_CHECK(tx.commit());
  return schedule_class_subject_config_from_row(std::move(row));
}

// With IS, a null group deletes only the whole-class row and leaves those of the groups; with "="
// it would delete nothing.
Status delete_class_subject_config(db::DbPool& pool, std::int64_t schedule_id, std::int64_t class_id,
                                   std::int64_t subject_id, std::optional<std::int64_t> group_id) {
  return owner_rows::delete_settings(pool,
                                     "DELETE FROM schedule_class_subject_configs\n"
                                     "         WHERE schedule_id = ? AND class_id = ? AND subject_id = ? AND group_id IS ?",
                                     schedule_id, class_id, subject_id, group_id);
}

}  // namespace orv::schedule_settings
