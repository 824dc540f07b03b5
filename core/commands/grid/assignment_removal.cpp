/*
 * Deletes placed lesson hours along three routes that meet in remove_hour: by one row id, by many
 * row ids, or by (lesson, hour) items lying outside their class's hours. Each route opens a write
 * transaction, settles which pairs are concerned, and loads the version's PlacementContext on that
 * transaction before removing anything from the grid. remove_hour widens a pair to its co-move
 * set, deletes the rows and then calls release_hour_locks for each lesson that really lost one.
 * The two bulk commands pass a Tally through the calls for one version; it is where their deletion
 * counts come from.
 */
#include "core/commands/grid/assignment_removal.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "core/commands/grid/placement_context.h"
#include "core/commands/grid/schedule_assignments.h"
#include "core/grid/co_move.h"

namespace orv::assignment_removal {
namespace {

using grid::IdHour;

// The (lesson, hour) pairs one call has already removed in one version, and the rows it
// has deleted; the single-row command keeps neither.
struct Tally {
  std::set<IdHour> seen;
  std::int64_t deleted = 0;
};

Status release_hour_locks(db::WriteTx& tx, const grid::PlacementLesson& lesson, std::int64_t schedule_id,
                          std::int64_t hour) {
  // Must run after the lesson's own row is deleted, or NOT EXISTS would still find that row and
  // keep the lock. If a class has two lessons at the hour, removing the first leaves the class
  // lock and removing the second drops it.
  ORV_CHECK(tx.exec(
      "DELETE FROM schedule_class_locks WHERE schedule_id = ? AND class_id = ? AND hour = ?\n"
      "AND NOT EXISTS (SELECT 1 FROM schedule_assignments sa JOIN class_subjects cs ON cs.id = sa.class_subject_id\n"
      "                WHERE sa.schedule_id = ? AND cs.class_id = ? AND sa.hour = ?)",
      schedule_id, lesson.class_id, hour, schedule_id, lesson.class_id, hour));
  for (std::int64_t teacher : lesson.teachers)
    ORV_CHECK(tx.exec("DELETE FROM schedule_teacher_locks WHERE schedule_id = ? AND teacher_id = ? AND hour = ?",
                      schedule_id, teacher, hour));
  for (std::int64_t classroom : lesson.classrooms)
    ORV_CHECK(tx.exec("DELETE FROM schedule_classroom_locks WHERE schedule_id = ? AND classroom_id = ? AND hour = ?",
                      schedule_id, classroom, hour));
  return {};
}

// Removes the lesson's hour with its co-move set at that hour, releasing each removed
// member's locks. With a tally a pair is handled once per call and every deletion counted.
Status remove_hour(db::WriteTx& tx, const grid::PlacementContext& ctx, std::int64_t schedule_id,
                   std::int64_t class_subject_id, std::int64_t hour, Tally* tally) {
  // The requested lesson's own row is deleted only through this loop, so the member list has to
  // contain class_subject_id itself.
  for (std::int64_t member : grid::co_group_members(ctx, class_subject_id)) {
    // The pair is marked before the DELETE, whether or not it has a row. If lessons 1 and 2 move
    // together and both are requested at one hour, the first request deletes both and the second
    // skips both.
    if (tally && !tally->seen.emplace(member, hour).second) continue;
    ORV_TRY(const std::int64_t deleted,
            tx.exec("DELETE FROM schedule_assignments WHERE schedule_id = ? AND class_subject_id = ? AND hour = ?",
                    schedule_id, member, hour));
    // A member that is not placed at this hour loses nothing, so its class, teacher and classroom
    // locks stay.
    if (deleted == 0) continue;
    if (tally) tally->deleted += deleted;
    auto lesson = ctx.lessons.find(member);
    // The class, teachers and classrooms to unlock are known from the context alone; for a lesson
    // absent from it the row goes but no lock is released.
    if (lesson == ctx.lessons.end()) continue;
    ORV_CHECK(release_hour_locks(tx, lesson->second, schedule_id, hour));
  }
  return {};
}

Result<grid::PlacementContext> load_context(db::WriteTx& tx, std::int64_t schedule_id) {
  // Loads on the transaction's own connection, so co-move sets and lesson data match the rows
  // about to be deleted and cannot change before the commit.
  return tx.with_connection([&](db::Connection& c) { return placement_context::load(c, schedule_id); });
}

// The ids as one JSON array, bound as a single parameter and read with json_each: any
// number of ids fits in one statement.
std::string json_array(const std::vector<std::int64_t>& ids) { return fmt::format("[{}]", fmt::join(ids, ",")); }

using AssignmentRow = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;

}  // namespace

Status remove_one(db::DbPool& pool, std::int64_t id) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
  // The row id is turned into version, lesson and hour, because the co-move set is found by lesson
  // and its rows by lesson and hour. Reading it under the write lock keeps the row from vanishing
  // before the removal.
  ORV_TRY(auto row,
          tx.query_optional<Row>("SELECT schedule_id, class_subject_id, hour FROM schedule_assignments WHERE id = ?", id));
  if (!row) return AppError::coded(ErrorCode::NotFound);
  const auto [schedule_id, class_subject_id, hour] = *row;
  ORV_TRY(const grid::PlacementContext ctx, load_context(tx, schedule_id));
  // One pair has no repeats to skip, and this command answers no count, hence no tally.
  ORV_CHECK(remove_hour(tx, ctx, schedule_id, class_subject_id, hour, nullptr));
  return tx.commit();
}

Result<std::int64_t> remove_many(db::DbPool& pool, const std::vector<std::int64_t>& ids) {
  std::vector<std::int64_t> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // Nothing to do, so neither a query nor the write lock is spent on it.
  if (sorted.empty()) return 0;
  // Which of the ids have a row, read before the lock: the transaction then works on
  // those alone, however long the list that came in.
  ORV_TRY(std::vector<std::int64_t> existing,
          pool.query_all<std::int64_t>(
              "SELECT id FROM schedule_assignments WHERE id IN (SELECT value FROM json_each(?)) ORDER BY id",
              json_array(sorted)));
  if (existing.empty()) return 0;

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // Read again under the lock: a row deleted since the first query drops out here, and the lesson
  // and hour used below are the current ones.
  ORV_TRY(std::vector<AssignmentRow> rows,
          tx.query_all<AssignmentRow>("SELECT id, schedule_id, class_subject_id, hour FROM schedule_assignments\n"
                                      "WHERE id IN (SELECT value FROM json_each(?)) ORDER BY id",
                                      json_array(existing)));
  // The ids may come from several versions, while a PlacementContext and a Tally each serve one.
  // Grouping loads the context once per version instead of once per row.
  std::map<std::int64_t, std::vector<IdHour>> by_version;
  for (const auto& [id, schedule_id, class_subject_id, hour] : rows)
    by_version[schedule_id].emplace_back(class_subject_id, hour);

  std::int64_t deleted = 0;
  for (const auto& [schedule_id, pairs] : by_version) {
    ORV_TRY(const grid::PlacementContext ctx, load_context(tx, schedule_id));
    // Fresh for each version, since its pairs carry no version: the same lesson and hour in
    // another timetable is a different row and must not be skipped.
    Tally tally;
    for (const auto& [class_subject_id, hour] : pairs)
      ORV_CHECK(remove_hour(tx, ctx, schedule_id, class_subject_id, hour, &tally));
    // Counts rows, not ids: one id whose lesson shares the hour with a single co-moved lesson adds
    // 2.
    deleted += tally.deleted;
  }
  ORV_CHECK(tx.commit());
  return deleted;
}

Result<ClearPinsResult> clear_off_hours_pins(db::DbPool& pool, std::int64_t schedule_id,
                                             const std::vector<ScheduleAssignmentInput>& items) {
  // Sorted by hour, then lesson, without repeats: the order in which the off-hours ones
  // are removed. The tests below read only, so testing each pair once changes nothing.
  std::vector<IdHour> candidates;
  candidates.reserve(items.size());
  // The pair is filled as (hour, lesson), the reverse of its use elsewhere in the code below, so
  // that plain pair ordering sorts by hour first. The loop over candidates turns it back.
  for (const auto& [class_subject_id, hour] : items) candidates.emplace_back(hour, class_subject_id);
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  // Counts after the repeats are gone, so sending the same item twice does not use up the limit.
  // It runs before the write lock is taken.
  ORV_CHECK(schedule_assignments::check_placeable_count(pool, candidates.size(), "items"));

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(schedule_assignments::require_schedule(tx, schedule_id));

  std::vector<IdHour> off;  // (lesson, hour), by hour then lesson
  std::set<IdHour> off_set;
  for (const auto& [hour, class_subject_id] : candidates) {
    // An item qualifies when it is placed in this version, its hour is a school hour, and its
    // class does not have that hour. Items that are not placed, or that sit at an hour outside
    // school_hours, give no row and are passed over without an error.
    ORV_TRY(auto is_off,
            tx.query_optional<std::int64_t>(
                "SELECT 1 FROM schedule_assignments sa JOIN class_subjects cs ON cs.id = sa.class_subject_id\n"
                "WHERE sa.schedule_id = ? AND sa.class_subject_id = ? AND sa.hour = ?\n"
                "AND EXISTS (SELECT 1 FROM school_hours WHERE hour = sa.hour)\n"
                "AND NOT EXISTS (SELECT 1 FROM class_hours ch WHERE ch.class_id = cs.class_id AND ch.hour = sa.hour)",
                schedule_id, class_subject_id, hour));
    if (!is_off) continue;
    off.emplace_back(class_subject_id, hour);
    off_set.emplace(class_subject_id, hour);
  }

  ClearPinsResult result;
  using LockRow = std::tuple<std::int64_t, std::int64_t>;
  // The sweep covers the class locks of the whole version, not just those of the classes in items.
  // It has to come before the removals: release_hour_locks would delete some of these locks
  // without counting them, and result.locks would come out too low.
  ORV_TRY(std::vector<LockRow> off_locks,
          tx.query_all<LockRow>(
              "SELECT l.class_id, l.hour FROM schedule_class_locks l WHERE l.schedule_id = ?\n"
              "AND EXISTS (SELECT 1 FROM school_hours WHERE hour = l.hour)\n"
              "AND NOT EXISTS (SELECT 1 FROM class_hours ch WHERE ch.class_id = l.class_id AND ch.hour = l.hour)\n"
              "ORDER BY l.class_id, l.hour",
              schedule_id));
  for (const auto& [class_id, hour] : off_locks) {
    ORV_TRY(std::vector<std::int64_t> present,
            tx.query_all<std::int64_t>(
                "SELECT sa.class_subject_id FROM schedule_assignments sa\n"
                "JOIN class_subjects cs ON cs.id = sa.class_subject_id\n"
                "WHERE sa.schedule_id = ? AND cs.class_id = ? AND sa.hour = ?",
                schedule_id, class_id, hour));
    // The assignments are still in place, so off_set stands in for their coming removal. With
    // lessons 3 and 4 at the hour and only 3 in off_set, the lock stays. With no lesson there,
    // all_of is true for the empty list and the stray lock goes.
    const bool all_leave = std::all_of(present.begin(), present.end(), [&, h = hour](std::int64_t lesson) {
      return off_set.contains({lesson, h});
    });
    if (!all_leave) continue;
    ORV_TRY(const std::int64_t deleted,
            tx.exec("DELETE FROM schedule_class_locks WHERE schedule_id = ? AND class_id = ? AND hour = ?", schedule_id,
                    class_id, hour));
    result.locks += deleted;
  }

  // Without off-hours items the context is not loaded and result.assignments keeps its initial
  // value; the lock sweep above still gets committed.
  if (!off.empty()) {
    ORV_TRY(const grid::PlacementContext ctx, load_context(tx, schedule_id));
    Tally tally;
    for (const auto& [class_subject_id, hour] : off)
      ORV_CHECK(remove_hour(tx, ctx, schedule_id, class_subject_id, hour, &tally));
    // Includes co-moved lessons, which leave with an off-hours item even when the hour is among
    // their own class's hours. Locks released during these removals are not added to result.locks.
    result.assignments = tally.deleted;
  }
  ORV_CHECK(tx.commit());
  return result;
}

}  // namespace orv::assignment_removal
