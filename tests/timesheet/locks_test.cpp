// Locked timesheet months through the command table: the stored snapshot is the month
// the lock answered and is answered from then on, the dates a lock covers, its links to
// the versions and rosters in force, unlocking and listing, and the strict reader of a
// stored month.
#include <string>
#include <vector>

#include "core/commands/timesheet/puantaj_locks.h"
#include "timesheet.h"

namespace orv {
namespace {

using test::fails;
using test::month_args;
using test::ok;
using test::Answer;
using test::TimesheetSchool;

std::string stored_snapshot(TimesheetSchool& s, const std::string& month) {
  auto text = s.pool().query_scalar<std::string>("SELECT snapshot FROM puantaj_locks WHERE month = ?", month);
  EXPECT_TRUE(text.ok());
  return text.ok() ? *text : "";
}

TEST(TimesheetLocks, TheSnapshotIsTheMonthAnsweredAndIsAnsweredFromThenOn) {
  TimesheetSchool school;
  school.place(1, {101, 102});
  school.absence(1, 2, "2026-09-15", "2026-09-15");
  Answer locked = school.call("lock_puantaj_month", month_args("2026-09", "2026-09-15"));
  ASSERT_EQ(locked.kind, Answer::Resolved) << locked.json;
  const std::string stored = stored_snapshot(school, "2026-09");
  EXPECT_EQ(locked.json, stored);
  OJson month = OJson::parse(stored);
  EXPECT_EQ(month["lock"]["month"], "2026-09");
  EXPECT_EQ(month["lock"]["locked_through"], "2026-09-15");
  EXPECT_EQ(month["today"], "2026-09-15");
  auto created = school.pool().query_scalar<std::string>("SELECT created_at FROM puantaj_locks");
  ASSERT_TRUE(created.ok());
  EXPECT_EQ(month["lock"]["created_at"], *created);

  // Later changes and another today do not reach a locked month.
  school.sql("UPDATE teachers SET name = 'Ayşe Nur' WHERE id = 1; DELETE FROM schedule_assignments;");
  Answer again = school.call("get_puantaj_month", month_args("2026-09", "2026-10-20"));
  ASSERT_EQ(again.kind, Answer::Resolved);
  EXPECT_EQ(again.json, stored);
  EXPECT_EQ(school.call("get_puantaj_month", month_args("2026-09", "2026-10-32")).json,
            R"({"error_code":"DATE_INVALID"})");

  // Unlocked, the month is worked out afresh.
  EXPECT_EQ(school.ok("unlock_puantaj_month", R"({"month":"2026-09"})"), "null");
  OJson fresh = school.month("2026-09", "2026-10-20");
  EXPECT_TRUE(fresh["lock"].is_null());
  EXPECT_EQ(test::teacher_row(fresh, 1)["label"], "Ayşe Nur");
  EXPECT_EQ(test::teacher_row(fresh, 1)["totals"]["planned"], 0);
}

TEST(TimesheetLocks, DatesLinksAndOrder) {
  const std::string lock_row = R"({"month":"2026-09","locked_through":"2026-09-15"})";
  test::run_cases<TimesheetSchool>({
      {"an earlier month is locked through its last day, also in a leap February",
       {ok("lock_puantaj_month", month_args("2024-02", "2026-05-10")),
        ok("list_puantaj_locks", "{}", R"([{"month":"2024-02","locked_through":"2024-02-29"}])")}},
      {"the current month through today, a month ending today through that day",
       {ok("lock_puantaj_month", month_args("2026-09", "2026-09-15")),
        ok("lock_puantaj_month", month_args("2026-08", "2026-08-31")),
        ok("list_puantaj_locks", "{}",
           R"([{"month":"2026-08","locked_through":"2026-08-31"},)" + lock_row + "]")}},
      {"months one after another: the next month waits for its time, a locked one stays locked",
       {fails("lock_puantaj_month", month_args("2026-10", "2026-09-30"), "DATE_INVALID"),
        ok("lock_puantaj_month", month_args("2026-09", "2026-09-15")),
        fails("lock_puantaj_month", month_args("2026-09", "2026-09-20"), "PUANTAJ_MONTH_LOCKED"),
        ok("lock_puantaj_month", month_args("2026-10", "2026-10-01")),
        ok("unlock_puantaj_month", R"({"month":"2026-09"})", "null"),
        ok("lock_puantaj_month", month_args("2026-09", "2026-10-01")),
        ok("list_puantaj_locks", "{}",
           R"([{"month":"2026-09","locked_through":"2026-09-30"},{"month":"2026-10","locked_through":"2026-10-01"}])")}},
      {"bad arguments lock nothing",
       {fails("lock_puantaj_month", month_args("2026-13", "2026-09-15"), "DATE_INVALID"),
        fails("lock_puantaj_month", month_args("2026-9", "2026-09-15"), "DATE_INVALID"),
        fails("lock_puantaj_month", month_args("2026/09", "2026-09-15"), "DATE_INVALID"),
        fails("lock_puantaj_month", month_args("2026-09", "2026-09-31"), "DATE_INVALID"),
        fails("unlock_puantaj_month", R"({"month":"2026-09"})", "NOT_FOUND"),
        fails("unlock_puantaj_month", R"({"month":"09-2026"})", "DATE_INVALID"),
        ok("list_puantaj_locks", "{}", "[]")}},
  });
}

TEST(TimesheetLocks, ARefusedLockKeepsTheRowAsItWas) {
  TimesheetSchool school;
  ASSERT_EQ(school.call("lock_puantaj_month", month_args("2026-09", "2026-09-15")).kind, Answer::Resolved);
  const std::string before = stored_snapshot(school, "2026-09");
  school.sql("UPDATE teachers SET name = 'Başka' WHERE id = 1;");
  EXPECT_EQ(school.call("lock_puantaj_month", month_args("2026-09", "2026-09-16")).json,
            R"({"error_code":"PUANTAJ_MONTH_LOCKED"})");
  EXPECT_EQ(stored_snapshot(school, "2026-09"), before);
}

TEST(TimesheetLocks, LinksNameTheVersionsAndRostersOfTheCountedDays) {
  TimesheetSchool school;
  school.roster();
  // A second version from 16 September lies after the lock date and is not linked.
  school.sql("INSERT INTO schedules (id, name, effective_from) VALUES (2, 'Ekim', '2026-09-16');\n"
             "UPDATE schedules SET effective_to = '2026-09-15' WHERE id = 1;");
  ASSERT_EQ(school.call("lock_puantaj_month", month_args("2026-09", "2026-09-15")).kind, Answer::Resolved);
  EXPECT_EQ(school.count("SELECT schedule_id FROM puantaj_lock_schedules"), 1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM puantaj_lock_schedules"), 1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM puantaj_lock_duty_schedules WHERE duty_schedule_id = 1"), 1);

  // August has no version: its no_schedule days link the roster only.
  school.sql("UPDATE duty_schedules SET effective_from = '2026-08-01' WHERE id = 1;");
  ASSERT_EQ(school.call("lock_puantaj_month", month_args("2026-08", "2026-09-15")).kind, Answer::Resolved);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM puantaj_lock_schedules WHERE month = '2026-08'"), 0);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM puantaj_lock_duty_schedules WHERE month = '2026-08'"), 1);

  // A month without any counted day: a lock row and no links.
  ASSERT_EQ(school.call("lock_puantaj_month", month_args("2025-08", "2026-09-15")).kind, Answer::Resolved);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM puantaj_lock_duty_schedules WHERE month = '2025-08'") +
                school.count("SELECT COUNT(*) FROM puantaj_lock_schedules WHERE month = '2025-08'"),
            0);

  // Every link names a row that exists, and an unlock takes its links along.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM puantaj_lock_schedules l LEFT JOIN schedules s ON s.id = l.schedule_id"
                         " WHERE s.id IS NULL"),
            0);
  EXPECT_EQ(school.ok("unlock_puantaj_month", R"({"month":"2026-09"})"), "null");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM puantaj_lock_schedules"), 0);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM puantaj_lock_duty_schedules WHERE month = '2026-09'"), 0);
}

TEST(TimesheetLocks, TheStoredMonthIsReadStrictly) {
  const std::string cell = R"({"code":"1","partial":false,"planned":1,"absent":0,"sub":0,"duty":0,"absence_id":null})";
  const std::string totals =
      R"({"worked_days":1,"absent_days":{"r":0,"m":0,"i":0,"g":0,"d":0},"planned":1,"absent":0,"sub":0,"actual":1,"duties":0})";
  const std::string row = R"({"teacher_id":1,"label":"A","code":"A","cells":[)" + cell + R"(],"totals":)" + totals + "}";
  const std::string day =
      R"({"date":"2026-09-01","weekday":1,"kind":"school","holiday_name":null,"schedule_id":1,"duty_schedule_id":null})";
  auto month = [&](const std::string& head, const std::string& tail) {
    return "{" + head + R"("month":"2026-09","today":"2026-09-01","days":[)" + day + R"(],"teachers":[)" + row +
           "]" + tail + "}";
  };
  const std::string lock = R"(,"lock":{"month":"2026-09","locked_through":"2026-09-01","created_at":"t"})";
  struct Case {
    std::string name;
    std::string text;
    bool reads;
  };
  const std::vector<Case> cases = {
      {"as written", month("", lock + R"(,"no_schedule_days":0)"), true},
      {"followed by white space", month("", lock + R"(,"no_schedule_days":0)") + " \n\t\r", true},
      {"followed by another character", month("", lock + R"(,"no_schedule_days":0)") + " x", false},
      {"with a key its record does not have", month(R"("extra":[1,{"a":2}],)", lock + R"(,"no_schedule_days":0)"),
       true},
      {"with a null lock", month("", R"(,"lock":null,"no_schedule_days":0)"), true},
      {"without the lock", month("", R"(,"no_schedule_days":0)"), true},
      {"with the month twice", month(R"("month":"2026-08",)", lock + R"(,"no_schedule_days":0)"), false},
      {"without no_schedule_days", month("", lock), false},
      {"with a fraction", month("", lock + R"(,"no_schedule_days":0.5)"), false},
      {"with a short array for a record", month("", R"(,"lock":["2026-09","2026-09-01"],"no_schedule_days":0)"),
       false},
      {"with an array for a record", month("", R"(,"lock":["2026-09","2026-09-01","t"],"no_schedule_days":0)"), true},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<PuantajMonth> read = puantaj_locks::parse_puantaj_snapshot(c.text);
    EXPECT_EQ(read.ok(), c.reads);
    if (!read.ok()) {
      EXPECT_NE(read.error().json(), nullptr);
    }
  }
  // Without "teachers".
  EXPECT_FALSE(puantaj_locks::parse_puantaj_snapshot(
                   R"({"month":"2026-09","today":"2026-09-01","days":[],"lock":null,"no_schedule_days":0})")
                   .ok());

  // A stored month that cannot be read fails the command and stays as it was.
  TimesheetSchool school;
  school.sql("INSERT INTO puantaj_locks (month, locked_through, snapshot) VALUES ('2026-09', '2026-09-01', '{}x');");
  EXPECT_EQ(school.call("get_puantaj_month", month_args("2026-09", "2026-09-15")).json,
            R"({"error_code":"INTERNAL_ERROR"})");
  EXPECT_EQ(stored_snapshot(school, "2026-09"), "{}x");
}

}  // namespace
}  // namespace orv
