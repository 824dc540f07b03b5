#pragma once
// Timetable versions: create, change, delete, list, read and copy. Every rule table of a
// version hangs on its id; the dates follow the validity rules, and a version with
// history (substitutions, locked timesheet months) keeps its start and cannot be deleted.
#include <cstdint>
#include <vector>

#include "core/db/pool.h"
#include "core/models/schedules.h"

namespace orv::schedules {

// Newest id first.
Result<std::vector<Schedule>> list(db::DbPool& pool);
// NOT_FOUND when there is no such version.
Result<Schedule> get(db::DbPool& pool, std::int64_t id);
// A new version with status "draft" and its default global settings row.
Result<Schedule> create(db::DbPool& pool, const ScheduleInput& input);
// Name, status and dates in this order, all in one transaction.
Result<Schedule> update(db::DbPool& pool, std::int64_t id, const ScheduleUpdateInput& input);
// SCHEDULE_LOCKED while the version has history.
Status remove(db::DbPool& pool, std::int64_t id);
// An undated copy with the source's status and the chosen tables. It always has a global
// settings row: the source's when the settings are copied and the source has one, else
// the default row.
Result<Schedule> copy(db::DbPool& pool, std::int64_t id, const CopyScheduleInput& input);

}  // namespace orv::schedules
