// Two commands at once on one roster: whatever order the write lock gives them, the
// roster's invariants hold afterwards, and a create or rename answers the row it wrote.
#include <string>

#include "duty.h"

namespace orv {
namespace {

using test::Answer;
using test::cell_args;
using test::lock_args;

constexpr int kRounds = 25;

std::string error_of(const Answer& a) { return a.kind == Answer::Resolved ? "ok" : a.json; }

// A shorter cycle and a cell or lock in the week it drops, sent together: the cell or
// lock is refused, or stored first and then dropped with its week. None is left past the
// cycle's end.
TEST(DutyConcurrency, ShrinkingTheCycleBesideCellsAndLocks) {
  test::School school(4);
  for (const test::Step& s : test::duty_school()) school.ok(s.command, s.args);
  const std::string refused = R"({"error_code":"FIELD_OUT_OF_RANGE","field":"week"})";
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    school.ok("set_duty_cycle", test::cycle_args(1, 3));
    auto cell = school.start("set_duty_assignment", cell_args(1, 1 + round % 3, round % 7, 1, 1, 2));
    auto shrink = school.start("set_duty_cycle", test::cycle_args(1, 2));
    auto lock = school.start("set_duty_lock", lock_args(1, 1 + round % 3, round % 7, true, "2"));
    Answer c = cell.get(), s = shrink.get(), l = lock.get();
    EXPECT_EQ(s.kind, Answer::Resolved) << s.json;
    EXPECT_THAT(error_of(c), testing::AnyOf("ok", refused));
    EXPECT_THAT(error_of(l), testing::AnyOf("ok", refused));
    EXPECT_EQ(school.count("SELECT COUNT(*) FROM duty_assignments a JOIN duty_schedules s ON s.id = a.duty_schedule_id "
                           "WHERE a.week >= s.cycle_weeks"),
              0);
    EXPECT_EQ(school.count("SELECT COUNT(*) FROM duty_locks l JOIN duty_schedules s ON s.id = l.duty_schedule_id "
                           "WHERE l.week >= s.cycle_weeks"),
              0);
  }
}

// The same teacher-day placed twice at once, in the two slots: one cell is left.
TEST(DutyConcurrency, OneDutyPerTeacherAndDayAtOnce) {
  test::School school(4);
  for (const test::Step& s : test::duty_school()) school.ok(s.command, s.args);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const int day = round % 7;
    auto morning = school.start("set_duty_assignment", cell_args(1, 1, day, 1, 1));
    auto noon = school.start("set_duty_assignment", cell_args(1, 1, day, 2, 2));
    EXPECT_EQ(morning.get().kind, Answer::Resolved);
    EXPECT_EQ(noon.get().kind, Answer::Resolved);
    EXPECT_EQ(school.count("SELECT COUNT(*) FROM duty_assignments WHERE teacher_id = 1 AND day = " + test::n(day)), 1);
  }
}

// A create and a delete of the row it will make, at once: the delete finds nothing or
// takes the row, but the create answers the row it wrote either way.
TEST(DutyConcurrency, ACreateAnswersTheRowItWrote) {
  test::School school(4);
  school.ok("create_duty_schedule", test::roster_args("Güz"));  // slots 1 and 2
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const std::string id = test::n(round + 1);
    const std::string name = "Yer " + id;
    auto create = school.start("create_duty_location", test::location_input(name, "Y" + id));
    auto remove = school.start("delete_duty_location", "{\"id\":" + id + "}");
    Answer c = create.get();
    remove.get();
    EXPECT_EQ(c.kind, Answer::Resolved) << c.json;
    EXPECT_EQ(test::without_time_stamps(c.json), test::location_json(round + 1, name, "Y" + id));

    const std::string slot_id = test::n(round + 3);
    auto slot = school.start("create_duty_time_slot", R"({"dutyScheduleId":1,"name":")" + name + "\"}");
    auto drop = school.start("delete_duty_time_slot", "{\"id\":" + slot_id + "}");
    Answer s = slot.get();
    drop.get();
    EXPECT_EQ(test::without_time_stamps(s.json), test::slot_json(round + 3, 1, name));
  }
}

}  // namespace
}  // namespace orv
