/*
 * Checks the calendar arithmetic behind text dates of the form YYYY-MM-DD. Dates are turned into
 * day numbers counted from 1970-01-01, with weekdays running from 0 for Monday to 6 for Sunday,
 * and the week, range and cycle functions are checked against the same calendar. Text that is not
 * a real date gives an empty optional, or an empty list from dates_between. The last test chooses
 * among validity ranges by date.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dates.h"

namespace orv {
namespace {

TEST(ParseDate, AcceptsRealCalendarDaysOnly) {
  struct Case {
    std::string text;
    std::optional<CivilDate> date;
  };
  // The form is strict: two-digit month and day, hyphens, and nothing before or after. The last
  // case passes length 11 so that the trailing NUL is part of the text and has to be refused. 1900
  // and 2100 have no 29 February because they divide by 100 but not by 400.
  const std::vector<Case> cases = {
      {"2024-02-29", CivilDate{2024, 2, 29}},
      {"2000-02-29", CivilDate{2000, 2, 29}},
      {"0000-02-29", CivilDate{0, 2, 29}},  // year 0 is divisible by 400
      {"0000-01-01", CivilDate{0, 1, 1}},
      {"9999-12-31", CivilDate{9999, 12, 31}},
      {"1970-01-01", CivilDate{1970, 1, 1}},
      {"2024-04-30", CivilDate{2024, 4, 30}},
      {"2023-02-29", std::nullopt},
      {"2100-02-29", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"2024-04-31", std::nullopt},
      {"2024-06-31", std::nullopt},
      {"2024-01-32", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-00-10", std::nullopt},
      {"2024-01-00", std::nullopt},
      {"2024-2-05", std::nullopt},
      {"2024/02/05", std::nullopt},
      {"2024-02-05 ", std::nullopt},
      {" 2024-02-05", std::nullopt},
      {"+024-02-05", std::nullopt},
      {"2024-0a-05", std::nullopt},
      {"2024-02-0\xd9", std::nullopt},
      {"", std::nullopt},
      {std::string("2024-02-05\0", 11), std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = parse_date(c.text);
    // ASSERT is needed here: the comparison below dereferences both optionals, and the expected
    // one must hold a date whenever the result does.
    ASSERT_EQ(got.has_value(), c.date.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(*got, *c.date) << c.text;
      // Formatting must give back the very text that was parsed, including the leading zeros of
      // year 0.
      EXPECT_EQ(format_date(*got), c.text);
    }
  }
}

TEST(DayNumbers, KnownDatesAndWeekdays) {
  struct Case {
    const char* text;
    std::int64_t days;
    int weekday;
  };
  // 1970-01-01 was a Thursday, hence weekday 3. Days before it are negative and their weekdays
  // must still fall in 0 to 6: day -1 has weekday 2.
  const Case cases[] = {
      {"1970-01-01", 0, 3},          {"1969-12-31", -1, 2},     {"1969-12-29", -3, 0},
      {"2000-03-01", 11017, 2},      {"2024-01-01", 19723, 0},  {"2024-09-11", 19977, 2},
      {"2024-09-15", 19981, 6},      {"0000-01-01", -719528, 5}, {"9999-12-31", 2932896, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(days_from_date(c.text), c.days) << c.text;
    EXPECT_EQ(weekday_of_date(c.text), c.weekday) << c.text;
    // The Monday is the day number less the weekday. For 2024-09-15 that is 19981 - 6 = 19975,
    // which is 2024-09-09; for day -1 it is -3.
    EXPECT_EQ(week_start_day(c.text), c.days - c.weekday) << c.text;
    EXPECT_EQ(format_date(date_from_days(c.days)), c.text);
  }
  for (const char* bad : {"2023-02-29", "x", ""}) {
    EXPECT_EQ(days_from_date(bad), std::nullopt) << bad;
    EXPECT_EQ(weekday_of_date(bad), std::nullopt) << bad;
    EXPECT_EQ(week_start_day(bad), std::nullopt) << bad;
  }
}

// Walks every day of years 0 to 9999 with a plain calendar counter, so that the day
// number conversions are checked in both directions across every month end.
TEST(DayNumbers, ConvertBothWaysOverTheWholeRange) {
  auto leap = [](int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); };
  const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  CivilDate d{0, 1, 1};
  std::int64_t n = days_from_civil(0, 1, 1);
  ASSERT_EQ(n, -719528);
  // The header advances n and the end of the body advances d, so the two must move exactly one day
  // per round. The checks are ASSERTs because one slip would otherwise be reported again for
  // millions of days.
  for (; d.year <= 9999; ++n) {
    ASSERT_EQ(date_from_days(n), d) << n;
    ASSERT_EQ(days_from_civil(d.year, d.month, d.day), n) << format_date(d);
    // The length comes from the local table and leap rule, so days_in_month is checked against an
    // independent count.
    int length = month_days[d.month - 1] + (d.month == 2 && leap(d.year) ? 1 : 0);
    if (d.day == 1) {
      ASSERT_EQ(days_in_month(d.year, d.month), length) << format_date(d);
    }
    if (++d.day > length) {
      d.day = 1;
      if (++d.month > 12) d = {d.year + 1, 1, 1};
    }
  }
  // The loop ends one past 9999-12-31, whose number is 2932896, which shows that no day was
  // skipped or counted twice.
  EXPECT_EQ(n, 2932897);
}

TEST(DaysInMonth, LeapRules) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {{2024, 2, 29}, {2023, 2, 28}, {2100, 2, 28}, {2000, 2, 29}, {0, 2, 29},
                        {2024, 1, 31}, {2024, 4, 30}, {2024, 12, 31}, {9999, 12, 31}};
  for (const auto& c : cases) EXPECT_EQ(days_in_month(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(MonthBounds, FirstAndLastDay) {
  struct Case {
    const char* text;
    std::optional<std::pair<std::string, std::string>> bounds;
  };
  // Only a seven-character month is accepted, so a full date such as 2024-02-01 is refused. The
  // last day follows the leap rules: 29 for 2024-02 but 28 for 2100-02.
  const Case cases[] = {
      {"2024-02", std::pair{"2024-02-01", "2024-02-29"}},
      {"2023-02", std::pair{"2023-02-01", "2023-02-28"}},
      {"2100-02", std::pair{"2100-02-01", "2100-02-28"}},
      {"2024-12", std::pair{"2024-12-01", "2024-12-31"}},
      {"2024-04", std::pair{"2024-04-01", "2024-04-30"}},
      {"0000-01", std::pair{"0000-01-01", "0000-01-31"}},
      {"2024-2", std::nullopt},
      {"2024-13", std::nullopt},
      {"2024-00", std::nullopt},
      {"2024/02", std::nullopt},
      {"2024-0x", std::nullopt},
      {"2024-02-01", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = month_bounds(c.text);
    ASSERT_EQ(got.has_value(), c.bounds.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(got->first, c.bounds->first) << c.text;
      EXPECT_EQ(got->last, c.bounds->second) << c.text;
    }
  }
}

TEST(DatesBetween, ListsEveryDayBothEndsIncluded) {
  struct Case {
    const char* start;
    const char* end;
    std::vector<std::string> dates;
  };
  // Equal ends give one date. An end before the start and an invalid end both give an empty list,
  // so a caller cannot tell these two apart from the result. The range around 1970 crosses from
  // negative day numbers to positive ones.
  const std::vector<Case> cases = {
      {"2024-02-27", "2024-03-01", {"2024-02-27", "2024-02-28", "2024-02-29", "2024-03-01"}},
      {"2023-12-30", "2024-01-02", {"2023-12-30", "2023-12-31", "2024-01-01", "2024-01-02"}},
      {"2024-05-05", "2024-05-05", {"2024-05-05"}},
      {"1969-12-30", "1970-01-02", {"1969-12-30", "1969-12-31", "1970-01-01", "1970-01-02"}},
      {"0000-12-31", "0001-01-01", {"0000-12-31", "0001-01-01"}},
      {"9999-12-31", "9999-12-31", {"9999-12-31"}},
      {"2024-05-06", "2024-05-05", {}},
      {"2024-02-30", "2024-03-01", {}},
      {"2024-02-27", "2024-3-01", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(dates_between(c.start, c.end), c.dates) << c.start << ".." << c.end;
  EXPECT_EQ(dates_between("2024-01-01", "2024-12-31").size(), 366u);
  EXPECT_EQ(dates_between("2023-01-01", "2023-12-31").size(), 365u);
}

TEST(CycleWeekIndex, CountsWholeWeeksFromTheAnchorsMonday) {
  struct Case {
    const char* anchor;
    std::int64_t cycle;
    const char* date;
    std::optional<std::int64_t> week;
  };
  // Weeks are counted from the anchor's Monday, 2024-09-09 for most rows, and reduced by the
  // cycle. 2024-09-23 is two weeks on, so a cycle of 2 gives 0. 2024-09-02 is week -1, which a
  // cycle of 3 must turn into 2; the plain % of C++ would leave -1. With a cycle of 1 or less the
  // answer is 0 even when a date is unreadable.
  const Case cases[] = {
      // Anchor on a Wednesday: its whole week, Monday to Sunday, is week 0.
      {"2024-09-11", 2, "2024-09-09", 0},
      {"2024-09-11", 2, "2024-09-11", 0},
      {"2024-09-11", 2, "2024-09-15", 0},
      {"2024-09-11", 2, "2024-09-16", 1},
      {"2024-09-11", 2, "2024-09-23", 0},
      {"2024-09-11", 2, "2024-09-08", 1},  // the Sunday before counts backwards
      {"2024-09-11", 3, "2024-09-02", 2},
      {"2024-09-11", 3, "2024-08-26", 1},
      {"2024-09-11", 3, "2024-09-30", 0},
      {"2024-09-11", 4, "2025-09-10", 0},  // 52 weeks later
      {"2024-12-30", 2, "2025-01-06", 1},  // across a year end
      {"2024-09-11", 0, "anything", 0},
      {"nothing", 1, "2024-09-16", 0},
      {"2024-09-11", -3, "2024-09-16", 0},
      {"2024-09-11", 2, "2024-02-30", std::nullopt},
      {"2024-9-11", 2, "2024-09-16", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cycle_week_index(c.anchor, c.cycle, c.date), c.week) << c.anchor << " /" << c.cycle << " " << c.date;
}

TEST(PickInForce, LatestStartCoveringTheDateWins) {
  // The ranges overlap, and a missing end means open-ended. On 2025-07-01 range 2 has ended, so
  // the older range 1 applies again. On 2025-09-01 ranges 3 and 4 both start, and 4 wins as the
  // later entry.
  const std::vector<ValidityRange> ranges = {
      {1, "2024-09-01", std::nullopt},
      {2, "2025-02-01", "2025-06-30"},
      {3, "2025-09-01", "2025-12-31"},
      {4, "2025-09-01", std::nullopt},
  };
  struct Case {
    const char* date;
    std::optional<std::int64_t> id;
  };
  // Both ends of a range count as covered: range 2 applies on 2025-02-01 and still on 2025-06-30.
  const Case cases[] = {
      {"2024-08-31", std::nullopt}, {"2024-09-01", 1}, {"2025-01-31", 1}, {"2025-02-01", 2},
      {"2025-03-01", 2},            {"2025-06-30", 2}, {"2025-07-01", 1}, {"2025-09-01", 4},
      {"2026-01-01", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(pick_in_force(ranges, c.date), c.id) << c.date;
  EXPECT_EQ(pick_in_force({}, "2025-01-01"), std::nullopt);

  // Of two candidates with the same start, the later one in the list wins.
  const std::vector<ValidityRange> same_start = {{7, "2025-01-01", std::nullopt}, {5, "2025-01-01", "2025-12-31"}};
  // Id 5 wins over id 7, so it is the place in the list that breaks the tie and not the size of
  // the id.
  EXPECT_EQ(pick_in_force(same_start, "2025-06-01"), 5);
  // By this date the range with id 5 has ended, so the earlier entry is the one left that covers
  // it.
  EXPECT_EQ(pick_in_force(same_start, "2026-06-01"), 7);
}

}  // namespace
}  // namespace orv
