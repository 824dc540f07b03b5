// Validity dates through the command table: the range rules, the history that freezes a
// version's dates (substitutions and locked timesheet months made by SQL on the file), the
// in-force query, the history summaries and the duty week of a date.
#include <string>

#include "core/commands/versions/validity.h"
#include "support/coded.h"
#include "versions.h"

namespace orv {
namespace {

using test::create_args;
using test::fails;
using test::ok;
using test::schedule_json;
using test::validity_args;

// An open end and an explicit end are told apart here: a later start may cut an open range short,
// but it may not cut into a range whose last day was given.
TEST(Validity, RangesThatMeetAnotherDatedVersionAreRefused) {
  // The steps of a case share one database, so each create is judged against the versions accepted
  // before it. Both ends of a range belong to it: an end on 2026-01-31 refuses a start on that
  // same day and lets in 2026-02-01. With A open from 2025-09-01, B may start on 2026-02-01, but a
  // range of 2025-09-01 to 2025-09-02 shares A's start day and is refused.
  test::run_cases({
      {"a draft takes part in no comparison",
       {ok("create_schedule", create_args("A", "2025-09-01")), ok("create_schedule", create_args("B")),
        ok("create_schedule", create_args("C"))}},
      {"an open end gives way to a later start",
       {ok("create_schedule", create_args("A", "2025-09-01")),
        ok("create_schedule", create_args("B", "2026-02-01")),
        ok("create_schedule", create_args("C", "2025-08-01", "2025-08-31")),
        fails("create_schedule", create_args("D", "2025-07-01", "2025-09-01"), "VALIDITY_OVERLAP"),
        fails("create_schedule", create_args("D", "2025-09-01", "2025-09-02"), "VALIDITY_OVERLAP")}},
      {"an explicit end holds off every start up to it",
       {ok("create_schedule", create_args("A", "2025-09-01", "2026-01-31")),
        fails("create_schedule", create_args("B", "2026-01-31"), "VALIDITY_OVERLAP"),
        fails("create_schedule", create_args("B", "2025-10-01", "2025-10-02"), "VALIDITY_OVERLAP"),
        ok("create_schedule", create_args("B", "2026-02-01"))}},
      {"dates must be real days written in full",
       {fails("create_schedule", create_args("A", "2026-13-01"), "DATE_INVALID"),
        fails("create_schedule", create_args("A", "2026-1-05"), "DATE_INVALID"),
        fails("create_schedule", create_args("A", "2026/01/05"), "DATE_INVALID"),
        fails("create_schedule", create_args("A", "2026-01-05", "2026-02-30"), "DATE_INVALID"),
        fails("create_schedule", create_args("A", ""), "DATE_INVALID")}},
  });
}

// The four states of a version on a date, and the next one to start.
TEST(Validity, InForceAndNextOnEachDate) {
  test::School school;
  // With no versions at all the query still succeeds and names all four members as null, so a
  // caller need not handle an error for an empty file.
  EXPECT_EQ(school.ok("get_in_force", R"({"date":"2026-01-05"})"),
            R"({"schedule":null,"duty_schedule":null,"next_schedule":null,"next_duty_schedule":null})");
  school.ok("create_schedule", create_args("A", "2025-09-01"));
  school.ok("create_schedule", create_args("B", "2026-02-01", "2026-03-01"));
  // The undated version takes id 3, which is why D is expected under id 4. It must not turn up in
  // any row below, neither as in force nor as next.
  school.ok("create_schedule", create_args("Taslak"));
  school.ok("create_schedule", create_args("D", "2026-09-01"));
  test::add_roster(school, "N1", "2025-09-01", "2026-06-30", 2);
  const std::string a = R"({"id":1,"name":"A","effective_from":"2025-09-01","effective_to":null})";
  const std::string b = R"({"id":2,"name":"B","effective_from":"2026-02-01","effective_to":"2026-03-01"})";
  const std::string d = R"({"id":4,"name":"D","effective_from":"2026-09-01","effective_to":null})";
  const std::string n1 = R"({"id":1,"name":"N1","effective_from":"2025-09-01","effective_to":"2026-06-30"})";
  // The four strings hold finished JSON, either one of the objects above or the bare word null, so
  // they are joined into the expected answer without quoting.
  struct Row {
    const char* date;
    std::string schedule, duty, next, next_duty;
  };
  // The rows sit on the edges of the ranges. B still holds on its last day, 2026-03-01; one day
  // later A is back in force, because its open end was only interrupted by B. A version that
  // starts on the asked date counts as in force and not as next, so on 2026-02-01 the next one is
  // already D.
  for (const Row& r : std::vector<Row>{
           {"2025-08-31", "null", "null", a, n1},
           {"2025-09-01", a, n1, b, "null"},
           {"2026-02-01", b, n1, d, "null"},
           {"2026-03-01", b, n1, d, "null"},
           {"2026-03-02", a, n1, d, "null"},
           {"2026-07-01", a, "null", d, "null"},
           {"2026-09-01", d, "null", "null", "null"},
       }) {
    EXPECT_EQ(school.ok("get_in_force", std::string(R"({"date":")") + r.date + "\"}"),
              "{\"schedule\":" + r.schedule + ",\"duty_schedule\":" + r.duty + ",\"next_schedule\":" + r.next +
                  ",\"next_duty_schedule\":" + r.next_duty + "}")
        << r.date;
  }
  // 2026 is not a leap year, so its 29 February is refused although it is well formed; the second
  // date lacks the leading zeros.
  for (const char* bad : {"2026-02-29", "2026-2-1", ""})
    EXPECT_EQ(school.call("get_in_force", std::string(R"({"date":")") + bad + "\"}").json,
              R"({"error_code":"DATE_INVALID"})")
        << bad;
}

// The version ended on 2026-02-10, before the today of the request, 2026-03-01. An end already
// past may be sent again unchanged, while a different end must be today or later: 2026-02-28 is
// refused and 2026-03-01 passes.
TEST(Validity, HistoryFreezesTheStartAndKeepsTheEndFromThePast) {
  const std::string today = "2026-03-01";
  struct Change {
    const char* what;
    std::string from, to;
    const char* expect;  // "ok" or the error code
  };
  for (const Change& c : std::vector<Change>{
           {"start moved by a day", "2026-01-02", "2026-02-10", "SCHEDULE_LOCKED"},
           {"start removed", "null", "null", "SCHEDULE_LOCKED"},
           {"end set to yesterday", "2026-01-01", "2026-02-28", "SCHEDULE_LOCKED"},
           {"end left in the past as it is", "2026-01-01", "2026-02-10", "ok"},
           {"end set to today", "2026-01-01", today, "ok"},
           {"end removed", "2026-01-01", "null", "ok"},
       }) {
    SCOPED_TRACE(c.what);
    // A new file for each change, since an accepted one would alter the dates that the next row
    // starts from.
    test::School school;
    school.ok("create_schedule", create_args("A", "2026-01-01", "2026-02-10"));
    // The locked month is what gives the version its history; without it the refusals below would
    // not come from the freeze.
    test::lock_month(school, "2026-01", 1);
    test::Answer a = school.call("update_schedule", validity_args(1, today, c.from, c.to));
    if (std::string(c.expect) == "ok") {
      EXPECT_EQ(a.kind, test::Answer::Resolved) << a.json;
      // The answer must carry the new dates and still report the history, which a change of dates
      // does not clear.
      EXPECT_EQ(test::without_time_stamps(a.json), schedule_json(1, "A", "draft", c.from, c.to, true));
    } else {
      EXPECT_EQ(a.json, std::string(R"({"error_code":")") + c.expect + "\"}");
      // Reading the version again shows that the refusal left both stored dates as they were.
      EXPECT_EQ(school.ok("get_schedule", R"({"id":1})"),
                schedule_json(1, "A", "draft", "2026-01-01", "2026-02-10", true));
    }
    // Name and status stay free.
    EXPECT_EQ(school.call("update_schedule", R"({"id":1,"input":{"name":"B","status":"archived"}})").kind,
              test::Answer::Resolved);
  }
}

TEST(Validity, RecordedSubstitutionsBindTheRange) {
  {
    SCOPED_TRACE("the version's own substitution would fall outside its new end");
    test::School school;
    school.ok("create_schedule", create_args("A", "2026-01-01"));
    test::add_substitution(school, 1, "2026-03-10");
    // Today is 2026-03-01, so an end on 2026-03-09 is not in the past and the refusal comes from
    // the substitution of 2026-03-10 alone. Moving the end by one day takes that date back in.
    EXPECT_EQ(school.call("update_schedule", validity_args(1, "2026-03-01", "2026-01-01", "2026-03-09")).json,
              R"({"error_code":"SCHEDULE_LOCKED"})");
    EXPECT_EQ(school.call("update_schedule", validity_args(1, "2026-03-01", "2026-01-01", "2026-03-10")).kind,
              test::Answer::Resolved);
  }
  {
    SCOPED_TRACE("a new range would take over days of an earlier version's substitutions");
    test::School school;
    school.ok("create_schedule", create_args("A", "2025-09-01"));
    test::add_substitution(school, 1, "2026-03-05", "assigned");
    // A's open end would normally give way to this start, but B would then cover 2026-03-05, a day
    // already recorded against A. Ending B on 2026-03-04 or starting C on 2026-03-06 leaves that
    // day with A.
    EXPECT_EQ(school.call("create_schedule", create_args("B", "2026-03-01")).json,
              R"({"error_code":"VALIDITY_OVERLAP"})");
    EXPECT_EQ(school.call("create_schedule", create_args("B", "2026-03-01", "2026-03-04")).kind,
              test::Answer::Resolved);
    EXPECT_EQ(school.call("create_schedule", create_args("C", "2026-03-06")).kind, test::Answer::Resolved);
    school.ok("create_schedule", create_args("D"));
    // The same rule holds when an undated version gets its dates later. The id is 4 because the
    // refused create of B used none up.
    EXPECT_EQ(school.call("update_schedule", validity_args(4, "2026-01-01", "2026-03-05", "2026-03-05")).json,
              R"({"error_code":"VALIDITY_OVERLAP"})");
    // Substitutions play no part for duty rosters.
    auto passes = school.pool().with_connection([](db::Connection& c) {
      // This is the open range from 2026-03-01 that was refused for B above; with the duty table
      // named, the same substitution does not stand in its way.
      return validity::check_substitutions_in_range(c, std::nullopt, "2026-03-01", std::nullopt,
                                                    validity::Table::DutySchedules);
    });
    EXPECT_TRUE(passes.ok());
  }
}

TEST(Validity, ARosterWithHistoryIsLockedUnderItsOwnCode) {
  test::School school;
  test::add_roster(school, "N", "2026-01-01", "null");
  test::lock_month(school, "2026-01", 1, true);
  // The roster is changed through the validity functions themselves, in the order they depend on:
  // the history is looked up first and its result is handed to set_validity, which picks the
  // refusal by the table it is given.
  auto change = [&](std::optional<std::string> from) {
    return school.pool().with_connection([&](db::Connection& c) -> Status {
      ORV_TRY(bool history, validity::duty_schedule_has_history(c, 1));
      return validity::set_validity(c, validity::Table::DutySchedules, 1,
                                    ValidityInput{from, std::nullopt, "2026-03-01"}, history);
    });
  };
  EXPECT_EQ(test::coded(change("2026-01-02")), "DUTY_SCHEDULE_LOCKED");
  // Sending the stored start again is no change, so the locked month does not stand in the way.
  EXPECT_EQ(test::coded(change("2026-01-01")), "ok");
}

// The first week of a roster runs from its start to the following Sunday, however short it is, and
// the week number wraps at the cycle length.
TEST(Validity, TheDutyWeekTurnsOnMondays) {
  test::School school;
  test::add_roster(school, "Bir", "2025-09-01", "2025-12-31", 1);
  test::add_roster(school, "İki", "2026-01-07", "null", 2);  // a Wednesday
  // Gives the roster id and the week index as "id/week", "none" when no roster covers the date, or
  // the error code, so that a failed query cannot pass for an empty answer.
  auto week = [&](const char* date) -> std::string {
    auto r = school.pool().with_connection(
        [&](db::Connection& c) { return validity::find_duty_week_in_force(c, date); });
    if (!r.ok()) return test::coded(r.error());
    if (!*r) return "none";
    return std::to_string((*r)->first) + "/" + std::to_string((*r)->second);
  };
  EXPECT_EQ(week("2025-08-31"), "none");
  EXPECT_EQ(week("2025-10-15"), "1/0");
  EXPECT_EQ(week("2025-12-29"), "1/0");
  EXPECT_EQ(week("2026-01-07"), "2/0");
  EXPECT_EQ(week("2026-01-11"), "2/0");
  // Monday 2026-01-12 is only five days after the start, so counting whole weeks from the start
  // would still give 0. The change to 1 shows that calendar weeks are counted; with a cycle of 2,
  // the Monday after that returns to 0.
  EXPECT_EQ(week("2026-01-12"), "2/1");
  EXPECT_EQ(week("2026-01-18"), "2/1");
  EXPECT_EQ(week("2026-01-19"), "2/0");
}

TEST(Validity, HistorySummariesAndTheRosterList) {
  test::School school;
  school.ok("create_schedule", create_args("A", "2025-09-01"));
  school.ok("create_schedule", create_args("B"));
  EXPECT_EQ(school.ok("get_schedule_locks", R"({"id":2})"), R"({"substitutions_by_month":[],"locked_puantaj_months":[]})");
  // Dates and months are entered out of order and with three different statuses, so the answer
  // must sort the months itself and count a substitution whatever its status: two for 2026-01 and
  // one for 2026-03.
  test::add_substitution(school, 1, "2026-03-02", "no_sub");
  test::add_substitution(school, 1, "2026-01-20", "assigned");
  test::add_substitution(school, 1, "2026-01-05");
  test::lock_month(school, "2026-02", 1);
  test::lock_month(school, "2025-12", 1);
  EXPECT_EQ(school.ok("get_schedule_locks", R"({"id":1})"),
            R"({"substitutions_by_month":[{"month":"2026-01","count":2},{"month":"2026-03","count":1}],)"
            R"("locked_puantaj_months":["2025-12","2026-02"]})");
  // An unknown id is an error, unlike a version without history, which gets two empty lists.
  EXPECT_EQ(school.call("get_schedule_locks", R"({"id":9})").json, R"({"error_code":"NOT_FOUND"})");

  EXPECT_EQ(school.ok("list_duty_schedules"), "[]");
  test::add_roster(school, "Güz", "2025-09-01", "null");
  test::add_roster(school, "Taslak", "null", "null", 3);
  // The row for 2026-02 is already there from the schedule's lock, so the helper's insert of the
  // month is ignored and only the link to the roster is added.
  test::lock_month(school, "2026-02", 1, true);
  // Schedule 1 and roster 1 share an id but not their history: the three substitutions and the
  // month 2025-12 belong to the schedule and must not show here.
  EXPECT_EQ(school.ok("get_duty_schedule_locks", R"({"id":1})"),
            R"({"substitutions_by_month":[],"locked_puantaj_months":["2026-02"]})");
  EXPECT_EQ(school.call("get_duty_schedule_locks", R"({"id":9})").json, R"({"error_code":"NOT_FOUND"})");
  // Only the roster with the locked month reports a history. The rotation was not set by the
  // helper, so the value expected here is the table's default.
  EXPECT_EQ(school.ok("list_duty_schedules"),
            R"([{"id":2,"name":"Taslak","effective_from":null,"effective_to":null,"has_history":false,)"
            R"("cycle_weeks":3,"rotation":"location"},)"
            R"({"id":1,"name":"Güz","effective_from":"2025-09-01","effective_to":null,"has_history":true,)"
            R"("cycle_weeks":1,"rotation":"location"}])");
}

}  // namespace
}  // namespace orv
