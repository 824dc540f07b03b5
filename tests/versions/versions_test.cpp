// Timetable versions through the command table: create, update, delete, list and get, with
// the refusals of each and the default global settings row of a new version.
#include <string>

#include "versions.h"

namespace orv {
namespace {

using test::create_args;
using test::fails;
using test::ok;
using test::schedule_json;

// Joins n copies of the text, to build names that sit exactly at or just over the length limit; an
// n of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Versions, CreateGetListAndTheirRefusals) {
  // The letter takes two bytes in UTF-8, so this name is 100 characters but 200 bytes long. A
  // limit counted in bytes would refuse it.
  const std::string ğ100 = repeat("ğ", 100);
  // Ids start again at 1 in each case, so a case does not see the rows of another. An input may
  // also be sent as an array, read by position, with the absent dates taken as null. An end
  // without a start is blamed on effective_from, and an end before the start on effective_to.
  // Refused creates use up no id: after three of them the first accepted version is still number
  // 1.
  test::run_cases({
      {"an undated draft, listed newest first; names may repeat",
       {ok("list_schedules", "{}", "[]"), ok("create_schedule", create_args("A"), schedule_json(1, "A")),
        ok("create_schedule", create_args("A", "2025-09-01"), schedule_json(2, "A", "draft", "2025-09-01")),
        ok("create_schedule", R"({"input":["B"]})", schedule_json(3, "B")),
        ok("list_schedules", "{}",
           "[" + schedule_json(3, "B") + "," + schedule_json(2, "A", "draft", "2025-09-01") + "," +
               schedule_json(1, "A") + "]"),
        ok("get_schedule", R"({"id":2})", schedule_json(2, "A", "draft", "2025-09-01")),
        fails("get_schedule", R"({"id":9})", "NOT_FOUND")}},
      {"names are counted in characters and kept as sent",
       {ok("create_schedule", create_args(ğ100), schedule_json(1, ğ100)),
        fails("create_schedule", create_args(ğ100 + "ğ"), "FIELD_TOO_LONG", "name"),
        fails("create_schedule", create_args(""), "FIELD_REQUIRED", "name"),
        ok("create_schedule", create_args("   "), schedule_json(2, "   "))}},
      {"dates that are refused leave no row behind",
       {fails("create_schedule", create_args("A", "null", "2026-01-01"), "VALIDATION_FAILED", "effective_from"),
        fails("create_schedule", create_args("A", "2026-02-29"), "DATE_INVALID"),
        fails("create_schedule", create_args("A", "2026-03-01", "2026-02-28"), "VALIDATION_FAILED", "effective_to"),
        ok("create_schedule", create_args("A", "2026-03-01", "2026-03-01"),
           schedule_json(1, "A", "draft", "2026-03-01", "2026-03-01")),
        fails("create_schedule", create_args("B", "2026-03-01"), "VALIDITY_OVERLAP"),
        ok("list_schedules", "{}", "[" + schedule_json(1, "A", "draft", "2026-03-01", "2026-03-01") + "]")}},
  });
}

TEST(Versions, ANewVersionHasTheDefaultGlobalSettingsAndNothingElse) {
  test::School school;
  school.ok("create_schedule", create_args("A"));
  // The row is matched on its full content, so a single wrong default brings the count to 0. Three
  // switches start at 0 and the other limits are NULL, which has to be tested with IS NULL because
  // a comparison with = would never be true.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_global_configs WHERE schedule_id = 1 AND "
                         "teacher_max_gap IS NULL AND teacher_daily_max_lesson_hour IS NULL AND "
                         "pattern_min_gap IS NULL AND split_class_same_teacher_lessons = 0 AND "
                         "split_class_lesson_groups = 0 AND split_two_hour_blocks = 0 AND teacher_min_days IS NULL "
                         "AND teacher_max_days IS NULL AND teacher_weekly_max_free IS NULL AND "
                         "teacher_no_consecutive_days IS NULL AND teacher_daily_min_lesson_hour IS NULL"),
            1);
  // An end without a start is refused, and the count over the whole table shows that no settings
  // row was left behind for the refused version.
  school.call("create_schedule", create_args("B", "null", "2026-01-01"));
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_global_configs"), 1);
}

// After a refusal the version is read back, to show that a valid name sent along with a bad status
// or a bad date was not stored.
TEST(Versions, UpdateChangesNameStatusAndDatesTogetherOrNotAtAll) {
  // The list at the end creates version A, with id 1, before the steps of each case. B ends on
  // 2026-01-31, so A may not start that day but may start on 2026-02-01. When both name and status
  // are wrong, only the name is reported. Null dates turn a dated version back into an undated
  // one, and the today of the request must be a full date as well.
  test::run_cases(
      {
          {"status words are exact; the name's error comes first",
           {ok("update_schedule", R"({"id":1,"input":{"status":"solved"}})", schedule_json(1, "A", "solved")),
            fails("update_schedule", R"({"id":1,"input":{"name":"X","status":"Solved"}})", "FIELD_OUT_OF_RANGE",
                  "status"),
            fails("update_schedule", R"({"id":1,"input":{"status":""}})", "FIELD_OUT_OF_RANGE", "status"),
            fails("update_schedule", "{\"id\":1,\"input\":{\"name\":\"" + repeat("a", 101) + "\",\"status\":\"x\"}}",
                  "FIELD_TOO_LONG", "name"),
            ok("get_schedule", R"({"id":1})", schedule_json(1, "A", "solved"))}},
          {"a refused date change keeps the old name",
           {ok("create_schedule", create_args("B", "2025-09-01", "2026-01-31")),
            fails("update_schedule",
                  R"({"id":1,"input":{"name":"X","validity":{"today":"2026-01-01","effective_from":"2026-01-31"}}})",
                  "VALIDITY_OVERLAP"),
            ok("get_schedule", R"({"id":1})", schedule_json(1, "A")),
            ok("update_schedule",
               R"({"id":1,"input":{"name":"X","validity":{"today":"2026-01-01","effective_from":"2026-02-01"}}})",
               schedule_json(1, "X", "draft", "2026-02-01"))}},
          {"a version updated with its own dates is not compared with itself",
           {ok("update_schedule", test::validity_args(1, "2026-01-01", "2026-02-01", "2026-03-01")),
            ok("update_schedule", test::validity_args(1, "2026-01-01", "2026-02-01", "2026-03-01"),
               schedule_json(1, "A", "draft", "2026-02-01", "2026-03-01")),
            ok("update_schedule", test::validity_args(1, "2026-01-01", "null"), schedule_json(1, "A"))}},
          {"a missing version",
           {fails("update_schedule", R"({"id":7,"input":{"name":"X"}})", "NOT_FOUND"),
            fails("update_schedule", test::validity_args(7, "2026-01-01", "2026-02-01"), "NOT_FOUND"),
            fails("update_schedule", test::validity_args(1, "2026-1-01", "2026-02-01"), "DATE_INVALID")}},
      },
      {ok("create_schedule", create_args("A"))});
}

TEST(Versions, AnEmptyUpdateWritesNothingAndTheSameNameRenewsTheStamp) {
  test::School school;
  school.ok("create_schedule", create_args("A"));
  // The stamp is moved far into the past, so a renewal shows even when create and update fall
  // within the same clock tick.
  school.backdate("schedules");
  // The empty update has to come first: the one after it renews the stamp, and an unchanged stamp
  // could then no longer be seen.
  EXPECT_EQ(school.ok_json("update_schedule", R"({"id":1,"input":{}})")["updated_at"], "2000-01-01T00:00:00.000Z");
  EXPECT_NE(school.ok_json("update_schedule", R"({"id":1,"input":{"name":"A"}})")["updated_at"],
            "2000-01-01T00:00:00.000Z");
}

TEST(Versions, DeleteTakesEveryRowOfTheVersionAndIsRefusedWhileItHasHistory) {
  test::School school;
  school.ok("create_schedule", create_args("A"));
  // The second version is there to show that deleting the first leaves its neighbour's rows alone.
  school.ok("create_schedule", create_args("B"));
  // The class must exist before hours can be locked for it. Together with the blocked hour, this
  // gives version 1 rows in further tables that the delete has to clear.
  school.ok("create_class", R"({"input":{"name":"9-A","hours":[]}})");
  school.ok("bulk_set_schedule_class_locks", R"({"scheduleId":1,"classId":1,"hours":[3]})");
  school.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"hours":[4]})");

  // A substitution that ended without a substitute counts as history too, even for a version that
  // has no dates.
  test::add_substitution(school, 1, "2026-03-10", "no_sub");
  EXPECT_EQ(school.ok("get_schedule", R"({"id":1})"), schedule_json(1, "A", "draft", "null", "null", true));
  EXPECT_EQ(school.call("delete_schedule", R"({"id":1})").json, R"({"error_code":"SCHEDULE_LOCKED"})");
  // The substitution is removed before the month is locked, so the second refusal can come from
  // the locked month alone.
  school.sql("DELETE FROM substitutions");
  test::lock_month(school, "2026-02", 1);
  EXPECT_EQ(school.call("delete_schedule", R"({"id":1})").json, R"({"error_code":"SCHEDULE_LOCKED"})");
  // Only the month itself is deleted, yet the version then counts as free of history and can go.
  school.sql("DELETE FROM puantaj_locks");

  // A successful delete answers null; repeating it is an error, not a silent success.
  EXPECT_EQ(school.ok("delete_schedule", R"({"id":1})"), "null");
  EXPECT_EQ(school.call("delete_schedule", R"({"id":1})").json, R"({"error_code":"NOT_FOUND"})");
  // Looks for leftovers by the id of the deleted version; the table name is printed on failure to
  // tell which one kept a row.
  for (const char* table : {"schedule_global_configs", "schedule_class_locks", "schedule_blocked_hours"})
    EXPECT_EQ(school.count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE schedule_id = 1"), 0) << table;
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_global_configs WHERE schedule_id = 2"), 1);
  // The next version gets id 3, so the number of the deleted one is not handed out again here.
  EXPECT_EQ(school.ok("create_schedule", create_args("C")), schedule_json(3, "C"));
}

}  // namespace
}  // namespace orv
