#pragma once
// Records of the timetable grid as the views, the sheet and the print data answer it:
// one cell per school hour of an entity, keyed by HourCode.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/codec/codec.h"
#include "core/models/entity_ref.h"
#include "core/models/lessons.h"

namespace orv {

// A further lesson at the hour of an assigned cell.
struct LessonRef {
  std::int64_t class_subject_id = 0;
  std::int64_t class_id = 0;
  std::string class_name;
  std::int64_t subject_id = 0;
  std::string subject_name;
  std::string subject_code;
  std::optional<std::string> group_name;  // none: the whole class
  std::vector<EntityRef> teachers;
  std::vector<EntityRef> classrooms;
};
ORV_RECORD(LessonRef,
           ORV_FIELD(class_subject_id),
           ORV_FIELD(class_id),
           ORV_FIELD(class_name),
           ORV_FIELD(subject_id),
           ORV_FIELD(subject_name),
           ORV_FIELD(subject_code),
           ORV_FIELD(group_name),
           ORV_FIELD(teachers),
           ORV_FIELD(classrooms));

namespace cell {
// A school hour outside the entity's own hours (for a class: not one of its hours).
struct Off {};
struct Free {};
// Nothing placed, and the hour is locked.
struct LockedEmpty {};
// The first lesson found at the hour fills the cell. A further one goes to `parallel`
// when every lesson already in the cell is another group of the same division, else to
// `conflicts`.
struct Assigned {
  std::int64_t class_subject_id = 0;
  std::int64_t class_id = 0;
  std::string class_name;
  std::int64_t subject_id = 0;
  std::string subject_name;
  std::string subject_code;
  std::optional<std::string> group_name;  // none: the whole class
  std::vector<EntityRef> teachers;
  std::vector<EntityRef> classrooms;
  bool is_locked = false;  // the hour is locked for the entity
  std::vector<LessonRef> parallel;
  std::vector<LessonRef> conflicts;
};
}  // namespace cell

ORV_VARIANT_RECORD(cell::Off, "off");
ORV_VARIANT_RECORD(cell::Free, "free");
ORV_VARIANT_RECORD(cell::LockedEmpty, "locked_empty");
ORV_VARIANT_RECORD(cell::Assigned, "assigned",
                   ORV_FIELD(class_subject_id),
                   ORV_FIELD(class_id),
                   ORV_FIELD(class_name),
                   ORV_FIELD(subject_id),
                   ORV_FIELD(subject_name),
                   ORV_FIELD(subject_code),
                   ORV_FIELD(group_name),
                   ORV_FIELD(teachers),
                   ORV_FIELD(classrooms),
                   ORV_FIELD(is_locked),
                   ORV_FIELD(parallel),
                   ORV_FIELD(conflicts));

using GridCell = std::variant<cell::Off, cell::Free, cell::LockedEmpty, cell::Assigned>;

// One entity's week: one cell per school hour.
struct Grid {
  std::map<std::int64_t, GridCell> cells;
};
ORV_RECORD(Grid, ORV_FIELD(cells));

// The answer of the class, teacher and classroom views.
struct ScheduleView {
  Grid grid;
  std::vector<ClassSubject> class_subjects;
};
ORV_RECORD(ScheduleView, ORV_FIELD(grid), ORV_FIELD(class_subjects));

// One school day of a sheet or print page: its periods ascending.
struct DayHeader {
  std::int64_t day = 0;  // hour div 100; 0 is Monday
  std::vector<std::int64_t> periods;
};
ORV_RECORD(DayHeader, ORV_FIELD(day), ORV_FIELD(periods));

// One entity's line on a sheet or print page.
struct GridRow {
  std::int64_t id = 0;
  std::string name;
  std::string code;
  std::map<std::int64_t, GridCell> cells;
};
ORV_RECORD(GridRow, ORV_FIELD(id), ORV_FIELD(name), ORV_FIELD(code), ORV_FIELD(cells));

// All entities of one kind as one table.
struct ScheduleSheet {
  std::vector<DayHeader> days;
  std::vector<GridRow> rows;
};
ORV_RECORD(ScheduleSheet, ORV_FIELD(days), ORV_FIELD(rows));

struct PrintData {
  std::string schedule_name;
  std::vector<DayHeader> days;
  std::vector<GridRow> entities;
};
ORV_RECORD(PrintData, ORV_FIELD(schedule_name), ORV_FIELD(days), ORV_FIELD(entities));

}  // namespace orv
