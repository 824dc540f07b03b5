#pragma once
// The monthly teacher timesheet. A locked month is stored as the compact JSON text of
// its PuantajMonth and answered from that text from then on, so these declarations are
// a stored format: a change of a key or of the field order breaks every stored lock.
// Keys that may be null may also be missing in a stored text; every other key is
// required.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/codec/codec.h"
#include "core/models/day_rows.h"

namespace orv {

ORV_RECORD(PuantajLockInfo, ORV_FIELD(month), ORV_FIELD(locked_through), ORV_FIELD(created_at));

// `kind`: "holiday", "off", "future", "no_schedule" or "school".
struct PuantajDay {
  std::string date;
  std::int64_t weekday = 0;
  std::string kind;
  std::optional<std::string> holiday_name;
  std::optional<std::int64_t> schedule_id;
  std::optional<std::int64_t> duty_schedule_id;
};
ORV_RECORD(PuantajDay,
           ORV_FIELD(date),
           ORV_FIELD(weekday),
           ORV_FIELD(kind),
           ORV_FIELD(holiday_name),
           ORV_FIELD(schedule_id),
           ORV_FIELD(duty_schedule_id));

// `code`: a reason letter, "1", "-" or the empty text.
struct PuantajCell {
  std::string code;
  bool partial = false;
  std::int64_t planned = 0;
  std::int64_t absent = 0;
  std::int64_t sub = 0;
  std::int64_t duty = 0;
  std::optional<std::int64_t> absence_id;
};
ORV_RECORD(PuantajCell,
           ORV_FIELD(code),
           ORV_FIELD(partial),
           ORV_FIELD(planned),
           ORV_FIELD(absent),
           ORV_FIELD(sub),
           ORV_FIELD(duty),
           ORV_FIELD(absence_id));

// Whole-day absence days by reason letter; `d` also takes every unknown reason.
struct AbsentDays {
  std::int64_t r = 0;
  std::int64_t m = 0;
  std::int64_t i = 0;
  std::int64_t g = 0;
  std::int64_t d = 0;
};
ORV_RECORD(AbsentDays, ORV_FIELD(r), ORV_FIELD(m), ORV_FIELD(i), ORV_FIELD(g), ORV_FIELD(d));

struct PuantajTotals {
  std::int64_t worked_days = 0;
  AbsentDays absent_days;
  std::int64_t planned = 0;
  std::int64_t absent = 0;
  std::int64_t sub = 0;
  std::int64_t actual = 0;  // planned - absent + sub
  std::int64_t duties = 0;
};
ORV_RECORD(PuantajTotals,
           ORV_FIELD(worked_days),
           ORV_FIELD(absent_days),
           ORV_FIELD(planned),
           ORV_FIELD(absent),
           ORV_FIELD(sub),
           ORV_FIELD(actual),
           ORV_FIELD(duties));

// `cells` holds one cell per day of the month, in the order of the month's days.
struct PuantajTeacherRow {
  std::int64_t teacher_id = 0;
  std::string label;
  std::string code;
  std::vector<PuantajCell> cells;
  PuantajTotals totals;
};
ORV_RECORD(PuantajTeacherRow,
           ORV_FIELD(teacher_id),
           ORV_FIELD(label),
           ORV_FIELD(code),
           ORV_FIELD(cells),
           ORV_FIELD(totals));

// `today` is the date the computation was asked with; a stored month keeps the one of
// the moment it was locked.
struct PuantajMonth {
  std::string month;
  std::string today;
  std::vector<PuantajDay> days;
  std::vector<PuantajTeacherRow> teachers;
  std::optional<PuantajLockInfo> lock;
  std::int64_t no_schedule_days = 0;
};
ORV_RECORD(PuantajMonth,
           ORV_FIELD(month),
           ORV_FIELD(today),
           ORV_FIELD(days),
           ORV_FIELD(teachers),
           ORV_FIELD(lock),
           ORV_FIELD(no_schedule_days));

}  // namespace orv
