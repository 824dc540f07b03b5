#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Dates travel as "YYYY-MM-DD" texts and months as "YYYY-MM"; as texts they sort in
// time order, which SQL relies on. These functions read such texts strictly and never
// fail otherwise: an unreadable input gives an absent result, and callers that must
// report it turn that into DATE_INVALID.
//
// Day numbers count days since 1970-01-01 (day 0) in the proleptic Gregorian
// calendar; every year from 0 to 9999 is supported.

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31

  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// A real calendar day written exactly as YYYY-MM-DD (10 bytes, ASCII digits).
std::optional<CivilDate> parse_date(std::string_view text);
// The date text of a date: four, two and two zero-padded digits.
std::string format_date(const CivilDate& date);

std::optional<std::int64_t> days_from_date(std::string_view text);
// 0 = Monday .. 6 = Sunday.
std::optional<int> weekday_of_date(std::string_view text);
// The day number of the Monday of the date's week.
std::optional<std::int64_t> week_start_day(std::string_view text);

// The week of a repeating cycle of `cycle_weeks` weeks that holds `date`, counting from
// the week of `anchor` (week 0) and backwards around the cycle for earlier dates. A
// cycle shorter than 2 weeks is always week 0, whatever the texts.
std::optional<std::int64_t> cycle_week_index(std::string_view anchor, std::int64_t cycle_weeks,
                                             std::string_view date);

// Every date from start to end, both included; empty when either does not parse or
// end lies before start.
std::vector<std::string> dates_between(std::string_view start, std::string_view end);

struct MonthBounds {
  std::string first;  // YYYY-MM-01
  std::string last;   // the month's last day
};
// The first and last date texts of a month written exactly as YYYY-MM.
std::optional<MonthBounds> month_bounds(std::string_view text);

// 28..31; `month` must be 1..12.
int days_in_month(int year, int month);
// `month` must be 1..12; a day beyond the month's end counts on into the next month.
std::int64_t days_from_civil(int year, int month, int day);
CivilDate date_from_days(std::int64_t days);

struct ValidityRange {
  std::int64_t id = 0;
  std::string effective_from;
  std::optional<std::string> effective_to;  // absent: open-ended
};
// The id of the range in force on `date`: of the ranges that cover it, the one that
// started last; of those that started on the same day, the one later in the list.
std::optional<std::int64_t> pick_in_force(std::span<const ValidityRange> ranges, std::string_view date);

struct OfficialHoliday {
  std::string date;
  std::string name;

  friend bool operator==(const OfficialHoliday&, const OfficialHoliday&) = default;
};
struct OfficialHolidays {
  std::vector<OfficialHoliday> holidays;  // by date, one entry per date
  bool religious_known = false;           // the year's religious holidays are known
};
// The official holidays of a year. Only years that can be written as a date text
// (0..9999) have any.
OfficialHolidays official_holidays(std::int64_t year);

}  // namespace orv
