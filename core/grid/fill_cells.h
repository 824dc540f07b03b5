#pragma once
// Puts the placed lessons of one entity into its cells: the rule that the class, teacher
// and classroom views, the sheet rows and the print pages share.
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/grid/cells.h"
#include "core/models/grid.h"
#include "core/models/schedule_rows.h"

namespace orv::grid {

struct CellRules {
  const std::set<std::int64_t>& school_hours;
  // The class's own hours; none: every school hour is usable (teachers, classrooms, and
  // sheet rows of classes without class hours).
  const std::set<std::int64_t>* class_hours;
  const std::set<std::int64_t>& locks;  // the entity's locked hours
  const LessonResources& resources;
  // A class row counts every lesson by itself and lets groups of one division run in
  // parallel; a teacher or classroom row shows the co-taught lessons of one lesson group
  // once (class subject id -> lesson group id) and has only conflicts.
  bool is_class;
  const std::unordered_map<std::int64_t, std::int64_t>& co_groups;
};

// Takes the lessons by (hour, class subject id): the first at an hour makes the assigned
// cell, each further one goes to its `parallel` or `conflicts`. Lessons at hours that are
// not usable are left out. Then a locked "free" cell becomes "locked_empty"; locked
// "off" cells stay "off" and locked assigned cells carry `is_locked`.
void fill_cells(std::map<std::int64_t, GridCell>& cells, std::vector<PlacedLessonRow> lessons, const CellRules& rules);

}  // namespace orv::grid
