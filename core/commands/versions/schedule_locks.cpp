/*
 * Lists and replaces the locked hours of classes, teachers and classrooms with one shared piece of
 * code. Each of the three lock tables has a LockTable holding its SQL, formatted once from the
 * table name and the owner column. The public functions pick the table and the row type: listing
 * runs the list statement directly, while a bulk set goes through LockTable::replace to
 * owner_rows::replace_hours.
 */
#include "core/commands/versions/schedule_locks.h"

#include <fmt/core.h>

#include <string>
#include <tuple>

#include "core/commands/versions/owner_rows.h"

namespace orv::schedule_locks {
namespace {

// The statements of one lock table, which differ from the others only in the table and
// the owner column.
struct LockTable {
  // list covers a whole version; the other three work on one owner of it and are passed together
  // to replace_hours.
  std::string list, remove, insert, read_back;

  // SQL cannot bind table or column names as parameters, so they are formatted into the text,
  // while ids and hours stay placeholders. For schedule_teacher_locks and teacher_id, remove
  // becomes "DELETE FROM schedule_teacher_locks WHERE schedule_id = ? AND teacher_id = ?".
  LockTable(std::string_view table, std::string_view owner)
      : list(fmt::format("SELECT id, schedule_id, {1}, hour, created_at, updated_at\n"
                         "         FROM {0} WHERE schedule_id = ? ORDER BY {1}, hour",
                         table, owner)),
        remove(fmt::format("DELETE FROM {} WHERE schedule_id = ? AND {} = ?", table, owner)),
        insert(fmt::format("INSERT INTO {} (schedule_id, {}, hour)\n"
                           "                 VALUES (?, ?, ?)",
                           table, owner)),
        read_back(fmt::format("SELECT id, schedule_id, {1}, hour, created_at, updated_at\n"
                              "         FROM {0} WHERE schedule_id = ? AND {1} = ? ORDER BY hour",
                              table, owner)) {}

  // Row has to be the model of this very table; nothing in the types ties the two together, so the
  // callers below must pair them correctly.
  template <class Row>
  Result<std::vector<Row>> replace(db::DbPool& pool, std::int64_t schedule_id, std::int64_t owner_id,
                                   const std::vector<std::int64_t>& hours) const {
    // The statements go in as delete, insert, read-back. The list has no kind because the insert
    // has only three placeholders: version, owner and hour.
    return owner_rows::replace_hours<Row>(pool, owner_rows::HourStatements{remove, insert, read_back},
                                          std::tuple{schedule_id, owner_id},
                                          {owner_rows::HourList{hours, std::nullopt}});
  }
};

// A function-local static is built on the first call, once even with several threads, and then
// shared read-only.
const LockTable& class_locks() {
  static const LockTable t("schedule_class_locks", "class_id");
  return t;
}
const LockTable& teacher_locks() {
  static const LockTable t("schedule_teacher_locks", "teacher_id");
  return t;
}
const LockTable& classroom_locks() {
  static const LockTable t("schedule_classroom_locks", "classroom_id");
  return t;
}

}  // namespace

Result<std::vector<ScheduleClassLock>> list_class_locks(db::DbPool& pool, std::int64_t schedule_id) {
  return pool.query_all<ScheduleClassLock>(class_locks().list, schedule_id);
}
Result<std::vector<ScheduleTeacherLock>> list_teacher_locks(db::DbPool& pool, std::int64_t schedule_id) {
  return pool.query_all<ScheduleTeacherLock>(teacher_locks().list, schedule_id);
}
Result<std::vector<ScheduleClassroomLock>> list_classroom_locks(db::DbPool& pool, std::int64_t schedule_id) {
  return pool.query_all<ScheduleClassroomLock>(classroom_locks().list, schedule_id);
}

// An empty list leaves the class without locks in this version; its locks in other versions stay,
// since the delete also names the schedule.
Result<std::vector<ScheduleClassLock>> bulk_set_class_locks(db::DbPool& pool, std::int64_t schedule_id,
                                                            std::int64_t class_id,
                                                            const std::vector<std::int64_t>& hours) {
  return class_locks().replace<ScheduleClassLock>(pool, schedule_id, class_id, hours);
}
Result<std::vector<ScheduleTeacherLock>> bulk_set_teacher_locks(db::DbPool& pool, std::int64_t schedule_id,
                                                                std::int64_t teacher_id,
                                                                const std::vector<std::int64_t>& hours) {
  return teacher_locks().replace<ScheduleTeacherLock>(pool, schedule_id, teacher_id, hours);
}
Result<std::vector<ScheduleClassroomLock>> bulk_set_classroom_locks(db::DbPool& pool, std::int64_t schedule_id,
                                                                    std::int64_t classroom_id,
                                                                    const std::vector<std::int64_t>& hours) {
  return classroom_locks().replace<ScheduleClassroomLock>(pool, schedule_id, classroom_id, hours);
}

}  // namespace orv::schedule_locks
