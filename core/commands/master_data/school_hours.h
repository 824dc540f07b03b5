#pragma once
// The school's lesson hours of the week: the HourCodes (day * 100 + period) at which
// lessons may take place at all.
#include <cstdint>
#include <vector>

#include "core/db/pool.h"
#include "core/models/master_rows.h"

namespace orv::school_hours {

Result<SchoolHours> get(db::DbPool& pool);

// Replaces the week: every hour must lie in 0..699 (HOUR_OUT_OF_RANGE, field "hour",
// before anything is written), repeats are dropped keeping the first; class hours that
// are no longer school hours are deleted in the same transaction. Answers the week as
// read after the commit.
Result<SchoolHours> update(db::DbPool& pool, const std::vector<std::int64_t>& hours);

}  // namespace orv::school_hours
