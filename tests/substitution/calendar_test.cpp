// The school calendar through the command table: ranges of days off, their limits and
// names, dates already present, deleting a range, and the official holidays of a year
// over the ones the database was seeded with.
#include <string>

#include "fixture.h"

namespace orv {
namespace {

using test::fails;
using test::ok;
using test::q;

std::string range(const std::string& from, const std::string& to, const std::string& name = "Ara tatil") {
  return "{\"input\":{\"start_date\":" + q(from) + ",\"end_date\":" + q(to) + ",\"name\":" + q(name) + "}}";
}
std::string span(const std::string& from, const std::string& to) {
  return "{\"from\":" + q(from) + ",\"to\":" + q(to) + "}";
}
std::string day(const std::string& date, const std::string& name, const std::string& kind = "school") {
  return "{\"date\":" + q(date) + ",\"name\":" + q(name) + ",\"kind\":" + q(kind) + "}";
}

TEST(SchoolCalendar, RangesOfDaysOff) {
  test::run_cases({
      {"a leap year whole is accepted, a day more is not",
       {fails("add_calendar_days", range("2028-01-01", "2029-01-01"), "FIELD_OUT_OF_RANGE", "end_date"),
        ok("add_calendar_days", range("2096-01-01", "2096-12-31")),
        ok("list_calendar_days", span("2096-12-30", "2097-01-01"),
           "[" + day("2096-12-30", "Ara tatil") + "," + day("2096-12-31", "Ara tatil") + "]")}},
      {"one day, names trimmed and counted in characters",
       {ok("add_calendar_days", range("2030-02-04", "2030-02-04", "  Kar tatili "), "[" + day("2030-02-04", "Kar tatili") + "]"),
        fails("add_calendar_days", range("2030-02-05", "2030-02-05", "   "), "FIELD_REQUIRED", "name"),
        fails("add_calendar_days", range("2030-02-05", "2030-02-05", std::string(101, 'x')), "FIELD_TOO_LONG", "name"),
        ok("add_calendar_days", range("2030-02-05", "2030-02-05", std::string(100, 'x')))}},
      {"reversed and unreal dates store nothing",
       {fails("add_calendar_days", range("2030-02-05", "2030-02-04"), "DATE_INVALID"),
        fails("add_calendar_days", range("2026-02-30", "2026-03-02"), "DATE_INVALID"),
        fails("add_calendar_days", range("2026-02-27", "2026-02-30"), "DATE_INVALID"),
        ok("list_calendar_days", span("2026-02-01", "2026-02-28"), "[]")}},
      {"a range present already is a duplicate; a partial one adds only the new days",
       {ok("add_calendar_days", range("2030-02-04", "2030-02-05")),
        fails("add_calendar_days", range("2030-02-04", "2030-02-05", "Başka"), "DUPLICATE"),
        ok("add_calendar_days", range("2030-02-05", "2030-02-06", "Başka"), "[" + day("2030-02-06", "Başka") + "]"),
        ok("list_calendar_days", span("2030-02-04", "2030-02-06"),
           "[" + day("2030-02-04", "Ara tatil") + "," + day("2030-02-05", "Ara tatil") + "," +
               day("2030-02-06", "Başka") + "]"),
        // A holiday of the seeded years keeps its own name and kind.
        ok("add_calendar_days", range("2026-12-31", "2027-01-01"), "[" + day("2026-12-31", "Ara tatil") + "]")}},
      {"deleting a range, of both kinds",
       {ok("add_calendar_days", range("2026-04-22", "2026-04-24")),
        fails("delete_calendar_days", span("2026-04-24", "2026-04-22"), "DATE_INVALID"),
        ok("delete_calendar_days", span("2026-04-23", "2026-04-30"), "null"),
        ok("list_calendar_days", span("2026-04-01", "2026-04-30"), "[" + day("2026-04-22", "Ara tatil") + "]"),
        ok("delete_calendar_days", span("2031-01-01", "2031-12-31"), "null"),
        ok("list_calendar_days", span("2026-05-01", "2026-04-01"), "[]"),
        fails("list_calendar_days", R"({"to":"2026-13-01"})", "DATE_INVALID")}},
  });
}

TEST(SchoolCalendar, OfficialHolidaysOfAYear) {
  test::run_cases({
      {"the seeded years add nothing",
       {ok("add_official_holidays", R"({"year":2026})", R"({"added":0,"religious_known":true})"),
        ok("add_official_holidays", R"({"year":2028})", R"({"added":0,"religious_known":true})")}},
      {"2027 again after it was deleted: 13 days, the 19th of May under its fixed name",
       {ok("delete_calendar_days", span("2027-01-01", "2027-12-31")),
        ok("add_official_holidays", R"({"year":2027})", R"({"added":13,"religious_known":true})"),
        ok("list_calendar_days", span("2027-05-18", "2027-05-19"),
           "[" + day("2027-05-18", "Kurban Bayramı", "official") + "," +
               day("2027-05-19", "Atatürk'ü Anma, Gençlik ve Spor Bayramı", "official") + "]"),
        ok("add_official_holidays", R"({"year":2027})", R"({"added":0,"religious_known":true})")}},
      {"a year without known religious holidays gets the seven fixed ones",
       {ok("add_calendar_days", range("2029-10-29", "2029-10-29", "Okul şenliği")),
        ok("add_official_holidays", R"({"year":2029})", R"({"added":6,"religious_known":false})"),
        ok("list_calendar_days", span("2029-10-29", "2029-10-29"), "[" + day("2029-10-29", "Okul şenliği") + "]")}},
      {"years outside 2000..2100",
       {fails("add_official_holidays", R"({"year":1999})", "FIELD_OUT_OF_RANGE", "year"),
        fails("add_official_holidays", R"({"year":2101})", "FIELD_OUT_OF_RANGE", "year"),
        ok("add_official_holidays", R"({"year":2100})", R"({"added":7,"religious_known":false})")}},
  });
}

}  // namespace
}  // namespace orv
