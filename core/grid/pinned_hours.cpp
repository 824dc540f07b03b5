/*
 * Lets a rewrite of the whole grid respect locks although the grid is emptied first. The order
 * matters: placements_held_by_locks reads the placed hours that forget_placements clears, so it
 * has to run before it, and its result then filters the blockers of each later check.
 */
#include "core/grid/pinned_hours.h"

#include <algorithm>

namespace orv::grid {
namespace {

bool any_locked(const IdHourSet& locks, const std::vector<std::int64_t>& ids, std::int64_t hour) {
  return std::any_of(ids.begin(), ids.end(), [&](std::int64_t id) { return locks.contains({id, hour}); });
}

}  // namespace

IdHourSet placements_held_by_locks(const PlacementContext& ctx) {
  IdHourSet held;
  for (const auto& [lesson_id, hours] : ctx.placed_hours) {
    // A placed id without a known lesson has no class, teachers or classrooms to test, so it is
    // never held.
    auto it = ctx.lessons.find(lesson_id);
    if (it == ctx.lessons.end()) continue;
    const PlacementLesson& lesson = it->second;
    for (std::int64_t hour : hours)
      if (ctx.class_locks.contains({lesson.class_id, hour}) || any_locked(ctx.teacher_locks, lesson.teachers, hour) ||
          any_locked(ctx.classroom_locks, lesson.classrooms, hour))
        held.emplace(lesson_id, hour);
  }
  return held;
}

void forget_placements(PlacementContext& ctx) {
  ctx.class_occupancy.clear();
  ctx.teacher_occupancy.clear();
  ctx.classroom_occupancy.clear();
  ctx.placed_hours.clear();
}

void drop_blockers_of_held_locks(std::vector<Blocker>& blockers, const IdHourSet& held,
                                 std::int64_t class_subject_id, std::int64_t hour) {
  if (held.empty()) return;
  std::erase_if(blockers, [&](const Blocker& b) {
    if (std::holds_alternative<blocker::LockedEmpty>(b)) return held.contains({class_subject_id, hour});
    // A member's blocker is looked up under the member's own id, since each lesson of a co-move
    // set is held or not by itself.
    if (const auto* member = std::get_if<blocker::GroupMemberBlocked>(&b))
      return std::holds_alternative<blocker::LockedEmpty>(*member->inner) &&
             held.contains({member->class_subject_id, hour});
    return false;
  });
}

}  // namespace orv::grid
