// The cells and locked teacher-days of a roster: the order of the checks, the week range
// of each cycle, one duty per teacher and day, and a slot of another roster.
#include <string>

#include "duty.h"

namespace orv {
namespace {

using test::cell_args;
using test::cell_json;
using test::fails;
using test::json_list;
using test::lock_args;
using test::lock_json;
using test::ok;

// The week range of each cycle length, for cells and for locks alike.
TEST(DutyCells, WeekRangePerCycle) {
  // Each cycle length gets a school of its own, because the row counts at the end of the loop body
  // would otherwise include the rows of the shorter cycles.
  for (int cycle = 1; cycle <= 4; ++cycle) {
    SCOPED_TRACE(cycle);
    test::School school;
    for (const test::Step& s : test::duty_school()) school.ok(s.command, s.args);
    school.ok("set_duty_cycle", test::cycle_args(1, cycle));
    // The values reach one step past both ends of the longest cycle. With a cycle of 2, weeks 0
    // and 1 are accepted and -1, 2, 3 and 4 refused; with a cycle of 4, just -1 and 4 are refused.
    for (int week : {-1, 0, 1, 2, 3, 4}) {
      SCOPED_TRACE(week);
      bool inside = week >= 0 && week < cycle;
      const std::string refused = R"({"error_code":"FIELD_OUT_OF_RANGE","field":"week"})";
      // The week doubles as the day, except that -1 uses day 0: a day of -1 would be refused for
      // the day before the week is looked at. The -1 does go out as the week, since cell_args
      // leaves the key out just for its default of -100.
      test::Answer cell = school.call("set_duty_assignment", cell_args(1, 1, week >= 0 ? week : 0, 1, 1, week));
      // The day can stay 0 throughout, because locks of different weeks are separate rows.
      test::Answer lock = school.call("set_duty_lock", lock_args(1, 1, 0, true, test::n(week)));
      // Turning a resolved answer into "ok" lets one comparison cover both outcomes, and a failure
      // prints the error that came back. The sent commands may be refused, hence call and not ok.
      EXPECT_EQ(cell.kind == test::Answer::Resolved ? "ok" : cell.json, inside ? "ok" : refused);
      EXPECT_EQ(lock.kind == test::Answer::Resolved ? "ok" : lock.json, inside ? "ok" : refused);
    }
    // One row per accepted week, so a cycle of 3 leaves 3 cells and 3 locks; a refused week that
    // had still written something would raise the count.
    EXPECT_EQ(school.count("SELECT COUNT(*) FROM duty_assignments"), cycle);
    EXPECT_EQ(school.count("SELECT COUNT(*) FROM duty_locks"), cycle);
  }
}

// Which check answers first: the day, then the roster, then the week, then the slot.
TEST(DutyCells, TheOrderOfTheChecks) {
  const std::string no_roster = R"({"error_code":"NOT_FOUND"})";
  const std::string bad_day = R"({"error_code":"FIELD_OUT_OF_RANGE","field":"day"})";
  const std::string bad_week = R"({"error_code":"FIELD_OUT_OF_RANGE","field":"week"})";
  const std::string bad_slot = R"({"error_code":"NOT_FOUND","field":"time_slot_id"})";
  // A cell and a lock share one expected answer because both commands check day, roster and week
  // in the same order. The slot exists for cells alone.
  struct Row {
    const char* what;
    std::string cell, lock;  // arguments
    std::string expect;
  };
  // Apart from the row with a good day, each row breaks two rules at once, and the answer names
  // the one checked first. Day 6 is the last valid day, so that row gets as far as the missing
  // roster 9. In the last row, week 1 lies outside roster 1's one-week cycle and slot 3 belongs to
  // roster 2; the week answers.
  for (const Row& r : std::vector<Row>{
           {"day 7 before a missing roster", cell_args(9, 1, 7, 1, 1), lock_args(9, 1, 7, true), bad_day},
           {"day -1 before a missing roster", cell_args(9, 1, -1, 1, 1), lock_args(9, 1, -1, false), bad_day},
           {"a missing roster before a bad week", cell_args(9, 1, 0, 1, 1, 5), lock_args(9, 1, 0, true, "5"), no_roster},
           {"a missing roster with a good day", cell_args(9, 1, 6, 1, 1), lock_args(9, 1, 6, true), no_roster},
           {"a bad week before a foreign slot", cell_args(1, 1, 0, 1, 3, 1), lock_args(1, 1, 0, true, "1"), bad_week},
       }) {
    SCOPED_TRACE(r.what);
    test::School school;
    for (const test::Step& s : test::duty_school()) school.ok(s.command, s.args);
    EXPECT_EQ(school.call("set_duty_assignment", r.cell).json, r.expect);
    EXPECT_EQ(school.call("set_duty_lock", r.lock).json, r.expect);
    // Counts cannot be negative, so a sum of 0 means that neither table got a row.
    EXPECT_EQ(school.count("SELECT COUNT(*) FROM duty_assignments") + school.count("SELECT COUNT(*) FROM duty_locks"), 0);
  }
}

// A new cell takes the place of the one its teacher has in the same week and on the same day,
// whatever its slot or location. Locks and capacities do not stand in its way, and a refused cell
// leaves the earlier one as it was.
TEST(DutyCells, OneDutyPerTeacherAndDay) {
  // The helpers order their numbers differently: cell_args takes roster, teacher, day, location,
  // slot, week, and cell_json takes id, roster, week, teacher, day, location, slot. The ids show
  // how replacing works: in the second case the fourth cell gets id 4 and id 1 disappears, so the
  // old row is removed and not updated. Where a foreign slot, location or teacher is refused, id 1
  // is still listed, so removal and insertion succeed or fail together.
  test::run_cases(
      {
          {"no week is week 0; Sunday is a day",
           {ok("set_duty_assignment", cell_args(1, 1, 6, 1, 1), cell_json(1, 1, 0, 1, 6, 1, 1)),
            ok("list_duty_assignments", test::roster_id(1), json_list({cell_json(1, 1, 0, 1, 6, 1, 1)}))}},
          {"Öğlen replaces Sabah of the same teacher-day; other days and weeks stay",
           {ok("set_duty_cycle", test::cycle_args(1, 2)),
            ok("set_duty_assignment", cell_args(1, 1, 1, 1, 1, 0)),  // Tuesday, Sabah
            ok("set_duty_assignment", cell_args(1, 1, 2, 1, 1, 0)),  // Wednesday
            ok("set_duty_assignment", cell_args(1, 1, 1, 1, 1, 1)),  // Tuesday of week 1
            ok("set_duty_assignment", cell_args(1, 1, 1, 2, 2, 0), cell_json(4, 1, 0, 1, 1, 2, 2)),
            ok("list_duty_assignments", test::roster_id(1),
               json_list({cell_json(4, 1, 0, 1, 1, 2, 2), cell_json(2, 1, 0, 1, 2, 1, 1),
                          cell_json(3, 1, 1, 1, 1, 1, 1)}))}},
          {"the same teacher-day and slot with another location is a new row",
           {ok("set_duty_assignment", cell_args(1, 1, 0, 1, 1), cell_json(1, 1, 0, 1, 0, 1, 1)),
            ok("set_duty_assignment", cell_args(1, 1, 0, 2, 1), cell_json(2, 1, 0, 1, 0, 2, 1)),
            ok("list_duty_assignments", test::roster_id(1), json_list({cell_json(2, 1, 0, 1, 0, 2, 1)}))}},
          {"two teachers at one place, day and slot: no capacity is checked",
           {ok("set_duty_location_config", R"({"dutyScheduleId":1,"dutyLocationId":1,"requiredCount":1})"),
            ok("set_duty_assignment", cell_args(1, 1, 0, 1, 1)), ok("set_duty_assignment", cell_args(1, 2, 0, 1, 1)),
            ok("list_duty_assignments", test::roster_id(1),
               json_list({cell_json(1, 1, 0, 1, 0, 1, 1), cell_json(2, 1, 0, 2, 0, 1, 1)}))}},
          {"a locked teacher-day is replaced all the same; the lock stays",
           {ok("set_duty_lock", lock_args(1, 1, 0, true)), ok("set_duty_assignment", cell_args(1, 1, 0, 1, 1)),
            ok("set_duty_assignment", cell_args(1, 1, 0, 2, 2), cell_json(2, 1, 0, 1, 0, 2, 2)),
            ok("list_duty_locks", test::roster_id(1), json_list({lock_json(0, 1, 0)}))}},
          {"a slot of another roster changes nothing",
           {ok("set_duty_assignment", cell_args(1, 1, 0, 1, 1)),
            fails("set_duty_assignment", cell_args(1, 1, 0, 2, 3), "NOT_FOUND", "time_slot_id"),
            fails("set_duty_assignment", cell_args(1, 1, 0, 2, 99), "NOT_FOUND", "time_slot_id"),
            ok("list_duty_assignments", test::roster_id(1), json_list({cell_json(1, 1, 0, 1, 0, 1, 1)})),
            ok("list_duty_assignments", test::roster_id(2), "[]")}},
          {"an unknown location or teacher keeps the earlier cell",
           {ok("set_duty_assignment", cell_args(1, 1, 0, 1, 1)),
            fails("set_duty_assignment", cell_args(1, 1, 0, 9, 2), "FK_VIOLATION"),
            fails("set_duty_assignment", cell_args(1, 9, 0, 1, 2), "FK_VIOLATION"),
            ok("list_duty_assignments", test::roster_id(1), json_list({cell_json(1, 1, 0, 1, 0, 1, 1)}))}},
          {"a cell deleted twice; its lock stays",
           {ok("set_duty_assignment", cell_args(1, 1, 0, 1, 1)), ok("set_duty_lock", lock_args(1, 1, 0, true)),
            ok("delete_duty_assignment", R"({"id":1})", "null"), fails("delete_duty_assignment", R"({"id":1})", "NOT_FOUND"),
            ok("list_duty_locks", test::roster_id(1), json_list({lock_json(0, 1, 0)}))}},
          {"a roster that does not exist has no cells and no locks",
           {ok("list_duty_assignments", test::roster_id(9), "[]"), ok("list_duty_locks", test::roster_id(9), "[]")}},
      },
      test::duty_school());
}

// Locking and unlocking can both be repeated: a second lock adds no row, and unlocking a day that
// is not locked still answers null. Only locking needs the teacher to exist, as it alone writes a
// row that refers to one.
TEST(DutyLocks, LockAndUnlock) {
  // The second case raises the cycle to 2 first, because week 1 would be refused in a one-week
  // roster. Its locks go in as week 1, then teacher 3, then teacher 2 on days 4 and 0, so the
  // order of entry cannot pass for the expected order.
  test::run_cases(
      {
          {"no week and a null week are week 0; twice leaves one row",
           {ok("set_duty_lock", lock_args(1, 1, 3, true), "null"), ok("set_duty_lock", lock_args(1, 1, 3, true, "null")),
            ok("list_duty_locks", test::roster_id(1), json_list({lock_json(0, 1, 3)})),
            ok("set_duty_lock", lock_args(1, 1, 3, false), "null"), ok("list_duty_locks", test::roster_id(1), "[]"),
            ok("set_duty_lock", lock_args(1, 1, 3, false), "null")}},
          {"weeks are separate, and the list goes by week, teacher and day",
           {ok("set_duty_cycle", test::cycle_args(1, 2)), ok("set_duty_lock", lock_args(1, 2, 1, true, "1")),
            ok("set_duty_lock", lock_args(1, 3, 0, true, "0")), ok("set_duty_lock", lock_args(1, 2, 4, true, "0")),
            ok("set_duty_lock", lock_args(1, 2, 0, true, "0")),
            ok("list_duty_locks", test::roster_id(1),
               json_list({lock_json(0, 2, 0), lock_json(0, 2, 4), lock_json(0, 3, 0), lock_json(1, 2, 1)}))}},
          {"locking a day with a cell keeps the cell",
           {ok("set_duty_assignment", cell_args(1, 1, 0, 1, 1)), ok("set_duty_lock", lock_args(1, 1, 0, true)),
            ok("list_duty_assignments", test::roster_id(1), json_list({cell_json(1, 1, 0, 1, 0, 1, 1)}))}},
          {"an unknown teacher: locking fails, unlocking changes nothing",
           {fails("set_duty_lock", lock_args(1, 9, 0, true), "FK_VIOLATION"), ok("set_duty_lock", lock_args(1, 9, 0, false))}},
      },
      test::duty_school());
}

// The cells list by week, then teacher, day and slot, whatever order they came in.
TEST(DutyCells, ListOrder) {
  // Ids follow the order of entry, and the expected list runs 4, 3, 2, 1. A list sorted by id or
  // left in insertion order would therefore fail.
  test::run_cases(
      {
          {"week 1 after week 0, then teacher, day and slot",
           {ok("set_duty_cycle", test::cycle_args(1, 2)), ok("set_duty_assignment", cell_args(1, 1, 0, 1, 1, 1)),
            ok("set_duty_assignment", cell_args(1, 3, 0, 1, 2, 0)), ok("set_duty_assignment", cell_args(1, 2, 5, 2, 1, 0)),
            ok("set_duty_assignment", cell_args(1, 2, 1, 1, 2, 0)),
            ok("list_duty_assignments", test::roster_id(1),
               json_list({cell_json(4, 1, 0, 2, 1, 1, 2), cell_json(3, 1, 0, 2, 5, 2, 1), cell_json(2, 1, 0, 3, 0, 1, 2),
                          cell_json(1, 1, 1, 1, 0, 1, 1)}))}},
      },
      test::duty_school());
}

}  // namespace
}  // namespace orv
