// The duty document read from a real database: lessons of the chosen timetable version
// decide the teachers' days, and the answer's rows are judged against the document.
#include "core/commands/duty/duty_solve_input.h"
#include "core/duty/duty_answer.h"
#include "duty.h"
#include "support/coded.h"

namespace orv {
namespace {

// Two timetable versions (51 and 52); teacher 1 teaches Monday periods 1 and 4 in version 1 (and
// shares Tuesday's lesson with teacher 2); version 2 places nothing.
void add_lessons(test::School& school) {
  // Both teachers hang on class_subjects row 901, so each of the three lessons placed in version
  // 51 counts for both of them. The rows go in parents first, because the later inserts refer to
  // ids made by the earlier ones.
  school.sql(
      "DELETE FROM school_hours;"
      "INSERT INTO school_hours (hour) VALUES (1), (2), (3), (4), (101), (102), (201), (202);"
      "INSERT INTO schedules (id, name) VALUES (51, 'Güz'), (52, 'Boş');"
      "INSERT INTO subjects (id, name, code, weekly_hours) VALUES (901, 'Nöbet Matematik', 'NMAT', 4);"
      "INSERT INTO classes (id, name) VALUES (901, '9N');"
      "INSERT INTO class_subjects (id, class_id, subject_id) VALUES (901, 901, 901);"
      "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 901), (2, 901);"
      "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (51, 901, 1), (51, 901, 4),"
      " (51, 901, 102);");
}

// Each day of a teacher is worked out from the lessons on it. Day 0 has periods 1 and 4, so its
// spread is 4 - 1 = 3. Day 1 has a single lesson, so its spread is 0, and one lesson under a
// threshold of 2 makes it a last_resort day. Day 2 has none, and no_lesson_days "never" keeps it
// out of the teachers' lists.
TEST(DutySolveInput, LessonsOfTheChosenVersionDecideTheDays) {
  test::School school;
  for (const test::Step& s : test::duty_school()) school.ok(s.command, s.args);
  add_lessons(school);
  school.ok("set_duty_rules", R"({"dutyScheduleId":1,"rules":{"no_lesson_days":"never","few_lesson_days":"last_resort",)"
                              R"("few_lesson_threshold":2}})");
  // Location 1 gets no such row and is still expected in the document with a count of 1.
  school.ok("set_duty_location_config", R"({"dutyScheduleId":1,"dutyLocationId":2,"requiredCount":3})");
  school.ok("set_duty_assignment", test::cell_args(1, 3, 2, 1, 1, 0));
  // The lock turns teacher 3's cell into a fixed duty. That teacher has no lessons and is sent
  // with an empty day list just to carry it.
  school.ok("set_duty_lock", test::lock_args(1, 3, 2, true, "0"));

  auto in = duty_solve_input::load(school.pool(), 1, 51, 0);
  ASSERT_TRUE(in.ok()) << to_diagnostic(in.error());
  EXPECT_EQ(duty::duty_input_to_json(*in),
            R"({"days":[0,1,2],"locations":[{"location_id":1,"count":1},{"location_id":2,"count":3}],)"
            R"("teachers":[{"teacher_id":1,"days":[{"day":0,"spread":3},{"day":1,"spread":0,"last_resort":1}]},)"
            R"({"teacher_id":2,"days":[{"day":0,"spread":3},{"day":1,"spread":0,"last_resort":1}]},)"
            R"({"teacher_id":3,"days":[]}],"assigned":[{"teacher_id":3,"day":2,"location_id":1}],)"
            R"("time_limit_seconds":10,"day_rules":true})");

  // Version 52 places nothing: no teacher has a day, only the fixed duty stays.
  auto empty = duty_solve_input::load(school.pool(), 1, 52, 0);
  ASSERT_TRUE(empty.ok());
  // Teachers 1 and 2 drop out entirely, since they have neither a day nor a fixed duty. The size
  // is asserted first because the next line indexes the vector.
  ASSERT_EQ(empty->teachers.size(), 1u);
  EXPECT_EQ(empty->teachers[0].teacher_id, 3);
}

// A missing roster gives the bare code, while a missing timetable version also names its field, so
// a caller can tell the two apart.
TEST(DutySolveInput, UnknownRosterOrVersionIsNotFound) {
  test::School school;
  for (const test::Step& s : test::duty_school()) school.ok(s.command, s.args);
  add_lessons(school);
  EXPECT_EQ(test::coded(duty_solve_input::load(school.pool(), 9, 51, 0)), "NOT_FOUND");
  EXPECT_EQ(test::coded(duty_solve_input::load(school.pool(), 1, 59, 0)), "NOT_FOUND/lessonScheduleId");
}

// Rows read teacher, day, location. Teacher 7 has no days on offer, so a row for that teacher
// passes only as an exact repeat of a fixed duty, even on day 5 at location 3, which the document
// lists nowhere else.
TEST(DutyAnswerCheck, EveryRowMustFitTheDocument) {
  duty::DutyInput in;
  in.days = {0, 1};
  in.locations = {{1, 1}, {2, 2}};
  in.teachers = {{5, {{0, 0, 0}, {1, 0, 0}}}, {6, {{0, 0, 0}}}, {7, {}}};
  in.assigned = {{7, 1, 1}, {7, 5, 3}};  // Saturday at a location not sent
  using R = std::vector<DutyAssignmentOut>;
  // The counts hold for each day and location: two rows at location 2 on day 0 just fill its count
  // of 2, while two at location 1 on day 1 exceed its count of 1. An empty answer passes although
  // it leaves out the fixed duties.
  struct Case {
    const char* name;
    R rows;
    bool ok;
  } cases[] = {
      {"fits", {{5, 0, 2}, {6, 0, 2}, {7, 1, 1}, {7, 5, 3}, {5, 1, 2}}, true},
      {"nothing", {}, true},
      {"teacher not sent", {{8, 0, 1}}, false},
      {"day not offered", {{6, 1, 2}}, false},
      {"location not sent", {{5, 0, 3}}, false},
      {"fixed teacher-day elsewhere", {{7, 5, 1}}, false},
      {"two rows a teacher-day", {{5, 0, 1}, {5, 0, 2}}, false},
      {"over the count", {{5, 1, 1}, {7, 1, 1}}, false},
      {"day past the document", {{5, 2, 1}}, false},
  };
  for (const Case& c : cases) {
    auto got = duty::check_duty_answer(in, c.rows);
    EXPECT_EQ(got.ok(), c.ok) << c.name;
    if (!got.ok()) {
      EXPECT_EQ(test::coded(got), "SOLVER_INVALID_OUTPUT") << c.name;
    }
  }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// week/teacher/day/location/slot of every cell of roster 1.
std::string cells_of(test::School& school) {
  // The fixed sort order lets two snapshots be compared as plain strings.
  auto rows = school.pool().query_all<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>>(
      "SELECT week, teacher_id, day, duty_location_id, time_slot_id FROM duty_assignments WHERE duty_schedule_id = 1"
      " ORDER BY week, teacher_id, day, time_slot_id");
  std::string out;
  for (auto [w, t, d, l, s] : *rows) out += test::n(w) + "/" + test::n(t) + "/" + test::n(d) + "/" + test::n(l) + "/" + test::n(s) + " ";
  return out;
}

TEST(DutySolveWrite, UnlockedCellsGiveWayAndEveryFaultLeavesTheRosterAsItWas) {
  test::School school;
  for (const test::Step& s : test::duty_school()) school.ok(s.command, s.args);
  add_lessons(school);
  school.ok("set_duty_cycle", test::cycle_args(1, 2, "location"));
  school.ok("set_duty_assignment", test::cell_args(1, 3, 2, 1, 2, 1));  // locked, in the second slot
  school.ok("set_duty_lock", test::lock_args(1, 3, 2, true, "1"));
  school.ok("set_duty_assignment", test::cell_args(1, 1, 4, 2, 2, 0));  // unlocked: goes
  const std::string before = cells_of(school);
  // The document remembers the cycle it was read under, two weeks rotating by location, and
  // write_answer compares that with the roster as it stands at the time of writing.
  auto in = duty_solve_input::load(school.pool(), 1, 51, 0);
  ASSERT_TRUE(in.ok());
  using R = std::vector<DutyAssignmentOut>;
  // Teacher 1 on Monday of week 1 (engine day 7) at location 2; the fixed cell comes back.
  const R rows = {{1, 7, 2}, {2, 0, 1}, {3, 9, 1}};

  // Teacher 1 has no lesson on day 2, so the row is refused before the unlocked cell is cleared.
  EXPECT_EQ(test::coded(duty_solve_input::write_answer(school.pool(), 1, *in, R{{1, 2, 1}})), "SOLVER_INVALID_OUTPUT");
  EXPECT_EQ(cells_of(school), before);
  // A new rotation alone makes the document stale, even with the number of weeks unchanged.
  school.ok("set_duty_cycle", test::cycle_args(1, 2, "day_and_location"));
  EXPECT_EQ(test::coded(duty_solve_input::write_answer(school.pool(), 1, *in, rows)), "DUTY_CYCLE_CHANGED");
  school.ok("set_duty_cycle", test::cycle_args(1, 3, "location"));
  EXPECT_EQ(test::coded(duty_solve_input::write_answer(school.pool(), 1, *in, rows)), "DUTY_CYCLE_CHANGED");
  // With the old cycle back, the same document is accepted again below.
  school.ok("set_duty_cycle", test::cycle_args(1, 2, "location"));
  EXPECT_EQ(cells_of(school), before);

  auto count = duty_solve_input::write_answer(school.pool(), 1, *in, rows);
  ASSERT_TRUE(count.ok()) << to_diagnostic(count.error());
  EXPECT_EQ(*count, 3u);
  // Engine days split into week and day by sevens: 7 is week 1 day 0, and 9 is week 1 day 2. New
  // cells land in slot 1, the locked one keeps slot 2, and the unlocked cell of teacher 1 on day 4
  // is gone.
  EXPECT_EQ(cells_of(school), "0/2/0/1/1 1/1/0/2/1 1/3/2/1/2 ");
}

}  // namespace
}  // namespace orv
