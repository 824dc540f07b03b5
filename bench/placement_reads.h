#pragma once
// The statements that load_placement_context runs, stepped raw: the floor under any
// command that starts from the placement context, for the benchmarks' baselines.
#include <sqlite3.h>

#include <cstdint>

#include "bench/raw_reads.h"

namespace orv::bench {

// The loader's statements; "?" is the version.
inline const char* const kPlacementContextReads[] = {
    "SELECT hour FROM school_hours",
    "SELECT class_id, hour FROM class_hours",
    "SELECT cs.id, cs.class_id, cs.subject_id, cs.group_id, g.division_id, cs.parallel_link_id,"
    " COALESCE(cs.weekly_hours, s.weekly_hours), COALESCE(cs.pattern, s.pattern) FROM class_subjects cs"
    " JOIN subjects s ON s.id = cs.subject_id LEFT JOIN class_groups g ON g.id = cs.group_id",
    "SELECT class_subject_id, teacher_id FROM teacher_class_subjects ORDER BY id",
    "SELECT class_subject_id, classroom_id FROM classroom_class_subjects ORDER BY id",
    "SELECT class_subject_id, lesson_group_id FROM lesson_group_members",
    "SELECT class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ?",
    "SELECT class_id, hour FROM schedule_class_locks WHERE schedule_id = ?",
    "SELECT teacher_id, hour FROM schedule_teacher_locks WHERE schedule_id = ?",
    "SELECT classroom_id, hour FROM schedule_classroom_locks WHERE schedule_id = ?",
    "SELECT class_id, subject_id, teacher_id, group_id, hour, kind FROM schedule_blocked_hours WHERE schedule_id = ?",
    "SELECT id, group_name FROM subjects",
    "SELECT subject_id, hour FROM schedule_subject_no_split_hours WHERE schedule_id = ?",
    "SELECT teacher_daily_max_lesson_hour, split_class_same_teacher_lessons, split_class_lesson_groups,"
    " split_two_hour_blocks FROM schedule_global_configs WHERE schedule_id = ?",
    "SELECT teacher_id, teacher_daily_max_lesson_hour, split_class_same_teacher_lessons"
    " FROM schedule_teacher_configs WHERE schedule_id = ?",
    "SELECT subject_id, split_two_hour_blocks FROM schedule_subject_configs WHERE schedule_id = ?",
    "SELECT class_id, subject_id, group_id, split_two_hour_blocks FROM schedule_class_subject_configs"
    " WHERE schedule_id = ?",
};

inline std::int64_t raw_placement_reads(sqlite3* db, std::int64_t schedule_id) {
  return raw_reads(db, kPlacementContextReads, schedule_id);
}

}  // namespace orv::bench
