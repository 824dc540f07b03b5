#pragma once
// Records of the school calendar: the days without lessons.
#include <cstdint>
#include <string>

#include "core/codec/codec.h"
#include "core/models/day_rows.h"

namespace orv {

ORV_RECORD(CalendarDay, ORV_FIELD(date), ORV_FIELD(name), ORV_FIELD(kind));

// A range of days that the school adds under one name. The order of the two dates is
// the command's to check.
struct CalendarRangeInput {
  std::string start_date;
  std::string end_date;
  std::string name;
};
ORV_RECORD(CalendarRangeInput, ORV_FIELD(start_date), ORV_FIELD(end_date), ORV_FIELD(name));

struct OfficialHolidaysResult {
  std::int64_t added = 0;        // dates already in the calendar are not counted
  bool religious_known = false;  // the year's moving holidays were known and included
};
ORV_RECORD(OfficialHolidaysResult, ORV_FIELD(added), ORV_FIELD(religious_known));

}  // namespace orv
