#pragma once
// The checks of a placed timetable's hours and bookings, steps 1 to 8 of an audit run:
// missing and surplus hours, hours and locks off the grid, lessons without teacher,
// double bookings of classes, teachers and classrooms, and parallel links and lesson
// groups placed apart. Each appends its findings to the run's list, in its own order.
#include <cstdint>
#include <tuple>
#include <vector>

#include "core/audit/audit_data.h"

namespace orv::audit {

// Also the summary's first two counters: the weekly hours of all lessons and the placed
// on-grid hours that count toward them.
struct HourTotals {
  std::int64_t total_hours = 0, placed_hours = 0;
};

HourTotals check_lesson_hours(AuditData& run);
void check_locks_off_grid(AuditData& run);
void check_lessons_without_teacher(AuditData& run, Ids teacherless_class_subject_ids);
void check_class_conflicts(AuditData& run);
void check_parallel_links(AuditData& run);
void check_resource_conflicts(AuditData& run);
void check_lesson_groups(AuditData& run);

// (resource id, hour, the lessons on the grid there), ascending by resource and hour, for
// each slot that two or more occupants (a lesson group counting once) hold at once.
using ResourceSlot = std::tuple<std::int64_t, std::int64_t, Ids>;
std::vector<ResourceSlot> find_resource_conflicts(const AuditData& run, const grid::Occupancy& occupancy);

}  // namespace orv::audit
