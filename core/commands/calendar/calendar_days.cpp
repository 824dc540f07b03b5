/*
 * Reads, fills and clears the calendar_days table, where the school's own days and the official
 * holidays sit side by side, told apart by kind. Both adders insert date by date inside one write
 * transaction with INSERT OR IGNORE, so a date already stored keeps its row. Dates are compared as
 * text, in SQL and in C++, which is why date arguments pass a check before they are used.
 */
#include "core/commands/calendar/calendar_days.h"

#include "core/dates.h"
#include "core/validation.h"

namespace orv::calendar_days {

Result<std::vector<CalendarDay>> list(db::DbPool& pool, const std::optional<std::string>& from,
                                      const std::optional<std::string>& to) {
  ORV_CHECK(validation::check_optional_date(from));
  ORV_CHECK(validation::check_optional_date(to));
  // Each bound is passed twice, once for the null test and once for the comparison; a missing one
  // leaves its side open, and both ends are inclusive.
  return pool.query_all<CalendarDay>(
      "SELECT date, name, kind FROM calendar_days\n"
      "          WHERE (? IS NULL OR date >= ?) AND (? IS NULL OR date <= ?) ORDER BY date",
      from, from, to, to);
}

Result<std::vector<CalendarDay>> add(db::DbPool& pool, const CalendarRangeInput& input) {
  ORV_CHECK(validation::check_date_span(input.start_date, input.end_date, kMaxRangeDays));
  ORV_TRY(std::string name, validation::validate_required_text(input.name, 100, "name"));

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  std::vector<CalendarDay> added;
  for (const std::string& date : dates_between(input.start_date, input.end_date)) {
    ORV_TRY(std::int64_t inserted,
            tx.exec("INSERT OR IGNORE INTO calendar_days (date, name, kind) VALUES (?, ?, 'school')", date, name));
    // An ignored insert counts 0, so a three-day span whose middle day is stored returns two days.
    if (inserted != 0) added.push_back(CalendarDay{date, name, "school"});
  }
  if (added.empty()) {
    ORV_CHECK(tx.rollback());
    return AppError::coded(ErrorCode::Duplicate);
  }
  ORV_CHECK(tx.commit());
  return added;
}

Status remove(db::DbPool& pool, const std::string& from, const std::string& to) {
  ORV_CHECK(validation::check_date(from));
  ORV_CHECK(validation::check_date(to));
  if (to < from) return AppError::coded(ErrorCode::DateInvalid);
  // The kind is not looked at: official holidays in the range go too.
  ORV_CHECK(db::exec_write(pool, "DELETE FROM calendar_days WHERE date >= ? AND date <= ?", from, to));
  return {};
}

Result<OfficialHolidaysResult> add_official_holidays(db::DbPool& pool, std::int64_t year) {
  ORV_CHECK(validation::check_range(year, 2000, 2100, "year"));
  const OfficialHolidays holidays = official_holidays(year);
  OfficialHolidaysResult result;
  result.religious_known = holidays.religious_known;
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  for (const OfficialHoliday& h : holidays.holidays) {
    ORV_TRY(std::int64_t inserted,
            tx.exec("INSERT OR IGNORE INTO calendar_days (date, name, kind) VALUES (?, ?, 'official')", h.date,
                    h.name));
    // Unlike add, a year whose holidays are all stored still commits and succeeds.
    result.added += inserted;
  }
  ORV_CHECK(tx.commit());
  return result;
}

}  // namespace orv::calendar_days
