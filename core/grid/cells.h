#pragma once
// The lesson part of a grid cell, built from one placed lesson hour as the grid views
// read it and the teachers and classrooms of every lesson.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/models/entity_ref.h"
#include "core/models/grid.h"
#include "core/models/schedule_rows.h"

namespace orv::grid {

// The teachers and classrooms of every class subject, each list in link-row order; a
// lesson without links of a kind has no entry in that map.
struct LessonResources {
  std::unordered_map<std::int64_t, std::vector<EntityRef>> teachers;
  std::unordered_map<std::int64_t, std::vector<EntityRef>> classrooms;
};

struct ResourceLists {
  std::vector<EntityRef> teachers;
  std::vector<EntityRef> classrooms;
};

// Copies of the lesson's two lists; empty for a map without an entry.
ResourceLists find_in_id_map(const LessonResources& resources, std::int64_t class_subject_id);

LessonRef make_lesson_ref(const PlacedLessonRow& row, const LessonResources& resources);

// The assigned cell of the row, with empty `parallel` and `conflicts` for the view's cell
// builder to fill with the other lessons of the hour.
GridCell make_assigned_cell(const PlacedLessonRow& row, bool is_locked, const LessonResources& resources);

}  // namespace orv::grid
