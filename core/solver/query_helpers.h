#pragma once
// Small decisions that several subsystems share, kept in one place so every caller uses
// the same form: the teaching-unit key of co-taught lessons, the effective daily maximum
// of a lesson's teachers, the largest count of three count maps, and the JSON object of
// one settings row. (The JSON words of LockScope are its codec words, "class", "teacher"
// and "classroom", in core/models/placement.h.)
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/db/statement.h"
#include "core/json.h"
#include "core/solver/input.h"

namespace orv::solver {

// The key under which the lessons of one lesson group count as one occupant of an hour:
// the class subject id itself outside any group, else the complement of the group's id,
// -(lesson_group_id + 1), which no class subject id can equal. `co_groups` maps class
// subject id to lesson group id (load_co_groups).
std::int64_t resolve_mapped_id(const std::unordered_map<std::int64_t, std::int64_t>& co_groups, std::int64_t id);

// Of the given teachers, the one with the lowest effective daily maximum and that value:
// a teacher's own `teacher_daily_max_lesson_hour` (first settings entry of the teacher)
// when set, else the global one when set; teachers without one and negative values are
// passed over; of equal values the first in the list wins.
std::optional<std::pair<std::int64_t, std::int64_t>> lowest_teacher_daily_max(const std::vector<std::int64_t>& teacher_ids,
                                                                              const SolverInput& input);

using CountMap = std::unordered_map<std::int64_t, std::int64_t>;
struct ThreeCountMaps {
  CountMap first;
  CountMap second;
  CountMap third;
};
// The largest count in any of the three maps; 0 when all are empty.
std::int64_t max_count_of_three_maps(const ThreeCountMaps& maps);

// The current row of a stepped statement over a settings table, as an object keyed by column name, without "id",
// "schedule_id", "created_at" and "updated_at": integers as integers, finite reals as
// numbers, texts as strings; NULL, non-finite reals and blobs as null. Of two columns with
// one name the later wins. Never fails.
Json settings_row_to_json(const db::Statement& stepped);

}  // namespace orv::solver
