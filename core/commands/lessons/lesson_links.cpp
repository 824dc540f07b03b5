/*
 * Reads and edits the rows that tie one teacher or one classroom to a lesson. The logic is written
 * once as templates over a side type that supplies the record, table and column, and the public
 * functions only pick the side. Adding and replacing run in an immediate write transaction: write
 * the link, check the class hours with it in place, read the link back, then commit. A check that
 * fails returns before the commit, so the stored links stay as they were.
 */
#include "core/commands/lessons/lesson_links.h"

#include <fmt/core.h>

#include <string>

#include "core/commands/lessons/class_load.h"
#include "core/commands/master_data/master_writes.h"

namespace orv::lesson_links {
namespace {

// The names below are pasted into the SQL text, while ids are always bound as parameters. A
// further side needs the same three members: Record, table and column.
struct TeacherSide {
  using Record = TeacherClassSubject;
  static constexpr std::string_view table = "teacher_class_subjects";
  static constexpr std::string_view column = "teacher_id";
};

struct ClassroomSide {
  using Record = ClassroomClassSubject;
  static constexpr std::string_view table = "classroom_class_subjects";
  static constexpr std::string_view column = "classroom_id";
};

template <class Side>
const std::string& select_columns() {
  // A static inside a template exists once per side, so each side builds its text on first use and
  // keeps its own. The second column is the owner id, whatever its name in the table.
  static const std::string sql =
      fmt::format("SELECT id, {}, class_subject_id, created_at, updated_at\nFROM {}", Side::column, Side::table);
  return sql;
}

// Ordered by link id, the order of a lesson's teachers (classrooms), so that the answer
// does not depend on the plan the database picks.
template <class Side>
Result<std::vector<typename Side::Record>> list(db::DbPool& pool, std::optional<std::int64_t> owner,
                                                std::optional<std::int64_t> lesson) {
  using R = typename Side::Record;
  const std::string& base = select_columns<Side>();
  // Both ids narrow the list to one pair, one id to that owner or lesson, and none gives the whole
  // table. An id without links yields an empty list, not an error.
  if (owner && lesson)
    return pool.query_all<R>(fmt::format("{} WHERE {} = ? AND class_subject_id = ? ORDER BY id", base, Side::column),
                             *owner, *lesson);
  if (owner) return pool.query_all<R>(fmt::format("{} WHERE {} = ? ORDER BY id", base, Side::column), *owner);
  if (lesson) return pool.query_all<R>(base + " WHERE class_subject_id = ? ORDER BY id", *lesson);
  return pool.query_all<R>(base + " ORDER BY id");
}

template <class Side>
Result<typename Side::Record> add(db::DbPool& pool, std::int64_t owner, std::int64_t lesson) {
  // The four parameters are owner and lesson twice: first the values to insert, then the pair to
  // look for. If the pair (7, 31) is stored already, the SELECT yields no row and nothing is
  // inserted.
  static const std::string insert = fmt::format(
      "INSERT INTO {0} ({1}, class_subject_id)\n"
      "SELECT ?, ? WHERE NOT EXISTS (\n"
      "SELECT 1 FROM {0} WHERE {1} = ? AND class_subject_id = ?)",
      Side::table, Side::column);
  // Looks the link up by its pair, not by a returned id, because the insert gives no id when the
  // pair existed.
  static const std::string read = fmt::format("{} WHERE {} = ? AND class_subject_id = ?", select_columns<Side>(),
                                              Side::column);
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(tx.exec(insert, owner, lesson, owner, lesson));
  // Must follow the insert, so that the class is measured with the new link. It runs for an
  // existing pair too.
  ORV_CHECK(class_load::check_lesson_classes_fit(pool, tx, {lesson}));
  ORV_TRY(typename Side::Record link, tx.template query_one<typename Side::Record>(read, owner, lesson));
  ORV_CHECK(tx.commit());
  return link;
}

template <class Side>
Result<typename Side::Record> set(db::DbPool& pool, std::int64_t owner, std::int64_t lesson) {
  // Clears every link of the lesson on this side, including one to the same owner. With teachers 7
  // and 8 on lesson 31, setting 8 deletes both rows and inserts a fresh one for 8.
  static const std::string remove = fmt::format("DELETE FROM {} WHERE class_subject_id = ?", Side::table);
  static const std::string insert = fmt::format(
      "INSERT INTO {} ({}, class_subject_id)\nVALUES (?, ?) RETURNING id", Side::table, Side::column);
  static const std::string read = select_columns<Side>() + " WHERE id = ?";
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(tx.exec(remove, lesson));
  // If this insert fails, for instance on an owner that does not exist, the function returns
  // before the commit and the deletion above is not kept.
  ORV_TRY(std::int64_t id, master::insert_returning_id(tx, insert, owner, lesson));
  ORV_CHECK(class_load::check_lesson_classes_fit(pool, tx, {lesson}));
  ORV_TRY(typename Side::Record link, tx.template query_one<typename Side::Record>(read, id));
  ORV_CHECK(tx.commit());
  return link;
}

// Takes the id of the link row, not of the teacher or classroom. There is no class-hours check,
// since taking a teacher or classroom off a lesson does not make its class need more hours.
template <class Side>
Status remove(db::DbPool& pool, std::int64_t id) {
  static const std::string sql = fmt::format("DELETE FROM {} WHERE id = ?", Side::table);
  return master::delete_row(pool, sql, id);
}

}  // namespace

Result<std::vector<TeacherClassSubject>> list_teacher(db::DbPool& pool, std::optional<std::int64_t> teacher_id,
                                                      std::optional<std::int64_t> class_subject_id) {
  return list<TeacherSide>(pool, teacher_id, class_subject_id);
}
Result<TeacherClassSubject> add_teacher(db::DbPool& pool, std::int64_t teacher_id, std::int64_t class_subject_id) {
  return add<TeacherSide>(pool, teacher_id, class_subject_id);
}
Result<TeacherClassSubject> set_teacher(db::DbPool& pool, std::int64_t teacher_id, std::int64_t class_subject_id) {
  return set<TeacherSide>(pool, teacher_id, class_subject_id);
}
Status delete_teacher(db::DbPool& pool, std::int64_t id) { return remove<TeacherSide>(pool, id); }

Result<std::vector<ClassroomClassSubject>> list_classroom(db::DbPool& pool, std::optional<std::int64_t> classroom_id,
                                                          std::optional<std::int64_t> class_subject_id) {
  return list<ClassroomSide>(pool, classroom_id, class_subject_id);
}
Result<ClassroomClassSubject> add_classroom(db::DbPool& pool, std::int64_t classroom_id,
                                            std::int64_t class_subject_id) {
  return add<ClassroomSide>(pool, classroom_id, class_subject_id);
}
Result<ClassroomClassSubject> set_classroom(db::DbPool& pool, std::int64_t classroom_id,
                                            std::int64_t class_subject_id) {
  return set<ClassroomSide>(pool, classroom_id, class_subject_id);
}
Status delete_classroom(db::DbPool& pool, std::int64_t id) { return remove<ClassroomSide>(pool, id); }

}  // namespace orv::lesson_links
