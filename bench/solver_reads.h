/*
 * Holds a fixed list of SELECTs and hands it, with a connection and a version id, to raw_reads,
 * which runs them in list order inside one BEGIN and COMMIT, so db must have no transaction open.
 * Half of the 22 entries filter on the version and the other half read whole tables, so an id that
 * matches nothing still costs those full reads. The sum that comes back serves as a checksum of
 * what was read, not as a row count.
 */
#pragma once
// The statements that build_solver_input runs, stepped raw: the floor under any command
// that starts from the solver input, for the benchmarks' baselines.
#include <sqlite3.h>

#include <cstdint>

#include "bench/raw_reads.h"

namespace orv::bench {

// The builder's statements; "?" is the version.
inline const char* const kSolverInputReads[] = {
    "SELECT id FROM schedules WHERE id = ?",
    "SELECT hour FROM school_hours ORDER BY hour",
    "SELECT id, name FROM classes ORDER BY name",
    "SELECT class_id, hour FROM class_hours",
    "SELECT id, name, weekly_hours, pattern, group_name FROM subjects",
    "SELECT id, class_id, subject_id FROM class_subjects",
    "SELECT id, weekly_hours, pattern FROM class_subjects WHERE weekly_hours IS NOT NULL AND pattern IS NOT NULL",
    "SELECT cs.id, cs.group_id, g.division_id, cs.parallel_link_id FROM class_subjects cs LEFT JOIN class_groups g ON g.id = cs.group_id",
    "SELECT class_subject_id, teacher_id FROM teacher_class_subjects ORDER BY id",
    "SELECT class_subject_id, classroom_id FROM classroom_class_subjects ORDER BY id",
    "SELECT id, subject_id FROM lesson_groups",
    "SELECT lesson_group_id, class_subject_id FROM lesson_group_members ORDER BY class_subject_id",
    "SELECT class_id, hour FROM schedule_class_locks WHERE schedule_id = ?",
    "SELECT teacher_id, hour FROM schedule_teacher_locks WHERE schedule_id = ?",
    "SELECT classroom_id, hour FROM schedule_classroom_locks WHERE schedule_id = ?",
    "SELECT class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ?",
    "SELECT subject_id, pattern_min_gap, split_two_hour_blocks FROM schedule_subject_configs WHERE schedule_id = ?",
    "SELECT subject_id, hour FROM schedule_subject_no_split_hours WHERE schedule_id = ?",
    "SELECT class_id, subject_id, teacher_id, group_id, hour, kind FROM schedule_blocked_hours WHERE schedule_id = ?",
    "SELECT teacher_id, teacher_max_gap, teacher_daily_max_lesson_hour, split_class_same_teacher_lessons, teacher_min_days, "
    "teacher_max_days, teacher_weekly_max_free, teacher_no_consecutive_days, teacher_daily_min_lesson_hour "
    "FROM schedule_teacher_configs WHERE schedule_id = ?",
    "SELECT teacher_max_gap, teacher_daily_max_lesson_hour, pattern_min_gap, split_class_same_teacher_lessons, "
    "split_class_lesson_groups, split_two_hour_blocks, teacher_min_days, teacher_max_days, teacher_weekly_max_free, "
    "teacher_no_consecutive_days, teacher_daily_min_lesson_hour FROM schedule_global_configs WHERE schedule_id = ?",
    "SELECT class_id, subject_id, group_id, pattern_min_gap, split_two_hour_blocks FROM schedule_class_subject_configs "
    "WHERE schedule_id = ?",
};

// Prepares, binds and steps every statement, touching each column once: the floor under
// any builder that reads these rows.
inline std::int64_t raw_solver_reads(sqlite3* db, std::int64_t schedule_id) {
  // The array converts to a span that carries its own length, so an added entry runs without a
  // count to update here. raw_reads binds schedule_id only where a statement has exactly one
  // parameter; with two, both would stay NULL and an equality test on them would match no row.
  // Text adds its byte length to the sum and other values their integer reading: a classes row
  // with id 7 and a five-byte name adds 12. A statement that fails to prepare ends the process
  // with status 1.
  return raw_reads(db, kSolverInputReads, schedule_id);
}

}  // namespace orv::bench
