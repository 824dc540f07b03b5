#include "core/commands/grid/lesson_placements.h"

#include <unordered_set>

#include "core/commands/grid/placement_context.h"
#include "core/grid/co_move.h"
#include "core/grid/placement_check.h"

namespace orv::lesson_placements {

Result<codec::Written<std::vector<LessonPlacements>>> get(db::DbPool& pool, std::int64_t schedule_id,
                                                          const std::vector<std::int64_t>& class_subject_ids) {
  ORV_TRY(db::PooledConn conn, pool.acquire());
  ORV_TRY(const grid::PlacementContext ctx, placement_context::load(conn.connection(), schedule_id));
  std::string out = "[";
  // Only the lessons of the version are remembered, however many ids the request names.
  std::unordered_set<std::int64_t> handled;
  for (std::int64_t id : class_subject_ids) {
    if (!ctx.lessons.contains(id) || !handled.insert(id).second) continue;
    LessonPlacements placements{id, grid::get_lesson_group_ref(ctx, id), {}};
    for (std::int64_t hour : ctx.school_hours) {
      ORV_TRY(PlacementCheck check, grid::check_placement(ctx, id, hour));
      if (!check.blockers.empty() || !check.warnings.empty()) placements.hours.emplace(hour, std::move(check));
    }
    if (handled.size() > 1) out += ',';
    codec::append_compact(placements, out);
  }
  out += ']';
  return codec::Written<std::vector<LessonPlacements>>{std::move(out)};
}

}  // namespace orv::lesson_placements
