/*
 * Lists, creates and deletes lesson rows. Creating runs on one immediate write transaction: the
 * subject, group and override are checked, the row is inserted, the class load is checked with the
 * new row in it, and the row is read back before the commit, which comes last. The group check and
 * the insert work on the caller's transaction and leave the commit to the caller. Deleting goes
 * through the divisions code, since it can leave a parallel link with too few lessons.
 */
#include "core/commands/lessons/class_subjects.h"

#include <string>

#include "core/commands/lessons/class_divisions.h"
#include "core/commands/lessons/class_load.h"
#include "core/commands/master_data/master_writes.h"
#include "core/models/pattern.h"
#include "core/validation.h"

namespace orv::class_subjects {
namespace {

// Ends in a newline so that each query can append its own FROM clause, and keeps the column order
// the same for every read into a row.
constexpr std::string_view kSelect =
    "SELECT id, class_id, subject_id, group_id, parallel_link_id,\n"
    "weekly_hours, pattern, created_at, updated_at\n";

std::vector<ClassSubject> from_rows(std::vector<ClassSubjectRow> rows) {
  std::vector<ClassSubject> out;
  out.reserve(rows.size());
  for (ClassSubjectRow& row : rows) out.push_back(class_subject_from_row(std::move(row)));
  return out;
}

}  // namespace

// A whole-class lesson has no group and passes. The group's class is found through its division,
// so an unknown group and a group of another class both count 0 and get the same refusal.
Status check_group_in_class(db::WriteTx& tx, std::optional<std::int64_t> group_id, std::int64_t class_id) {
  if (!group_id) return {};
  ORV_TRY(std::int64_t n, tx.query_scalar<std::int64_t>(
                              "SELECT COUNT(*) FROM class_groups g JOIN class_divisions d ON d.id = g.division_id\n"
                              "WHERE g.id = ? AND d.class_id = ?",
                              *group_id, class_id));
  if (n == 0) return AppError::coded(ErrorCode::ValidationFailed, "group_id");
  return {};
}

Result<std::int64_t> insert_row(db::WriteTx& tx, std::int64_t class_id, std::int64_t subject_id,
                                std::optional<std::int64_t> group_id, std::optional<std::int64_t> weekly_hours,
                                const std::optional<std::vector<std::int64_t>>& pattern) {
  // Without a pattern the text stays unset, which keeps "no override" distinct from a pattern that
  // is given but empty.
  std::optional<std::string> text;
  if (pattern) text = pattern_to_json(*pattern);
  return master::insert_returning_id(tx,
                                     "INSERT INTO class_subjects (class_id, subject_id, group_id, weekly_hours, pattern)\n"
                                     "VALUES (?, ?, ?, ?, ?) RETURNING id",
                                     class_id, subject_id, group_id, weekly_hours, text);
}

Result<std::vector<ClassSubject>> list(db::DbPool& pool, std::optional<std::int64_t> class_id) {
  if (class_id) {
    static const std::string sql = std::string(kSelect) + "FROM class_subjects WHERE class_id = ? ORDER BY id";
    ORV_TRY(auto rows, pool.query_all<ClassSubjectRow>(sql, *class_id));
    return from_rows(std::move(rows));
  }
  static const std::string sql = std::string(kSelect) + "FROM class_subjects ORDER BY id";
  ORV_TRY(auto rows, pool.query_all<ClassSubjectRow>(sql));
  return from_rows(std::move(rows));
}

Result<ClassSubject> create(db::DbPool& pool, const ClassSubjectInput& in) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // The query serves to tell whether the subject exists; the hours it returns are not used further
  // on.
  ORV_TRY(std::optional<std::int64_t> subject,
          tx.query_optional<std::int64_t>("SELECT weekly_hours FROM subjects WHERE id = ?", in.subject_id));
  if (!subject) return AppError::coded(ErrorCode::NotFound);
  ORV_CHECK(check_group_in_class(tx, in.group_id, in.class_id));
  ORV_CHECK(validation::validate_lesson_override(in.weekly_hours, in.pattern));
  ORV_TRY(std::int64_t id, insert_row(tx, in.class_id, in.subject_id, in.group_id, in.weekly_hours, in.pattern));
  // Must follow the insert, because the load is summed from the rows this transaction sees.
  ORV_CHECK(class_load::check_class_fits(pool, tx, in.class_id));
  static const std::string sql = std::string(kSelect) + "FROM class_subjects WHERE id = ?";
  // Read back by id to pick up the columns the insert did not set, such as the timestamps.
  ORV_TRY(ClassSubjectRow row, tx.query_one<ClassSubjectRow>(sql, id));
  ORV_CHECK(tx.commit());
  return class_subject_from_row(std::move(row));
}

Status remove(db::DbPool& pool, std::int64_t id) {
  return class_divisions::delete_and_prune(pool, "DELETE FROM class_subjects WHERE id = ?", id);
}

}  // namespace orv::class_subjects
