/*
 * Places lessons by hand, one request at a time or as a whole new grid, and lists what is placed.
 * Both writes take the write lock, confirm the version, load a placement context through the same
 * transaction and let its checks decide before they insert. A single placement checks once and
 * inserts the lesson with those that move along; a replacement empties the grid first and records
 * each accepted item in the context, so that later items are checked against it.
 */
#include "core/commands/grid/schedule_assignments.h"

#include "core/commands/grid/placement_context.h"
#include "core/grid/blockers.h"
#include "core/grid/co_move.h"
#include "core/grid/pinned_hours.h"
#include "core/grid/placement_check.h"
#include "core/validation.h"

namespace orv::schedule_assignments {
namespace {

constexpr const char* kInsert =
    "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (?, ?, ?)";
// Gives back the stored row with its id and timestamps, which create returns; replace uses the
// plain insert because it lists the whole grid at the end.
constexpr const char* kInsertReturning =
    "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (?, ?, ?)\n"
    "RETURNING id, schedule_id, class_subject_id, hour, created_at, updated_at";
constexpr const char* kList =
    "SELECT id, schedule_id, class_subject_id, hour, created_at, updated_at\n"
    "FROM schedule_assignments WHERE schedule_id = ? ORDER BY hour";

// Uses the transaction's own connection, so the context shows the state the inserts will meet.
Result<grid::PlacementContext> load_context(db::WriteTx& tx, std::int64_t schedule_id) {
  return tx.with_connection([&](db::Connection& c) { return placement_context::load(c, schedule_id); });
}

// The tests every placed item passes before its check: a known lesson with a teacher.
Status require_teacher(const grid::PlacementContext& ctx, std::int64_t class_subject_id) {
  ORV_TRY(const grid::PlacementLesson lesson, grid::get_placement_lesson(ctx, class_subject_id));
  if (lesson.teachers.empty()) return AppError::coded(ErrorCode::TeacherNotAssigned);
  return {};
}

}  // namespace

Status require_schedule(db::WriteTx& tx, std::int64_t schedule_id) {
  ORV_TRY(auto found, tx.query_optional<std::int64_t>("SELECT id FROM schedules WHERE id = ?", schedule_id));
  if (!found) return AppError::coded(ErrorCode::NotFound);
  return {};
}

Status check_placeable_count(db::DbPool& pool, std::size_t count, const char* field) {
  if (count == 0) return {};
  // With 200 lessons and 40 school hours the room is 8000, so a count of 8001 is refused.
  ORV_TRY(const std::int64_t room,
          pool.query_scalar<std::int64_t>(
              "SELECT (SELECT COUNT(*) FROM class_subjects) * (SELECT COUNT(*) FROM school_hours)"));
  if (count > static_cast<std::uint64_t>(room)) return AppError::coded(ErrorCode::ValidationFailed, field);
  return {};
}

Result<PlacementResult> create(db::DbPool& pool, std::int64_t schedule_id, const ScheduleAssignmentInput& input) {
  const std::int64_t lesson = input.class_subject_id, hour = input.hour;
  ORV_CHECK(validation::check_hour_code(hour));
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(require_schedule(tx, schedule_id));
  ORV_TRY(const grid::PlacementContext ctx, load_context(tx, schedule_id));
  ORV_CHECK(require_teacher(ctx, lesson));
  ORV_TRY(PlacementCheck check, grid::check_placement(ctx, lesson, hour));
  // Blockers end the call here; warnings do not, and travel back with the created rows.
  ORV_CHECK(grid::blockers_to_error(check.blockers));

  PlacementResult result;
  // The ids come from the context as loaded, before any insert of this call, and all go to the
  // same hour.
  for (std::int64_t id : grid::collect_co_placed_lessons(ctx, lesson, hour)) {
    ORV_TRY(ScheduleAssignment row, tx.query_one<ScheduleAssignment>(kInsertReturning, schedule_id, id, hour));
    result.created.push_back(std::move(row));
  }
  ORV_CHECK(tx.commit());
  result.warnings = std::move(check.warnings);
  return result;
}

Result<std::vector<ScheduleAssignment>> replace(db::DbPool& pool, std::int64_t schedule_id,
                                                const std::vector<ScheduleAssignmentInput>& items) {
  ORV_CHECK(check_placeable_count(pool, items.size(), "items"));
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(require_schedule(tx, schedule_id));
  // Loaded before the delete, so that it still knows which lessons the locks held; the
  // delete then empties its occupancy instead of a second load.
  ORV_TRY(grid::PlacementContext ctx, load_context(tx, schedule_id));
  // Must precede forget_placements, which removes the placements this set is worked out from.
  const grid::IdHourSet held = grid::placements_held_by_locks(ctx);
  grid::forget_placements(ctx);
  ORV_CHECK(tx.exec("DELETE FROM schedule_assignments WHERE schedule_id = ?", schedule_id));

  for (const auto& [lesson, hour] : items) {
    ORV_CHECK(validation::check_hour_code(hour));
    ORV_CHECK(require_teacher(ctx, lesson));
    ORV_TRY(PlacementCheck check, grid::check_placement(ctx, lesson, hour));
    // Has to come before the blockers become an error, or a lesson could not return to the hour
    // its own lock covers.
    grid::drop_blockers_of_held_locks(check.blockers, held, lesson, hour);
    ORV_CHECK(grid::blockers_to_error(check.blockers));
    ORV_CHECK(tx.exec(kInsert, schedule_id, lesson, hour));
    // Without this the next item would be checked against a grid that lacks this one.
    grid::record_placement(ctx, lesson, hour);
  }
  // Read before the commit, so the answer holds exactly what this transaction stored.
  ORV_TRY(auto rows, tx.query_all<ScheduleAssignment>(kList, schedule_id));
  ORV_CHECK(tx.commit());
  return rows;
}

Result<std::vector<ScheduleAssignment>> list(db::DbPool& pool, std::int64_t schedule_id) {
  return pool.query_all<ScheduleAssignment>(kList, schedule_id);
}

}  // namespace orv::schedule_assignments
