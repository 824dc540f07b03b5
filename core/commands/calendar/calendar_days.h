#pragma once
// The school calendar: the dates without lessons, official holidays and the school's own
// days off. A day is added or deleted, never changed; a date already present keeps its
// name and kind whatever is added over it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/db/pool.h"
#include "core/models/calendar.h"

namespace orv::calendar_days {

// The longest range one call adds: a leap year.
inline constexpr std::int64_t kMaxRangeDays = 366;

Result<std::vector<CalendarDay>> list(db::DbPool& pool, const std::optional<std::string>& from,
                                      const std::optional<std::string>& to);
// The days inserted, ascending; DUPLICATE when every date was present already.
Result<std::vector<CalendarDay>> add(db::DbPool& pool, const CalendarRangeInput& input);
Status remove(db::DbPool& pool, const std::string& from, const std::string& to);
// Years 2000..2100 (FIELD_OUT_OF_RANGE "year" otherwise).
Result<OfficialHolidaysResult> add_official_holidays(db::DbPool& pool, std::int64_t year);

}  // namespace orv::calendar_days
