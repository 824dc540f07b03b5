#pragma once
// The settings of a timetable version: its global rules with the version-wide no-split
// hours, and the rows that override them per teacher, per subject (with the subject's own
// no-split hours) and per class and subject (optionally one group of the class).
//
// Value ranges are the tables' CHECK constraints: an out-of-range value is answered as
// VALIDATION_FAILED without field. A version or owner that does not exist is refused by
// the foreign keys (FK_VIOLATION); the global settings answer NOT_FOUND instead.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/db/pool.h"
#include "core/models/schedules.h"

namespace orv::schedule_settings {

// NOT_FOUND when the version has no settings row.
Result<ScheduleGlobalConfig> get_global_config(db::DbPool& pool, std::int64_t schedule_id);
// Replaces all eleven settings and the version-wide no-split hours; never inserts the row.
Result<ScheduleGlobalConfig> update_global_config(db::DbPool& pool, std::int64_t schedule_id,
                                                  const ScheduleGlobalConfigInput& input);

// The subject's own no-split hours, or with no subject the version-wide ones; ascending.
Result<std::vector<std::int64_t>> load_no_split_hours(db::DbPool& pool, std::int64_t schedule_id,
                                                      std::optional<std::int64_t> subject_id);
Result<ScheduleSubjectConfig> attach_no_split_hours(ScheduleSubjectConfigRow row, db::DbPool& pool);

// By teacher id; only teachers with a row.
Result<std::vector<ScheduleTeacherConfig>> list_teacher_configs(db::DbPool& pool, std::int64_t schedule_id);
Result<ScheduleTeacherConfig> set_teacher_config(db::DbPool& pool, std::int64_t schedule_id, std::int64_t teacher_id,
                                                 const ScheduleTeacherConfigInput& input);
Status delete_teacher_config(db::DbPool& pool, std::int64_t schedule_id, std::int64_t teacher_id);

// By subject id, each with its own no-split hours.
Result<std::vector<ScheduleSubjectConfig>> list_subject_configs(db::DbPool& pool, std::int64_t schedule_id);
Result<ScheduleSubjectConfig> set_subject_config(db::DbPool& pool, std::int64_t schedule_id, std::int64_t subject_id,
                                                 const ScheduleSubjectConfigInput& input);
// Removes the row and the subject's no-split hours in one transaction; NOT_FOUND when
// there was no row (the subject's hours are removed all the same).
Status delete_subject_config(db::DbPool& pool, std::int64_t schedule_id, std::int64_t subject_id);

// By class, subject, then group, the whole-class row first.
Result<std::vector<ScheduleClassSubjectConfig>> list_class_subject_configs(db::DbPool& pool,
                                                                           std::int64_t schedule_id);
// A group must be one of the class's (VALIDATION_FAILED, field "group_id").
Result<ScheduleClassSubjectConfig> set_class_subject_config(db::DbPool& pool, std::int64_t schedule_id,
                                                            std::int64_t class_id, std::int64_t subject_id,
                                                            std::optional<std::int64_t> group_id,
                                                            const ScheduleClassSubjectConfigInput& input);
Status delete_class_subject_config(db::DbPool& pool, std::int64_t schedule_id, std::int64_t class_id,
                                   std::int64_t subject_id, std::optional<std::int64_t> group_id);

}  // namespace orv::schedule_settings
