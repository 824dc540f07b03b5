#pragma once
// The monthly timesheet worked out in memory from what the database gave: first the days
// of the month with their kinds and the versions and rosters in force, then one row of
// cells per teacher. No query runs per teacher or per cell; every cell is a few keyed
// look-ups, so a month costs the same few reads however large the school.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/dates.h"
#include "core/models/puantaj.h"

namespace orv::timesheet {

// What the days of a month depend on.
struct DayReads {
  std::array<bool, 7> school_weekdays{};  // a lesson hour exists on that weekday
  std::unordered_map<std::string, std::string> holiday_names;  // by date, both calendar kinds
  std::vector<ValidityRange> schedule_ranges;
  std::vector<ValidityRange> roster_ranges;
};

// The month's days, first to last, with no_schedule_days counted. `first`/`last` are the
// month's bounds and `today_number` the day number of the caller's today.
void lay_out_days(PuantajMonth& month, const std::string& first, const std::string& last,
                  std::int64_t today_number, const DayReads& reads);

// The versions that the cells read lesson hours of (those in force on a "school" day),
// and the rosters whose duty cells they read (in force on a "school" or "no_schedule"
// day), each ascending and distinct.
std::vector<std::int64_t> versions_of_school_days(const std::vector<PuantajDay>& days);
std::vector<std::int64_t> rosters_of_counted_days(const std::vector<PuantajDay>& days);

struct TeacherName {
  std::int64_t id = 0;
  std::string name;
  std::string code;
};

struct AbsenceSpan {
  std::int64_t id = 0;
  std::string reason;
  std::optional<std::int64_t> from_period;
  std::optional<std::int64_t> to_period;
};

struct RosterCells {
  std::string effective_from;  // empty when the roster has none
  std::int64_t cycle_weeks = 1;
  std::unordered_set<std::int64_t> cells;  // duty_cell_key(week, teacher, day)
};
inline std::int64_t duty_cell_key(std::int64_t week, std::int64_t teacher, std::int64_t day) {
  return (teacher * 8 + week) * 8 + day;
}

// What the cells depend on; per-day vectors are indexed like the month's days.
struct CellReads {
  std::vector<TeacherName> teachers;  // in the teacher list order
  // version id -> teacher id -> the distinct hour codes of the teacher's placed lessons
  std::unordered_map<std::int64_t, std::unordered_map<std::int64_t, std::vector<std::int64_t>>> lesson_hours;
  std::unordered_map<std::int64_t, RosterCells> rosters;
  // teacher id -> per day, the absences covering it in ascending id
  std::unordered_map<std::int64_t, std::vector<std::vector<AbsenceSpan>>> absences;
  // teacher id -> per day, the hours of the teacher's assigned substitution slots
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> substitution_hours;
};

// One row per teacher of `reads`, in order, over the month's days laid out before.
void fill_rows(PuantajMonth& month, const CellReads& reads);

}  // namespace orv::timesheet
