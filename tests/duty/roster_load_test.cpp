// The whole of one roster in one read, as the duty solve and the roster screens take it.
#include "core/commands/duty/duty_roster.h"
#include "core/duty/roster_rules.h"
#include "duty.h"
#include "support/coded.h"

namespace orv {
namespace {

TEST(DutyRosterLoad, EverythingOfOneRosterAndNothingOfAnother) {
  test::School school;
  for (const test::Step& s : test::duty_school()) school.ok(s.command, s.args);
  // Weeks count from 0, so a cycle of two gives the cell and the lock in week 1 below a place.
  school.ok("set_duty_cycle", test::cycle_args(1, 2, "day_and_location"));
  school.ok("set_duty_rules", R"({"dutyScheduleId":1,"rules":{"no_lesson_days":"any","few_lesson_days":"never",)"
                              R"("few_lesson_threshold":3}})");
  school.ok("set_duty_location_config", R"({"dutyScheduleId":1,"dutyLocationId":2,"requiredCount":0})");
  // This row belongs to the other roster. If it leaked into the read, location 1 would show 5
  // instead of 1.
  school.ok("set_duty_location_config", R"({"dutyScheduleId":2,"dutyLocationId":1,"requiredCount":5})");
  // The week 1 cell is stored before the week 0 one, so the expected order cannot come from the
  // order of insertion.
  school.ok("set_duty_assignment", test::cell_args(1, 2, 3, 1, 2, 1));
  school.ok("set_duty_assignment", test::cell_args(1, 1, 0, 2, 1, 0));
  school.ok("set_duty_assignment", test::cell_args(2, 1, 0, 1, 3, 0));
  school.ok("set_duty_lock", test::lock_args(1, 3, 4, true, "1"));
  // A row past the cycle, as only an older program could have left it, counts for nothing.
  school.sql("INSERT INTO duty_locks (duty_schedule_id, week, teacher_id, day) VALUES (1, 3, 1, 1);");

  auto conn = school.pool().acquire();
  ASSERT_TRUE(conn.ok());
  auto loaded = duty_roster::load(conn->connection(), 1);
  ASSERT_TRUE(loaded.ok()) << to_diagnostic(loaded.error());
  const DutyRoster& r = *loaded;
  EXPECT_EQ(r.schedule.name, "Güz");
  EXPECT_EQ(r.schedule.cycle_weeks, 2);
  EXPECT_EQ(r.schedule.rotation, DutyRotation::DayAndLocation);
  EXPECT_EQ(r.rules.few_lesson_threshold, 3);
  EXPECT_EQ(r.rules.no_lesson_days, DutyDayRule::Any);
  // The rules set above do not mention this field, and it is expected to be true all the same.
  EXPECT_TRUE(r.rules.prefer_long_day);
  ASSERT_EQ(r.slots.size(), 2u);
  EXPECT_EQ(r.slots[0].name, "Sabah");
  ASSERT_EQ(r.locations.size(), 2u);
  EXPECT_EQ(r.locations[0].name, "Bahçe");
  // A location without a capacity row counts as 1, while a stored 0 stays 0 and must not be taken
  // for a missing row.
  EXPECT_EQ(duty::effective_capacity(r.capacities, 1), 1);
  EXPECT_EQ(duty::effective_capacity(r.capacities, 2), 0);
  ASSERT_EQ(r.cells.size(), 2u);
  EXPECT_EQ(r.cells[0].teacher_id, 1);  // week 0 first
  EXPECT_EQ(r.cells[1].week, 1);
  // Week 3 lies outside weeks 0 and 1, so its lock is dropped and one remains.
  ASSERT_EQ(r.locks.size(), 1u);
  EXPECT_EQ(r.locks[0].teacher_id, 3);

  EXPECT_EQ(test::coded(duty_roster::load(conn->connection(), 9)), "NOT_FOUND");
}

}  // namespace
}  // namespace orv
