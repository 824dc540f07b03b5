#pragma once
// Locked hours of a timetable version, one family for classes, teachers and classrooms: a
// lock keeps the lessons of its owner that stand at the hour and closes the hour to the
// owner's other lessons.
#include <cstdint>
#include <vector>

#include "core/db/pool.h"
#include "core/models/schedules.h"

namespace orv::schedule_locks {

// By owner id, then hour.
Result<std::vector<ScheduleClassLock>> list_class_locks(db::DbPool& pool, std::int64_t schedule_id);
Result<std::vector<ScheduleTeacherLock>> list_teacher_locks(db::DbPool& pool, std::int64_t schedule_id);
Result<std::vector<ScheduleClassroomLock>> list_classroom_locks(db::DbPool& pool, std::int64_t schedule_id);

// `hours` becomes the owner's whole set of locks; the owner's rows are answered by hour.
Result<std::vector<ScheduleClassLock>> bulk_set_class_locks(db::DbPool& pool, std::int64_t schedule_id,
                                                            std::int64_t class_id,
                                                            const std::vector<std::int64_t>& hours);
Result<std::vector<ScheduleTeacherLock>> bulk_set_teacher_locks(db::DbPool& pool, std::int64_t schedule_id,
                                                                std::int64_t teacher_id,
                                                                const std::vector<std::int64_t>& hours);
Result<std::vector<ScheduleClassroomLock>> bulk_set_classroom_locks(db::DbPool& pool, std::int64_t schedule_id,
                                                                    std::int64_t classroom_id,
                                                                    const std::vector<std::int64_t>& hours);

}  // namespace orv::schedule_locks
