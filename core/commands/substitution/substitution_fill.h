#pragma once
// The automatic filling of a day: every pending slot of the date gets its best-ranked free
// candidate (see core/substitution/fill_plan.h), in one write transaction, all or nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "core/db/pool.h"
#include "core/models/substitutions.h"

namespace orv::substitution_fill {

// DATE_INVALID for a bad or frozen date, DATE_HOLIDAY, NO_SCHEDULE_IN_FORCE, in that order.
// `current_period`, by the interface's clock, is the period of `today` in progress or next
// to begin (0-based, refused outside 0..100 as an absence's is); on that date the blocks with a period before it are over and stay
// as they are.
Result<FillResult> fill_substitution_day(db::DbPool& pool, const std::string& date, const std::string& today,
                                         std::optional<std::int64_t> current_period = std::nullopt);

}  // namespace orv::substitution_fill
