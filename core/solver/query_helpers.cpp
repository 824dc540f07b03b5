/*
 * Small lookups and folds over data the caller already holds, with no error path: an absent value
 * comes back as the id itself, none, 0 or null. The row conversion reads the row its statement
 * stands on and does not step it, so the caller steps first and keeps the loop.
 */
#include "core/solver/query_helpers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::solver {

std::int64_t resolve_mapped_id(const std::unordered_map<std::int64_t, std::int64_t>& co_groups, std::int64_t id) {
  auto it = co_groups.find(id);
  // `~x` is -x - 1, so group 0 gives -1 and group 7 gives -8; a group id of 0 or more thus lands
  // below every non-negative subject id.
  return it == co_groups.end() ? id : ~it->second;
}

std::optional<std::pair<std::int64_t, std::int64_t>> lowest_teacher_daily_max(const std::vector<std::int64_t>& teacher_ids,
                                                                              const SolverInput& input) {
  const std::optional<std::int64_t> global =
      input.global_config ? input.global_config->teacher_daily_max_lesson_hour : std::nullopt;
  std::optional<std::pair<std::int64_t, std::int64_t>> lowest;
  for (std::int64_t teacher : teacher_ids) {
    auto own = std::find_if(input.teacher_config.begin(), input.teacher_config.end(),
                            [&](const SolverTeacherConfig& c) { return c.teacher_id == teacher; });
    // An own value hides the global one even when it is negative: with own -1 and global 6 the
    // teacher is passed over and does not fall back to 6.
    std::optional<std::int64_t> value =
        own != input.teacher_config.end() && own->teacher_daily_max_lesson_hour ? own->teacher_daily_max_lesson_hour : global;
    if (!value || *value < 0) continue;
    if (!lowest || *value < lowest->second) lowest = std::pair{teacher, *value};
  }
  return lowest;
}

std::int64_t max_count_of_three_maps(const ThreeCountMaps& maps) {
  std::int64_t best = 0;
  for (const CountMap* m : {&maps.first, &maps.second, &maps.third})
    for (const auto& [id, count] : *m) best = std::max(best, count);
  return best;
}

Json settings_row_to_json(const db::Statement& stepped) {
  const db::Row row = stepped.row();
  Json out = Json::object();
  for (int i = 0; i < row.column_count(); ++i) {
    const char* raw_name = sqlite3_column_name(stepped.get(), i);
    const std::string name = raw_name ? raw_name : "";
    if (name == "id" || name == "schedule_id" || name == "created_at" || name == "updated_at") continue;
    Json value = nullptr;
    std::optional<std::int64_t> integer;
    std::optional<double> real;
    std::optional<std::string> text;
    // A read that succeeds without a value leaves the null in place, and so does a column that all
    // three reads refuse.
    if (row.get_at(i, integer).ok()) {
      if (integer) value = *integer;
    } else if (row.get_at(i, real).ok()) {
      if (real && std::isfinite(*real)) value = *real;
    } else if (row.get_at(i, text).ok()) {
      if (text) value = std::move(*text);
    }
    out[name] = std::move(value);
  }
  return out;
}

}  // namespace orv::solver
