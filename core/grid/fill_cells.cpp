/*
 * Turns the placed lessons of one entity into grid cells in one walk over the lessons sorted by
 * hour and id, then marks the locked cells that stayed free. Two maps carry state per hour: the
 * keys already shown, which drop repeats, and the lessons already taken, which decide between
 * parallel and conflict.
 */
#include "core/grid/fill_cells.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "core/solver/query_helpers.h"

namespace orv::grid {
namespace {

// Another group of the same division as every lesson already at the hour.
bool runs_in_parallel(const PlacedLessonRow& lesson, const std::vector<const PlacedLessonRow*>& taken) {
  // Without this test two lessons that both lack a division would compare as sharing one.
  if (!lesson.group_id || !lesson.division_id) return false;
  return std::all_of(taken.begin(), taken.end(), [&](const PlacedLessonRow* other) {
    return other->division_id == lesson.division_id && other->group_id != lesson.group_id;
  });
}

}  // namespace

void fill_cells(std::map<std::int64_t, GridCell>& cells, std::vector<PlacedLessonRow> lessons, const CellRules& rules) {
  std::stable_sort(lessons.begin(), lessons.end(), [](const PlacedLessonRow& a, const PlacedLessonRow& b) {
    return std::tie(a.hour, a.class_subject_id) < std::tie(b.hour, b.class_subject_id);
  });
  std::map<std::int64_t, std::unordered_set<std::int64_t>> keys_by_hour;
  // Points into `lessons`, which must not be resized or reordered after the sort above.
  std::map<std::int64_t, std::vector<const PlacedLessonRow*>> taken_by_hour;
  for (const PlacedLessonRow& lesson : lessons) {
    if (!rules.school_hours.contains(lesson.hour)) continue;
    if (rules.class_hours && !rules.class_hours->contains(lesson.hour)) continue;
    const std::int64_t key =
        rules.is_class ? lesson.class_subject_id : solver::resolve_mapped_id(rules.co_groups, lesson.class_subject_id);
    // In a teacher row, lessons 5 and 8 of one lesson group share a key: 5 makes the cell and 8 is
    // dropped instead of becoming a conflict.
    if (!keys_by_hour[lesson.hour].insert(key).second) continue;
    std::vector<const PlacedLessonRow*>& taken = taken_by_hour[lesson.hour];
    GridCell& cell = cells[lesson.hour];
    if (auto* assigned = std::get_if<cell::Assigned>(&cell)) {
      const bool parallel = rules.is_class && runs_in_parallel(lesson, taken);
      (parallel ? assigned->parallel : assigned->conflicts).push_back(make_lesson_ref(lesson, rules.resources));
    } else {
      cell = make_assigned_cell(lesson, rules.locks.contains(lesson.hour), rules.resources);
    }
    taken.push_back(&lesson);
  }
  // Runs after the lessons are in, so a locked hour that received one is no longer free and keeps
  // its assigned cell.
  for (std::int64_t hour : rules.locks) {
    auto it = cells.find(hour);
    if (it != cells.end() && std::holds_alternative<cell::Free>(it->second)) it->second = cell::LockedEmpty{};
  }
}

}  // namespace orv::grid
