// Duty rosters through the command table: create with the default slots, the validity
// dates and the history that freezes them, rename and delete.
#include <string>

#include "duty.h"

namespace orv {
namespace {

using test::fails;
using test::json_list;
using test::ok;
using test::repeat;
using test::roster_args;
using test::roster_json;
using test::validity_args;
using test::slot_json;

// A refused create must leave nothing behind, not even a used id: after the failed one, the next
// roster is number 1 and its slots are 1 and 2. A missing start is reported on effective_from, and
// an end before the start on effective_to.
TEST(DutyRosters, CreateAndItsRefusals) {
  // These are 100 letters in 200 bytes. Adding a single "a" makes 101 letters, so the limit counts
  // letters, not bytes.
  const std::string name100 = repeat("ğ", 100);
  // A roster may start and end on the same day, so both dates belong to it. A null date means
  // none, but an empty string is read as a date and refused, as is 30 February. Rosters without
  // dates are drafts, and two of them can exist together, whereas two rosters cannot share a
  // start.
  test::run_cases({
      {"a draft with a one-week cycle and the slots Sabah and Öğlen",
       {ok("create_duty_schedule", roster_args("Güz"), roster_json(1, "Güz")),
        ok("get_duty_schedule", R"({"id":1})", roster_json(1, "Güz")),
        ok("list_duty_time_slots", test::roster_id(1), json_list({slot_json(1, 1, "Sabah"), slot_json(2, 1, "Öğlen")})),
        ok("get_duty_rules", test::roster_id(1),
           R"({"no_lesson_days":"never","few_lesson_days":"last_resort","few_lesson_threshold":2,)"
           R"("prefer_long_day":true,"vary_days":false})")}},
      {"the name: 100 two-byte letters, 101, empty, blanks only",
       {ok("create_duty_schedule", roster_args(name100), roster_json(1, name100)),
        fails("create_duty_schedule", roster_args(name100 + "a"), "FIELD_TOO_LONG", "name"),
        fails("create_duty_schedule", roster_args(""), "FIELD_REQUIRED", "name"),
        ok("create_duty_schedule", roster_args("  "), roster_json(2, "  "))}},
      {"an end without a start stores nothing: the next roster and slots take the first ids",
       {fails("create_duty_schedule", roster_args("A", "null", "2026-01-01"), "VALIDATION_FAILED", "effective_from"),
        ok("list_duty_schedules", "{}", "[]"),
        ok("create_duty_schedule", roster_args("B"), roster_json(1, "B")),
        ok("list_duty_time_slots", test::roster_id(1), json_list({slot_json(1, 1, "Sabah"), slot_json(2, 1, "Öğlen")}))}},
      {"a one-day roster; an end before the start",
       {ok("create_duty_schedule", roster_args("A", "2026-01-05", "2026-01-05"),
           roster_json(1, "A", "2026-01-05", "2026-01-05")),
        fails("create_duty_schedule", roster_args("B", "2026-02-05", "2026-02-04"), "VALIDATION_FAILED",
              "effective_to")}},
      {"dates that are no real day",
       {fails("create_duty_schedule", roster_args("A", "2026-02-30"), "DATE_INVALID"),
        fails("create_duty_schedule", roster_args("A", ""), "DATE_INVALID")}},
      {"a start already taken; drafts overlap nothing; a start in the past is fine",
       {ok("create_duty_schedule", roster_args("A", "2020-09-01")),
        fails("create_duty_schedule", roster_args("B", "2020-09-01", "2020-12-31"), "VALIDITY_OVERLAP"),
        ok("create_duty_schedule", roster_args("C")), ok("create_duty_schedule", roster_args("D"))}},
      {"the array form, the name alone",
       {ok("create_duty_schedule", R"({"input":["Kış"]})", roster_json(1, "Kış"))}},
      {"the newest first",
       {ok("create_duty_schedule", roster_args("A")), ok("create_duty_schedule", roster_args("B")),
        ok("list_duty_schedules", "{}", json_list({roster_json(2, "B"), roster_json(1, "A")}))}},
  });
}

// A field that is absent or null is left alone, but an empty name is an error. The name is checked
// before the roster is looked up, so a bad name for the unknown id 9 is reported as a bad name.
TEST(DutyRosters, UpdateNameAndDates) {
  // Güz has no end, and Bahar may still be created with a later start. Once Güz gets an end of its
  // own, that end counts: 2026-05-31 is the day before Bahar begins and passes, while 2026-06-01
  // shares Bahar's first day and is refused. The caller's date of today is validated too, so
  // 2026-02-30 fails even beside a good start.
  test::run_cases(
      {
          {"a rename only", {ok("update_duty_schedule", R"({"id":1,"input":{"name":"Bahar"}})",
                                roster_json(1, "Bahar", "2026-01-05"))}},
          {"an empty name is refused, a null one keeps the name",
           {fails("update_duty_schedule", R"({"id":1,"input":{"name":""}})", "FIELD_REQUIRED", "name"),
            ok("update_duty_schedule", R"({"id":1,"input":{"name":null}})", roster_json(1, "Güz", "2026-01-05"))}},
          {"an invalid name wins over a missing roster",
           {fails("update_duty_schedule", R"({"id":9,"input":{"name":""}})", "FIELD_REQUIRED", "name"),
            fails("update_duty_schedule", R"({"id":9,"input":{"name":"X"}})", "NOT_FOUND"),
            fails("update_duty_schedule", R"({"id":9,"input":{}})", "NOT_FOUND")}},
          {"no dates turn it into a draft", {ok("update_duty_schedule", validity_args(1, "2026-03-01", "null"),
                                                roster_json(1, "Güz"))}},
          {"new dates checked against the other rosters, the roster itself left out",
           {ok("create_duty_schedule", roster_args("Bahar", "2026-06-01")),
            ok("update_duty_schedule", validity_args(1, "2026-03-01", "2026-01-05", "2026-05-31"),
               roster_json(1, "Güz", "2026-01-05", "2026-05-31")),
            fails("update_duty_schedule", validity_args(1, "2026-03-01", "2026-01-05", "2026-06-01"),
                  "VALIDITY_OVERLAP"),
            fails("update_duty_schedule", validity_args(1, "2026-02-30", "2026-01-05"), "DATE_INVALID")}},
      },
      {ok("create_duty_schedule", roster_args("Güz", "2026-01-05"))});
}

// With nothing to change the roster comes back as it was, its stamp untouched.
TEST(DutyRosters, AnEmptyUpdateWritesNothing) {
  test::School school;
  school.ok("create_duty_schedule", roster_args("Güz"));
  // The old stamp has to be in place before the first update, since an untouched row is recognised
  // by still carrying it.
  school.backdate("duty_schedules");
  Json same = school.ok_json("update_duty_schedule", R"({"id":1,"input":{}})");
  EXPECT_EQ(same["updated_at"], "2000-01-01T00:00:00.000Z");
  // Sending the name the roster already has counts as a change and renews the stamp. What matters
  // is whether a field was given, not whether its value differs.
  Json renamed = school.ok_json("update_duty_schedule", R"({"id":1,"input":["Güz"]})");
  EXPECT_NE(renamed["updated_at"], "2000-01-01T00:00:00.000Z");
}

// A locked month within the roster's dates gives it history. From then on its start is fixed, and
// its end may be cleared or set to today, but not to a day before today.
TEST(DutyRosters, HistoryFreezesTheStartAndForbidsTheDelete) {
  // Today travels inside the request, so the boundary between 2026-02-28 and 2026-03-01 stays put
  // whenever the test runs.
  const std::string today = "2026-03-01";
  struct Change {
    const char* what;
    std::string from, to;
    const char* expect;  // "ok" or the error code
  };
  // The permitted changes send the stored start, 2026-01-05, again, since a null there would count
  // as removing it.
  for (const Change& c : std::vector<Change>{
           {"start moved", "2026-01-06", "null", "DUTY_SCHEDULE_LOCKED"},
           {"start removed", "null", "null", "DUTY_SCHEDULE_LOCKED"},
           {"end set to the day before today", "2026-01-05", "2026-02-28", "DUTY_SCHEDULE_LOCKED"},
           {"end set to today", "2026-01-05", today, "ok"},
           {"end cleared", "2026-01-05", "null", "ok"},
       }) {
    SCOPED_TRACE(c.what);
    // Each change gets a database of its own, because the body ends by removing the lock and
    // deleting the roster.
    test::School school;
    school.ok("create_duty_schedule", roster_args("Güz", "2026-01-05", "2026-02-10"));
    // January overlaps the roster's dates, 2026-01-05 to 2026-02-10, so locking this month is what
    // creates the history. It must follow the create, which sets those dates.
    test::lock_month(school, "2026-01", 1, true);
    EXPECT_EQ(school.ok("get_duty_schedule", R"({"id":1})"), roster_json(1, "Güz", "2026-01-05", "2026-02-10", true));
    // The name and the dates in one update: a refused date keeps the old name as well.
    test::Answer a = school.call("update_duty_schedule",
                                 R"({"id":1,"input":{"name":"Yeni","validity":{"today":")" + today +
                                     R"(","effective_from":)" + test::date_json(c.from) + R"(,"effective_to":)" +
                                     test::date_json(c.to) + "}}}");
    if (std::string(c.expect) == "ok") {
      EXPECT_EQ(test::without_time_stamps(a.json), roster_json(1, "Yeni", c.from, c.to, true));
    } else {
      EXPECT_EQ(a.json, std::string(R"({"error_code":")") + c.expect + "\"}");
      // The new name was valid by itself. Finding the old one shows that name and dates are saved
      // together or not at all.
      EXPECT_EQ(school.ok("get_duty_schedule", R"({"id":1})"),
                roster_json(1, "Güz", "2026-01-05", "2026-02-10", true));
    }
    // Its cycle and rules stay free, its deletion does not.
    EXPECT_EQ(school.call("set_duty_cycle", test::cycle_args(1, 2)).kind, test::Answer::Resolved);
    EXPECT_EQ(school.call("delete_duty_schedule", R"({"id":1})").json, R"({"error_code":"DUTY_SCHEDULE_LOCKED"})");
    // Both default slots are still there, so the refused delete did not remove the roster's rows
    // before giving up.
    EXPECT_EQ(school.count("SELECT COUNT(*) FROM duty_time_slots WHERE duty_schedule_id = 1"), 2);
    // Unlocked again, the roster loses its history.
    school.sql("DELETE FROM puantaj_locks");
    // The flag follows the rows in puantaj_locks. Removing them by plain SQL, without a command on
    // the roster, is enough to turn it false and to let the delete below succeed.
    EXPECT_EQ(school.ok_json("get_duty_schedule", R"({"id":1})")["has_history"], false);
    school.ok("delete_duty_schedule", R"({"id":1})");
  }
}

// Listing the slots, cells, locks or capacities of a deleted roster gives an empty list, while
// getting or deleting the roster itself gives NOT_FOUND.
TEST(DutyRosters, DeleteTakesEverythingOfTheRoster) {
  // Both rosters hold teacher 1 on day 0 at location 1, so nothing but the roster tells the two
  // cells apart. Slots belong to one roster, which is why the second cell uses slot 3. It must
  // come back with its id 2 and all its values unchanged.
  test::run_cases(
      {
          {"slots, cells, locks and capacities go; the other roster keeps its",
           {ok("set_duty_assignment", test::cell_args(1, 1, 0, 1, 1)),
            ok("set_duty_assignment", test::cell_args(2, 1, 0, 1, 3)),
            ok("set_duty_lock", test::lock_args(1, 1, 0, true)),
            ok("set_duty_location_config", R"({"dutyScheduleId":1,"dutyLocationId":1,"requiredCount":2})"),
            ok("delete_duty_schedule", R"({"id":1})", "null"),
            ok("list_duty_time_slots", test::roster_id(1), "[]"),
            ok("list_duty_assignments", test::roster_id(1), "[]"),
            ok("list_duty_locks", test::roster_id(1), "[]"),
            ok("list_duty_location_configs", test::roster_id(1), "[]"),
            ok("list_duty_assignments", test::roster_id(2), json_list({test::cell_json(2, 2, 0, 1, 0, 1, 3)})),
            fails("delete_duty_schedule", R"({"id":1})", "NOT_FOUND"),
            fails("get_duty_schedule", R"({"id":1})", "NOT_FOUND")}},
      },
      test::duty_school());
}

}  // namespace
}  // namespace orv
