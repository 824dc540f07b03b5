#pragma once
// Records of timetable versions and their rules as they cross the command interface:
// versions with their validity dates, the settings of a version, blocked and locked
// hours, and the answers about the version in force and the history that ties it down.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/codec/codec.h"
#include "core/models/schedule_rows.h"
#include "core/models/validity.h"

namespace orv {

// --- Inputs -------------------------------------------------------------------------------
// The readers take any text for dates and status words and any integer for settings;
// the commands test them.

// Without dates the version is a draft.
struct ScheduleInput {
  std::string name;
  std::optional<std::string> effective_from;
  std::optional<std::string> effective_to;
};
ORV_RECORD(ScheduleInput,
           ORV_FIELD(name),
           ORV_FIELD(effective_from).defaulted(),
           ORV_FIELD(effective_to).defaulted());

// A none field leaves that part of the version as it is. In the array form `name` and
// `status` must be there (null will do); `validity` may be cut off.
struct ScheduleUpdateInput {
  std::optional<std::string> name;
  std::optional<std::string> status;
  std::optional<ValidityInput> validity;
};
ORV_RECORD(ScheduleUpdateInput, ORV_FIELD(name), ORV_FIELD(status), ORV_FIELD(validity).defaulted());

// Unlike the copy flags of lessons, none of these has a default: the interface must say.
struct CopyScheduleInput {
  std::string name;
  bool copy_assignments = false;
  bool copy_locks = false;
  bool copy_configs = false;  // without it the copy gets default global settings
};
ORV_RECORD(CopyScheduleInput,
           ORV_FIELD(name),
           ORV_FIELD(copy_assignments),
           ORV_FIELD(copy_locks),
           ORV_FIELD(copy_configs));

// The five settings after the split flags may be left out; `no_split_lesson_hours` may
// not (an empty list clears it), so a short array still fails at its position.
struct ScheduleGlobalConfigInput {
  std::optional<std::int64_t> teacher_max_gap;
  std::optional<std::int64_t> teacher_daily_max_lesson_hour;
  std::optional<std::int64_t> pattern_min_gap;
  bool split_class_same_teacher_lessons = false;
  bool split_class_lesson_groups = false;
  bool split_two_hour_blocks = false;
  std::optional<std::int64_t> teacher_min_days;
  std::optional<std::int64_t> teacher_max_days;
  std::optional<std::int64_t> teacher_weekly_max_free;
  bool teacher_no_consecutive_days = false;
  std::optional<std::int64_t> teacher_daily_min_lesson_hour;
  std::vector<std::int64_t> no_split_lesson_hours;  // HourCodes
};
ORV_RECORD(ScheduleGlobalConfigInput,
           ORV_FIELD(teacher_max_gap),
           ORV_FIELD(teacher_daily_max_lesson_hour),
           ORV_FIELD(pattern_min_gap),
           ORV_FIELD(split_class_same_teacher_lessons),
           ORV_FIELD(split_class_lesson_groups),
           ORV_FIELD(split_two_hour_blocks),
           ORV_FIELD(teacher_min_days).defaulted(),
           ORV_FIELD(teacher_max_days).defaulted(),
           ORV_FIELD(teacher_weekly_max_free).defaulted(),
           ORV_FIELD(teacher_no_consecutive_days).defaulted(),
           ORV_FIELD(teacher_daily_min_lesson_hour).defaulted(),
           ORV_FIELD(no_split_lesson_hours));

// `no_split_lesson_hours` replaces the subject's stored list.
struct ScheduleSubjectConfigInput {
  std::optional<std::int64_t> pattern_min_gap;
  std::optional<bool> split_two_hour_blocks;
  std::vector<std::int64_t> no_split_lesson_hours;
};
ORV_RECORD(ScheduleSubjectConfigInput,
           ORV_FIELD(pattern_min_gap),
           ORV_FIELD(split_two_hour_blocks),
           ORV_FIELD(no_split_lesson_hours));

struct ScheduleClassSubjectConfigInput {
  std::optional<std::int64_t> pattern_min_gap;
  std::optional<bool> split_two_hour_blocks;
};
ORV_RECORD(ScheduleClassSubjectConfigInput, ORV_FIELD(pattern_min_gap), ORV_FIELD(split_two_hour_blocks));

// A teacher's own values; none means the global rule applies. The five rules after the
// first three are defaulted, as in the global settings.
struct ScheduleTeacherConfigInput {
  std::optional<std::int64_t> teacher_max_gap;
  std::optional<std::int64_t> teacher_daily_max_lesson_hour;
  std::optional<bool> split_class_same_teacher_lessons;
  std::optional<std::int64_t> teacher_min_days;
  std::optional<std::int64_t> teacher_max_days;
  std::optional<std::int64_t> teacher_weekly_max_free;
  std::optional<bool> teacher_no_consecutive_days;
  std::optional<std::int64_t> teacher_daily_min_lesson_hour;  // 1 switches a global minimum off
};
ORV_RECORD(ScheduleTeacherConfigInput,
           ORV_FIELD(teacher_max_gap),
           ORV_FIELD(teacher_daily_max_lesson_hour),
           ORV_FIELD(split_class_same_teacher_lessons),
           ORV_FIELD(teacher_min_days).defaulted(),
           ORV_FIELD(teacher_max_days).defaulted(),
           ORV_FIELD(teacher_weekly_max_free).defaulted(),
           ORV_FIELD(teacher_no_consecutive_days).defaulted(),
           ORV_FIELD(teacher_daily_min_lesson_hour).defaulted());

// --- Results ------------------------------------------------------------------------------

ORV_RECORD(Schedule,
           ORV_FIELD(id),
           ORV_FIELD(name),
           ORV_FIELD(status),
           ORV_FIELD(effective_from),
           ORV_FIELD(effective_to),
           ORV_FIELD(has_history),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

// Which versions apply on a date, and which come next.
struct InForce {
  std::optional<ValidityRef> schedule;
  std::optional<ValidityRef> duty_schedule;
  std::optional<ValidityRef> next_schedule;
  std::optional<ValidityRef> next_duty_schedule;
};
ORV_RECORD(InForce,
           ORV_FIELD(schedule),
           ORV_FIELD(duty_schedule),
           ORV_FIELD(next_schedule),
           ORV_FIELD(next_duty_schedule));

struct MonthCount {
  std::string month;  // YYYY-MM
  std::int64_t count = 0;
};
ORV_RECORD(MonthCount, ORV_FIELD(month), ORV_FIELD(count));

// The history that ties a version or a duty roster down; a roster has no substitutions.
struct ScheduleLocksInfo {
  std::vector<MonthCount> substitutions_by_month;  // ascending
  std::vector<std::string> locked_puantaj_months;  // YYYY-MM, ascending
};
ORV_RECORD(ScheduleLocksInfo, ORV_FIELD(substitutions_by_month), ORV_FIELD(locked_puantaj_months));

// `teacher_no_consecutive_days` is false when the version has no value for it.
struct ScheduleGlobalConfig {
  std::int64_t schedule_id = 0;
  std::optional<std::int64_t> teacher_max_gap;
  std::optional<std::int64_t> teacher_daily_max_lesson_hour;
  std::optional<std::int64_t> pattern_min_gap;
  bool split_class_same_teacher_lessons = false;
  bool split_class_lesson_groups = false;
  bool split_two_hour_blocks = false;
  std::optional<std::int64_t> teacher_min_days;
  std::optional<std::int64_t> teacher_max_days;
  std::optional<std::int64_t> teacher_weekly_max_free;
  bool teacher_no_consecutive_days = false;
  std::optional<std::int64_t> teacher_daily_min_lesson_hour;
  std::vector<std::int64_t> no_split_lesson_hours;
  std::string created_at;
  std::string updated_at;
};
ORV_RECORD(ScheduleGlobalConfig,
           ORV_FIELD(schedule_id),
           ORV_FIELD(teacher_max_gap),
           ORV_FIELD(teacher_daily_max_lesson_hour),
           ORV_FIELD(pattern_min_gap),
           ORV_FIELD(split_class_same_teacher_lessons),
           ORV_FIELD(split_class_lesson_groups),
           ORV_FIELD(split_two_hour_blocks),
           ORV_FIELD(teacher_min_days),
           ORV_FIELD(teacher_max_days),
           ORV_FIELD(teacher_weekly_max_free),
           ORV_FIELD(teacher_no_consecutive_days),
           ORV_FIELD(teacher_daily_min_lesson_hour),
           ORV_FIELD(no_split_lesson_hours),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

struct ScheduleSubjectConfig {
  std::int64_t id = 0;
  std::int64_t schedule_id = 0;
  std::int64_t subject_id = 0;
  std::optional<std::int64_t> pattern_min_gap;
  std::optional<bool> split_two_hour_blocks;
  std::vector<std::int64_t> no_split_lesson_hours;  // the subject's own
  std::string created_at;
  std::string updated_at;
};
ORV_RECORD(ScheduleSubjectConfig,
           ORV_FIELD(id),
           ORV_FIELD(schedule_id),
           ORV_FIELD(subject_id),
           ORV_FIELD(pattern_min_gap),
           ORV_FIELD(split_two_hour_blocks),
           ORV_FIELD(no_split_lesson_hours),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

struct ScheduleClassSubjectConfig {
  std::int64_t id = 0;
  std::int64_t schedule_id = 0;
  std::int64_t class_id = 0;
  std::int64_t subject_id = 0;
  std::optional<std::int64_t> group_id;  // none: the whole class
  std::optional<std::int64_t> pattern_min_gap;
  std::optional<bool> split_two_hour_blocks;
  std::string created_at;
  std::string updated_at;
};
ORV_RECORD(ScheduleClassSubjectConfig,
           ORV_FIELD(id),
           ORV_FIELD(schedule_id),
           ORV_FIELD(class_id),
           ORV_FIELD(subject_id),
           ORV_FIELD(group_id),
           ORV_FIELD(pattern_min_gap),
           ORV_FIELD(split_two_hour_blocks),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

struct ScheduleTeacherConfig {
  std::int64_t id = 0;
  std::int64_t schedule_id = 0;
  std::int64_t teacher_id = 0;
  std::optional<std::int64_t> teacher_max_gap;
  std::optional<std::int64_t> teacher_daily_max_lesson_hour;
  std::optional<bool> split_class_same_teacher_lessons;
  std::optional<std::int64_t> teacher_min_days;
  std::optional<std::int64_t> teacher_max_days;
  std::optional<std::int64_t> teacher_weekly_max_free;
  std::optional<bool> teacher_no_consecutive_days;
  std::optional<std::int64_t> teacher_daily_min_lesson_hour;
  std::string created_at;
  std::string updated_at;
};
ORV_RECORD(ScheduleTeacherConfig,
           ORV_FIELD(id),
           ORV_FIELD(schedule_id),
           ORV_FIELD(teacher_id),
           ORV_FIELD(teacher_max_gap),
           ORV_FIELD(teacher_daily_max_lesson_hour),
           ORV_FIELD(split_class_same_teacher_lessons),
           ORV_FIELD(teacher_min_days),
           ORV_FIELD(teacher_max_days),
           ORV_FIELD(teacher_weekly_max_free),
           ORV_FIELD(teacher_no_consecutive_days),
           ORV_FIELD(teacher_daily_min_lesson_hour),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

// The answers from the stored rows; an integer flag is true when it is not 0, and the
// no-split hours come from their own table.
ScheduleGlobalConfig schedule_global_config_from_row(ScheduleGlobalConfigRow row,
                                                     std::vector<std::int64_t> no_split_lesson_hours);
ScheduleSubjectConfig schedule_subject_config_from_row(ScheduleSubjectConfigRow row,
                                                       std::vector<std::int64_t> no_split_lesson_hours);
ScheduleClassSubjectConfig schedule_class_subject_config_from_row(ScheduleClassSubjectConfigRow row);
ScheduleTeacherConfig schedule_teacher_config_from_row(ScheduleTeacherConfigRow row);

// Which of class, subject, teacher and group are set is the rule's scope; none set is a
// school-wide rule. `kind` 0 bans the hour, 1 only asks to keep it free.
ORV_RECORD(ScheduleBlockedHour,
           ORV_FIELD(id),
           ORV_FIELD(schedule_id),
           ORV_FIELD(class_id),
           ORV_FIELD(subject_id),
           ORV_FIELD(teacher_id),
           ORV_FIELD(group_id),
           ORV_FIELD(hour),
           ORV_FIELD(kind),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

// The three forms of a locked hour differ only in their owner's key.
ORV_RECORD(ScheduleClassLock,
           ORV_FIELD(id),
           ORV_FIELD(schedule_id),
           ORV_FIELD(class_id),
           ORV_FIELD(hour),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));
ORV_RECORD(ScheduleTeacherLock,
           ORV_FIELD(id),
           ORV_FIELD(schedule_id),
           ORV_FIELD(teacher_id),
           ORV_FIELD(hour),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));
ORV_RECORD(ScheduleClassroomLock,
           ORV_FIELD(id),
           ORV_FIELD(schedule_id),
           ORV_FIELD(classroom_id),
           ORV_FIELD(hour),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

}  // namespace orv
