#pragma once
// The clock times at which each period of the school day starts and ends.
#include <vector>

#include "core/db/pool.h"
#include "core/models/master_rows.h"

namespace orv::school_period_times {

// Every period time, ascending by period.
Result<std::vector<SchoolPeriodTime>> fetch(db::DbPool& pool);

// Replaces all period times. Each item in order: period in 0..99 (FIELD_OUT_OF_RANGE,
// "period"); an empty time counts as unset; a set time must be HH:MM (PERIOD_TIME_INVALID,
// "start_time" / "end_time"); a later item for the same period is dropped (after its
// checks). The first failure ends the call before anything is written. Answers fetch()
// after the commit.
Result<std::vector<SchoolPeriodTime>> set(db::DbPool& pool, const std::vector<SchoolPeriodTime>& times);

}  // namespace orv::school_period_times
