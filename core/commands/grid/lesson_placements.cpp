#include "core/commands/grid/lesson_placements.h"

#include <unordered_set>

#include "core/commands/grid/placement_context.h"
#include "core/grid/co_move.h"
#include "core/grid/placement_check.h"

namespace orv::lesson_placements {

Result<std::vector<LessonPlacements>> get(db::DbPool& pool, std::int64_t schedule_id,
                                          const std::vector<std::int64_t>& class_subject_ids) {
  ORV_TRY(db::PooledConn conn, pool.acquire());
  ORV_TRY(const grid::PlacementContext ctx, placement_context::load(conn.connection(), schedule_id));
  std::vector<LessonPlacements> result;
  std::unordered_set<std::int64_t> handled;
  for (std::int64_t id : class_subject_ids) {
    if (!handled.insert(id).second || !ctx.lessons.contains(id)) continue;
    LessonPlacements placements{id, grid::get_lesson_group_ref(ctx, id), {}};
    for (std::int64_t hour : ctx.school_hours) {
      ORV_TRY(PlacementCheck check, grid::check_placement(ctx, id, hour));
      if (!check.blockers.empty() || !check.warnings.empty()) placements.hours.emplace(hour, std::move(check));
    }
    result.push_back(std::move(placements));
  }
  return result;
}

}  // namespace orv::lesson_placements
