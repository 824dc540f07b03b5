#pragma once
// Blocked hours of a timetable version: per scope (the school, a class, a subject, a class
// and subject, one group of a class and subject, a teacher) the hours its lessons may not
// take (kind 0) or should keep free if at all possible (kind 1).
#include <cstdint>
#include <optional>
#include <vector>

#include "core/db/pool.h"
#include "core/models/schedules.h"

namespace orv::schedule_blocked_hours {

// School rows first, then teachers, subjects and per class its rows; by hour in a scope.
Result<std::vector<ScheduleBlockedHour>> list(db::DbPool& pool, std::int64_t schedule_id);
// `hours` (banned) and `soft_hours` become the scope's whole content; an hour named in
// both stays banned. The scope's rows are answered by hour.
Result<std::vector<ScheduleBlockedHour>> bulk_set(db::DbPool& pool, std::int64_t schedule_id,
                                                  std::optional<std::int64_t> class_id,
                                                  std::optional<std::int64_t> subject_id,
                                                  std::optional<std::int64_t> teacher_id,
                                                  std::optional<std::int64_t> group_id,
                                                  const std::vector<std::int64_t>& hours,
                                                  const std::optional<std::vector<std::int64_t>>& soft_hours);

// Passes without a group; a group must exist and belong to the class, else
// VALIDATION_FAILED with field "group_id". Runs inside the caller's transaction.
Status get_group_class(db::WriteTx& tx, std::optional<std::int64_t> group_id, std::int64_t class_id);

}  // namespace orv::schedule_blocked_hours
