/*
 * Turns settings rows, whose flags are stored as integers, into the records with boolean flags
 * that the command interface answers with. Each converter takes its row by value, so the timestamp
 * texts are moved out rather than copied, while numbers pass through unchecked. No state is
 * shared, and the converters can be called in any order.
 */
#include "core/models/schedules.h"

#include <utility>

namespace orv {
namespace {

bool flag(std::int64_t v) { return v != 0; }

// Keeps none apart from a stored 0: none stays none, 0 becomes false, 1 becomes true. A plain
// integer picks the overload above, as that needs no conversion.
std::optional<bool> flag(const std::optional<std::int64_t>& v) {
  if (!v) return std::nullopt;
  return *v != 0;
}

}  // namespace

ScheduleGlobalConfig schedule_global_config_from_row(ScheduleGlobalConfigRow row,
                                                     std::vector<std::int64_t> no_split_lesson_hours) {
  // Filled by name, so a field added to the record but not here compiles and keeps its default.
  ScheduleGlobalConfig c;
  c.schedule_id = row.schedule_id;
  c.teacher_max_gap = row.teacher_max_gap;
  c.teacher_daily_max_lesson_hour = row.teacher_daily_max_lesson_hour;
  c.pattern_min_gap = row.pattern_min_gap;
  c.split_class_same_teacher_lessons = flag(row.split_class_same_teacher_lessons);
  c.split_class_lesson_groups = flag(row.split_class_lesson_groups);
  c.split_two_hour_blocks = flag(row.split_two_hour_blocks);
  c.teacher_min_days = row.teacher_min_days;
  c.teacher_max_days = row.teacher_max_days;
  c.teacher_weekly_max_free = row.teacher_weekly_max_free;
  // The row may hold null here but the answer has a plain bool, so null and 0 both come out as
  // false.
  c.teacher_no_consecutive_days = flag(row.teacher_no_consecutive_days).value_or(false);
  c.teacher_daily_min_lesson_hour = row.teacher_daily_min_lesson_hour;
  c.no_split_lesson_hours = std::move(no_split_lesson_hours);
  c.created_at = std::move(row.created_at);
  c.updated_at = std::move(row.updated_at);
  return c;
}

ScheduleSubjectConfig schedule_subject_config_from_row(ScheduleSubjectConfigRow row,
                                                       std::vector<std::int64_t> no_split_lesson_hours) {
  // The values go by position and must follow the field order of the record; the three ids share
  // one type, so swapping them would still compile.
  return ScheduleSubjectConfig{row.id,
                               row.schedule_id,
                               row.subject_id,
                               row.pattern_min_gap,
                               flag(row.split_two_hour_blocks),
                               std::move(no_split_lesson_hours),
                               std::move(row.created_at),
                               std::move(row.updated_at)};
}

ScheduleClassSubjectConfig schedule_class_subject_config_from_row(ScheduleClassSubjectConfigRow row) {
  // Also positional: `group_id` and `pattern_min_gap` are both optional integers, so the compiler
  // would not notice an exchange.
  return ScheduleClassSubjectConfig{row.id,           row.schedule_id,
                                    row.class_id,     row.subject_id,
                                    row.group_id,     row.pattern_min_gap,
                                    flag(row.split_two_hour_blocks), std::move(row.created_at),
                                    std::move(row.updated_at)};
}

ScheduleTeacherConfig schedule_teacher_config_from_row(ScheduleTeacherConfigRow row) {
  ScheduleTeacherConfig c;
  c.id = row.id;
  c.schedule_id = row.schedule_id;
  c.teacher_id = row.teacher_id;
  c.teacher_max_gap = row.teacher_max_gap;
  c.teacher_daily_max_lesson_hour = row.teacher_daily_max_lesson_hour;
  c.split_class_same_teacher_lessons = flag(row.split_class_same_teacher_lessons);
  c.teacher_min_days = row.teacher_min_days;
  c.teacher_max_days = row.teacher_max_days;
  c.teacher_weekly_max_free = row.teacher_weekly_max_free;
  // Stays optional, unlike in the global settings: none means the global rule applies, while false
  // is the teacher's own value.
  c.teacher_no_consecutive_days = flag(row.teacher_no_consecutive_days);
  c.teacher_daily_min_lesson_hour = row.teacher_daily_min_lesson_hour;
  c.created_at = std::move(row.created_at);
  c.updated_at = std::move(row.updated_at);
  return c;
}

}  // namespace orv
