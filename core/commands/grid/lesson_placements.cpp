#include "core/commands/grid/lesson_placements.h"

#include <unordered_set>
#include <vector>

#include "core/codec/integer_key.h"
#include "core/commands/grid/placement_context.h"
#include "core/grid/co_move.h"
#include "core/grid/placement_check.h"

namespace orv::lesson_placements {

Result<codec::Written<std::vector<LessonPlacements>>> get(db::DbPool& pool, std::int64_t schedule_id,
                                                          const std::vector<std::int64_t>& class_subject_ids) {
  ORV_TRY(db::PooledConn conn, pool.acquire());
  ORV_TRY(const grid::PlacementContext ctx, placement_context::load(conn.connection(), schedule_id));
  // The lessons the answer holds: those of the version, each at its first place. Only
  // they are remembered and only they are given room, however many ids the request names.
  std::vector<std::int64_t> answered;
  {
    std::unordered_set<std::int64_t> seen;
    for (std::int64_t id : class_subject_ids)
      if (ctx.lessons.contains(id) && seen.insert(id).second) answered.push_back(id);
  }
  std::string out = "[";
  const std::size_t start = out.size();
  for (std::size_t i = 0; i < answered.size(); ++i) {
    const std::int64_t id = answered[i];
    // The fields of LessonPlacements in its order; each hour's check is written as soon
    // as it is made, in the ascending order of the hours.
    if (i > 0) out += ',';
    out += R"({"class_subject_id":)";
    codec::append_json_integer(id, out);
    out += R"(,"group":)";
    codec::append_compact(grid::get_lesson_group_ref(ctx, id), out);
    out += R"(,"hours":{)";
    bool first = true;
    for (std::int64_t hour : ctx.school_hours) {
      ORV_TRY(const PlacementCheck check, grid::check_placement(ctx, id, hour));
      if (check.blockers.empty() && check.warnings.empty()) continue;
      codec::append_integer_key(hour, first, out);
      first = false;
      codec::append_compact(check, out);
    }
    out += "}}";
    codec::reserve_for_rest(out, start, i + 1, answered.size());
  }
  out += ']';
  return codec::Written<std::vector<LessonPlacements>>{std::move(out)};
}

}  // namespace orv::lesson_placements
