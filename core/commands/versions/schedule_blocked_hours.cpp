/*
 * Stores the blocked hours of a timetable version, listing them for the whole version and
 * replacing them one scope at a time. A replacement first has the combination of ids checked, then
 * hands owner_rows::replace_hours the scope's statements, two hour lists that differ in kind, and
 * a group check that takes the write transaction. That group check is also exported, for callers
 * that already hold a transaction of their own.
 */
#include "core/commands/versions/schedule_blocked_hours.h"

#include <tuple>

#include "core/commands/versions/owner_rows.h"
#include "core/validation.h"

namespace orv::schedule_blocked_hours {
namespace {

// Stored in the kind column beside each hour, so existing rows depend on these two numbers staying
// as they are.
constexpr std::int64_t kBanned = 0;
constexpr std::int64_t kSoft = 1;

// The scope is the exact combination of the four ids: "IS ?" lets a null id match only a
// null column, so the rows of a class's class-and-subject scope stay when its class scope
// is set.
constexpr owner_rows::HourStatements kScope{
    "DELETE FROM schedule_blocked_hours\n"
    "         WHERE schedule_id = ? AND class_id IS ? AND subject_id IS ? AND teacher_id IS ?\n"
    "           AND group_id IS ?",
    "INSERT INTO schedule_blocked_hours\n"
    "                    (schedule_id, class_id, subject_id, teacher_id, group_id, hour, kind)\n"
    "                 VALUES (?, ?, ?, ?, ?, ?, ?)",
    "SELECT id, schedule_id, class_id, subject_id, teacher_id, group_id, hour, kind,\n"
    "                created_at, updated_at\n"
    "         FROM schedule_blocked_hours\n"
    "         WHERE schedule_id = ? AND class_id IS ? AND subject_id IS ? AND teacher_id IS ?\n"
    "           AND group_id IS ?\n"
    "         ORDER BY hour",
};

}  // namespace

Status get_group_class(db::WriteTx& tx, std::optional<std::int64_t> group_id, std::int64_t class_id) {
  if (!group_id) return {};
  ORV_TRY(std::optional<std::int64_t> owner,
          tx.query_optional<std::int64_t>(
              "SELECT d.class_id FROM class_groups g JOIN class_divisions d ON d.id = g.division_id\n"
              "         WHERE g.id = ?",
              *group_id));
  // An unknown group and a group of another class get the same answer: for class_id 3, no row and
  // owner 5 both fail, and only owner 3 passes.
  if (!owner || *owner != class_id) return AppError::coded(ErrorCode::ValidationFailed, "group_id");
  return {};
}

Result<std::vector<ScheduleBlockedHour>> list(db::DbPool& pool, std::int64_t schedule_id) {
  return pool.query_all<ScheduleBlockedHour>(
      "SELECT id, schedule_id, class_id, subject_id, teacher_id, group_id, hour, kind,\n"
      "                created_at, updated_at\n"
      "         FROM schedule_blocked_hours WHERE schedule_id = ?\n"
      "         ORDER BY class_id, subject_id, teacher_id, group_id, hour",
      schedule_id);
}

Result<std::vector<ScheduleBlockedHour>> bulk_set(db::DbPool& pool, std::int64_t schedule_id,
                                                  std::optional<std::int64_t> class_id,
                                                  std::optional<std::int64_t> subject_id,
                                                  std::optional<std::int64_t> teacher_id,
                                                  std::optional<std::int64_t> group_id,
                                                  const std::vector<std::int64_t>& hours,
                                                  const std::optional<std::vector<std::int64_t>>& soft_hours) {
  // The scope is judged before the hours: a wrong scope is the answer even with a bad hour.
  ORV_CHECK(validation::check_blocked_hour_scope(class_id, subject_id, teacher_id, group_id));
  // Gives the reference below something to bind to without copying. An absent soft_hours therefore
  // counts as an empty list, not as a request to keep the old soft hours.
  static const std::vector<std::int64_t> kNone;
  const std::vector<std::int64_t>& soft = soft_hours ? *soft_hours : kNone;
  // The tuple follows the order of the placeholders in kScope; the insert takes the hour and its
  // kind after these five.
  return owner_rows::replace_hours<ScheduleBlockedHour>(
      pool, kScope, std::tuple{schedule_id, class_id, subject_id, teacher_id, group_id},
      {owner_rows::HourList{hours, kBanned}, owner_rows::HourList{soft, kSoft}}, [&](db::WriteTx& tx) -> Status {
        // Without a class there is no owner to compare the group with; the scope check above has
        // already ruled on the combination.
        if (!class_id) return {};
        return get_group_class(tx, group_id, *class_id);
      });
}

}  // namespace orv::schedule_blocked_hours
