#pragma once
// Storing a timetable that the interface holds, such as a previewed partial or
// compacting solve.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/db/pool.h"
#include "core/models/solve.h"

namespace orv::solve_output {

// NOT_FOUND for an unknown version (nothing else is read); otherwise the lessons replace
// the version's placements and, unless keepStatus, its status becomes "draft" in the
// same transaction. The number of rows written.
Result<std::int64_t> apply_solve_output(db::DbPool& pool, std::int64_t schedule_id,
                                        std::vector<ScheduledLessonOutput> lessons, std::optional<bool> keep_status);

}  // namespace orv::solve_output
