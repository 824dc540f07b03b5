/*
 * Reads the whole membership table with one query into a hash map, so that asking whether two
 * lessons are co-taught needs no further query.
 */
#include "core/commands/lessons/co_groups.h"

#include <tuple>
#include <vector>

namespace orv::co_groups {

Result<CoGroupMap> load_co_groups(db::Connection& conn) {
  ORV_TRY(auto rows, (conn.query_all<std::tuple<std::int64_t, std::int64_t>>(
                         "SELECT class_subject_id, lesson_group_id FROM lesson_group_members")));
  CoGroupMap map;
  map.reserve(rows.size());
  for (const auto& [class_subject_id, lesson_group_id] : rows) map[class_subject_id] = lesson_group_id;
  return map;
}

}  // namespace orv::co_groups
