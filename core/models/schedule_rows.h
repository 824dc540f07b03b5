#pragma once
// Row records of timetable versions, their settings, blocked and locked hours and
// placements.
#include <cstdint>
#include <optional>
#include <string>

#include "core/db/record.h"
#include "core/models/validity.h"

namespace orv {

// has_history: the version has substitutions or is part of a locked timesheet month.
struct Schedule {
  std::int64_t id;
  std::string name;
  std::string status;
  std::optional<std::string> effective_from;
  std::optional<std::string> effective_to;
  bool has_history;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(Schedule, id, name, status, effective_from, effective_to, has_history, created_at, updated_at)

// The split flags stay integers (0 or 1); the commands add the no-split hours.
struct ScheduleGlobalConfigRow {
  std::int64_t schedule_id;
  std::optional<std::int64_t> teacher_max_gap;
  std::optional<std::int64_t> teacher_daily_max_lesson_hour;
  std::optional<std::int64_t> pattern_min_gap;
  std::int64_t split_class_same_teacher_lessons;
  std::int64_t split_class_lesson_groups;
  std::int64_t split_two_hour_blocks;
  std::optional<std::int64_t> teacher_min_days;
  std::optional<std::int64_t> teacher_max_days;
  std::optional<std::int64_t> teacher_weekly_max_free;
  std::optional<std::int64_t> teacher_no_consecutive_days;
  std::optional<std::int64_t> teacher_daily_min_lesson_hour;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ScheduleGlobalConfigRow, schedule_id, teacher_max_gap, teacher_daily_max_lesson_hour, pattern_min_gap,
               split_class_same_teacher_lessons, split_class_lesson_groups, split_two_hour_blocks, teacher_min_days,
               teacher_max_days, teacher_weekly_max_free, teacher_no_consecutive_days, teacher_daily_min_lesson_hour,
               created_at, updated_at)

// The two flags stay integers; the answer turns them into booleans.
struct ScheduleTeacherConfigRow {
  std::int64_t id;
  std::int64_t schedule_id;
  std::int64_t teacher_id;
  std::optional<std::int64_t> teacher_max_gap;
  std::optional<std::int64_t> teacher_daily_max_lesson_hour;
  std::optional<std::int64_t> split_class_same_teacher_lessons;
  std::optional<std::int64_t> teacher_min_days;
  std::optional<std::int64_t> teacher_max_days;
  std::optional<std::int64_t> teacher_weekly_max_free;
  std::optional<std::int64_t> teacher_no_consecutive_days;
  std::optional<std::int64_t> teacher_daily_min_lesson_hour;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ScheduleTeacherConfigRow, id, schedule_id, teacher_id, teacher_max_gap, teacher_daily_max_lesson_hour,
               split_class_same_teacher_lessons, teacher_min_days, teacher_max_days, teacher_weekly_max_free,
               teacher_no_consecutive_days, teacher_daily_min_lesson_hour, created_at, updated_at)

// The commands add the subject's no-split hours.
struct ScheduleSubjectConfigRow {
  std::int64_t id;
  std::int64_t schedule_id;
  std::int64_t subject_id;
  std::optional<std::int64_t> pattern_min_gap;
  std::optional<std::int64_t> split_two_hour_blocks;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ScheduleSubjectConfigRow, id, schedule_id, subject_id, pattern_min_gap, split_two_hour_blocks, created_at,
               updated_at)

// The split flag stays an integer; the answer turns it into a boolean.
struct ScheduleClassSubjectConfigRow {
  std::int64_t id;
  std::int64_t schedule_id;
  std::int64_t class_id;
  std::int64_t subject_id;
  std::optional<std::int64_t> group_id;
  std::optional<std::int64_t> pattern_min_gap;
  std::optional<std::int64_t> split_two_hour_blocks;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ScheduleClassSubjectConfigRow, id, schedule_id, class_id, subject_id, group_id, pattern_min_gap,
               split_two_hour_blocks, created_at, updated_at)

// kind: 0 banned, 1 empty if possible.
struct ScheduleBlockedHour {
  std::int64_t id;
  std::int64_t schedule_id;
  std::optional<std::int64_t> class_id;
  std::optional<std::int64_t> subject_id;
  std::optional<std::int64_t> teacher_id;
  std::optional<std::int64_t> group_id;
  std::int64_t hour;
  std::int64_t kind;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ScheduleBlockedHour, id, schedule_id, class_id, subject_id, teacher_id, group_id, hour, kind, created_at,
               updated_at)

// The three forms of a locked hour, one per owner kind.
struct ScheduleClassLock {
  std::int64_t id;
  std::int64_t schedule_id;
  std::int64_t class_id;
  std::int64_t hour;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ScheduleClassLock, id, schedule_id, class_id, hour, created_at, updated_at)

struct ScheduleTeacherLock {
  std::int64_t id;
  std::int64_t schedule_id;
  std::int64_t teacher_id;
  std::int64_t hour;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ScheduleTeacherLock, id, schedule_id, teacher_id, hour, created_at, updated_at)

struct ScheduleClassroomLock {
  std::int64_t id;
  std::int64_t schedule_id;
  std::int64_t classroom_id;
  std::int64_t hour;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ScheduleClassroomLock, id, schedule_id, classroom_id, hour, created_at, updated_at)

struct ScheduleAssignment {
  std::int64_t id;
  std::int64_t schedule_id;
  std::int64_t class_subject_id;
  std::int64_t hour;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ScheduleAssignment, id, schedule_id, class_subject_id, hour, created_at, updated_at)

// One placed lesson hour with the names the grid shows. `group_id` and `division_id`
// tell parallel groups from conflicts and never reach the interface.
struct PlacedLessonRow {
  std::int64_t hour;
  std::int64_t class_subject_id;
  std::int64_t class_id;
  std::string class_name;
  std::int64_t subject_id;
  std::string subject_name;
  std::string subject_code;
  std::optional<std::string> group_name;
  std::optional<std::int64_t> group_id;
  std::optional<std::int64_t> division_id;
};
ORV_ROW_RECORD(PlacedLessonRow, hour, class_subject_id, class_id, class_name, subject_id, subject_name, subject_code,
               group_name, group_id, division_id)

}  // namespace orv
