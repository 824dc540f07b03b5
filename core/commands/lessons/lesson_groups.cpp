/*
 * Keeps groups of lessons that are taught together and the one rule they must meet: equal
 * effective weekly hours and an equal effective pattern. The create, update and remove commands
 * each open an immediate write transaction, check, write, and commit last, so a failed step
 * returns before anything is committed. The answer is then read back through the pool, which is
 * why it comes after the commit. Commands that can push lessons out of a group compare the members
 * before and after, and have the leavers' classes checked. The check and drop helpers take the
 * caller's open transaction, so the lesson save can use them on its own uncommitted rows.
 */
#include "core/commands/lessons/lesson_groups.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_set>

#include "core/commands/lessons/class_load.h"
#include "core/commands/master_data/master_writes.h"
#include "core/models/pattern.h"
#include "core/validation.h"

namespace orv::lesson_groups {
namespace {

constexpr std::string_view kSelectGroup = "SELECT id, subject_id, name, created_at, updated_at FROM lesson_groups";

// Completes a group row with its member ids in a second query. The row is taken by value so that
// its strings can be moved into the answer.
template <class Q>
Result<LessonGroup> with_members(Q& q, LessonGroupRow row) {
  ORV_TRY(std::vector<std::int64_t> members,
          q.template query_all<std::int64_t>(
              "SELECT class_subject_id FROM lesson_group_members WHERE lesson_group_id = ? ORDER BY class_subject_id",
              row.id));
  return LessonGroup{row.id, row.subject_id, std::move(row.name), std::move(members), std::move(row.created_at),
                     std::move(row.updated_at)};
}

// Unordered, since the result only serves to work out who left. It must be called before the
// member rows are deleted.
Result<std::vector<std::int64_t>> members_of(db::WriteTx& tx, std::int64_t group_id) {
  return tx.query_all<std::int64_t>("SELECT class_subject_id FROM lesson_group_members WHERE lesson_group_id = ?",
                                    group_id);
}

// A lesson that leaves a lesson group no longer shares its teachers and classrooms with
// the members of its division, which may then need more hours; joining never adds any.
Status check_leavers_fit(db::DbPool& pool, db::WriteTx& tx, const std::vector<std::int64_t>& before,
                         const std::vector<std::int64_t>& after) {
  // With before {1, 2, 3} and after {2, 4}, left becomes {1, 3}; lesson 4 joins and is ignored.
  // The check works on the open transaction, so callers write the new membership first.
  const std::unordered_set<std::int64_t> staying(after.begin(), after.end());
  std::vector<std::int64_t> left;
  for (std::int64_t member : before)
    if (!staying.contains(member)) left.push_back(member);
  return class_load::check_lesson_classes_fit(pool, tx, left);
}

Status insert_members(db::WriteTx& tx, std::int64_t group_id, const std::vector<std::int64_t>& members) {
  for (std::int64_t member : members)
    ORV_CHECK(tx.exec("INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (?, ?)", group_id,
                      member));
  return {};
}

}  // namespace

Status check_lesson_group_hours(db::WriteTx& tx, const std::vector<std::int64_t>& ids) {
  // A single lesson agrees with itself, and an empty list would give an IN with nothing in it.
  if (ids.size() < 2) return {};
  // COALESCE picks the lesson's own value and falls back to the subject's, so a lesson that
  // overrides nothing is compared by its subject's hours and pattern.
  const std::string sql = fmt::format(
      "SELECT COALESCE(cs.weekly_hours, s.weekly_hours), COALESCE(cs.pattern, s.pattern)\n"
      "FROM class_subjects cs JOIN subjects s ON s.id = cs.subject_id\n"
      "WHERE cs.id IN ({})",
      db::placeholders(ids.size()));
  ORV_TRY(auto rows, (tx.query_all<std::tuple<std::int64_t, std::string>>(sql, ids)));
  if (rows.empty()) return {};
  const std::int64_t hours = std::get<0>(rows.front());
  const std::vector<std::int64_t> pattern = parse_pattern(std::get<1>(rows.front())).value_or(std::vector<std::int64_t>{});
  // Comparing each row with the first is enough, as equality carries over: hours 3, 3, 2 fail at
  // the third row. Patterns are compared as parsed lists, not as text.
  for (const auto& [h, text] : rows)
    if (h != hours || parse_pattern(text).value_or(std::vector<std::int64_t>{}) != pattern)
      return AppError::coded(ErrorCode::LessonGroupHoursMismatch);
  return {};
}

Status validate_lesson_group_members(db::WriteTx& tx, std::int64_t subject_id, const std::vector<std::int64_t>& ids) {
  // A group without members is allowed, so create and update accept an empty list.
  if (ids.empty()) return {};
  // One count covers both unknown ids and lessons of another subject: for ids {4, 5} where 5
  // belongs to a different subject, found is 1 against a size of 2.
  const std::string sql = fmt::format("SELECT COUNT(*) FROM class_subjects WHERE subject_id = ? AND id IN ({})",
                                      db::placeholders(ids.size()));
  ORV_TRY(std::int64_t found, tx.query_scalar<std::int64_t>(sql, subject_id, ids));
  // A repeated id counts in the list but matches one row.
  if (found != static_cast<std::int64_t>(ids.size())) return AppError::coded(ErrorCode::ClassSubjectNotFound);
  // Runs only after the count, because the hours check passes over ids that match no row.
  return check_lesson_group_hours(tx, ids);
}

// Call it after the member rows are deleted, as it counts what is left. Passing the optional
// straight on lets callers hand over a lesson's former group without testing whether there was
// one.
Status drop_emptied_lesson_group(db::WriteTx& tx, std::optional<std::int64_t> group) {
  if (!group) return {};
  ORV_TRY(std::int64_t members, tx.query_scalar<std::int64_t>(
                                    "SELECT COUNT(*) FROM lesson_group_members WHERE lesson_group_id = ?", *group));
  if (members == 0) ORV_CHECK(tx.exec("DELETE FROM lesson_groups WHERE id = ?", *group));
  return {};
}

Result<LessonGroup> fetch_lesson_group(db::DbPool& pool, std::int64_t id) {
  static const std::string sql = fmt::format("{} WHERE id = ?", kSelectGroup);
  ORV_TRY(LessonGroupRow row, pool.query_one<LessonGroupRow>(sql, id));
  return with_members(pool, std::move(row));
}

Result<std::vector<LessonGroup>> list(db::DbPool& pool) {
  static const std::string sql = fmt::format("{} ORDER BY id", kSelectGroup);
  ORV_TRY(std::vector<LessonGroupRow> rows, pool.query_all<LessonGroupRow>(sql));
  std::vector<LessonGroup> out;
  out.reserve(rows.size());
  // One member query runs per group, so the cost grows with the number of groups.
  for (LessonGroupRow& row : rows) {
    ORV_TRY(LessonGroup group, with_members(pool, std::move(row)));
    out.push_back(std::move(group));
  }
  return out;
}

Result<LessonGroup> get(db::DbPool& pool, std::int64_t id) { return fetch_lesson_group(pool, id); }

Result<LessonGroup> create(db::DbPool& pool, const LessonGroupInput& input) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(validate_lesson_group_members(tx, input.subject_id, input.class_subject_ids));
  ORV_TRY(std::int64_t id, master::insert_returning_id(
                               tx, "INSERT INTO lesson_groups (subject_id, name) VALUES (?, ?) RETURNING id",
                               input.subject_id, validation::trim_optional(input.name)));
  // No class-hours check follows as in update, because lessons can only join here.
  ORV_CHECK(insert_members(tx, id, input.class_subject_ids));
  ORV_CHECK(tx.commit());
  return fetch_lesson_group(pool, id);
}

Result<LessonGroup> update(db::DbPool& pool, std::int64_t id, const LessonGroupInput& input) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(validate_lesson_group_members(tx, input.subject_id, input.class_subject_ids));
  ORV_CHECK(master::expect_row(tx.exec("UPDATE lesson_groups SET subject_id = ?, name = ? WHERE id = ?",
                                       input.subject_id, validation::trim_optional(input.name), id)));
  // Read before the DELETE below, or the former members would be lost and no leaver could be
  // found.
  ORV_TRY(std::vector<std::int64_t> before, members_of(tx, id));
  // All old rows go before the new ones are written, so a lesson that stays does not clash with
  // its own earlier membership.
  ORV_CHECK(tx.exec("DELETE FROM lesson_group_members WHERE lesson_group_id = ?", id));
  ORV_CHECK(insert_members(tx, id, input.class_subject_ids));
  ORV_CHECK(check_leavers_fit(pool, tx, before, input.class_subject_ids));
  ORV_CHECK(tx.commit());
  return fetch_lesson_group(pool, id);
}

Status remove(db::DbPool& pool, std::int64_t id) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_TRY(std::vector<std::int64_t> before, members_of(tx, id));
  ORV_CHECK(master::expect_row(tx.exec("DELETE FROM lesson_groups WHERE id = ?", id)));
  // The empty list for the new state makes every former member a leaver.
  ORV_CHECK(check_leavers_fit(pool, tx, before, {}));
  return tx.commit();
}

}  // namespace orv::lesson_groups
