// Placing lessons by hand and listing the placed hours, through the real dispatcher on a
// real database file: create_schedule_assignment, replace_schedule_assignments,
// list_schedule_assignments.
#include <gtest/gtest.h>

#include "grid/edit_fixture.h"

namespace orv::test {
namespace {

// Writes the numbers as given, so values such as -1 or 700 reach the command and are judged there.
std::string create(int schedule, int lesson, int hour) {
  return R"({"scheduleId":)" + std::to_string(schedule) + R"(,"input":{"class_subject_id":)" + std::to_string(lesson) +
         R"(,"hour":)" + std::to_string(hour) + "}}";
}
// The items are passed as raw JSON because the command takes both forms, the pair [lesson, hour]
// and the object, and the cases use both.
std::string replace(int schedule, const std::string& items) {
  return R"({"scheduleId":)" + std::to_string(schedule) + R"(,"items":)" + items + "}";
}
// An assignment of version 1 as the answers write it. The id is part of the text, so the cases
// also pin the order in which rows were inserted.
std::string row(int id, int lesson, int hour) {
  return R"({"id":)" + std::to_string(id) + R"(,"schedule_id":1,"class_subject_id":)" + std::to_string(lesson) +
         R"(,"hour":)" + std::to_string(hour) + "}";
}
// The answer to a successful placement. The rows come back together with the warnings that did not
// stop it.
std::string placed(const std::string& rows, const std::string& warnings = "") {
  return R"({"created":[)" + rows + R"(],"warnings":[)" + warnings + "]}";
}


// The refusal of a placement, as the answer writes it.
std::string blocked(const std::string& blockers) {
  // Keys run alphabetically at every level of a refusal, so `class_id` stands before `kind`. In
  // the warnings of a successful answer `kind` comes first, so entries cannot be copied from one
  // form to the other.
  return R"({"details":{"blockers":[)" + blockers + R"(]},"error_code":"PLACEMENT_BLOCKED"})";
}
// The item `count` times, as a JSON array.
std::string repeated(const std::string& item, int count) {
  std::string list = "[";
  // The comma goes before each item but the first, which keeps the array valid JSON for any count.
  for (int i = 0; i < count; ++i) list += (i ? "," : "") + item;
  return list + "]";
}

// Names the lesson that already holds the hour, not the one that is refused. It therefore fits
// both lesson 10 placed twice and lesson 11 placed after 10.
const std::string kClassBusy10 = blocked(R"({"class_id":1,"class_subject_id":10,"kind":"class_busy","subject_id":1})");

// The order of the tests decides which error a caller sees. Version 9, lesson 999 and hour 700 are
// all wrong at once, and the hour is what gets reported. Lesson 14 at 699 has no teacher and no
// school hour, and the teacher is reported. Those faults have error codes of their own; a busy
// class or a lock comes back as PLACEMENT_BLOCKED with its list of blockers.
TEST(CreateScheduleAssignment, ChecksInTheirOrder) {
  const std::string c = "create_schedule_assignment";
  // The last text of a case is the grid expected after its calls: placements as lesson@hour behind
  // `a:`, then the locks of classes, teachers and classrooms behind `c:`, `t:` and `r:`.
  run_edit_cases({
      {"hours outside the week, before anything else", "",
       {fails(c, create(9, 999, 700), "HOUR_OUT_OF_RANGE", "hour"), fails(c, create(1, 10, -1), "HOUR_OUT_OF_RANGE", "hour")},
       "a: c: t: r:"},
      {"699 is in range but no school hour", "", {fails(c, create(1, 10, 699), "HOUR_NOT_IN_SCHOOL_HOURS", "hour")}, ""},
      {"an unknown version is not found, not a foreign-key failure", "",
       {fails(c, create(9, 10, 0), "NOT_FOUND")}, "a: c: t: r:"},
      {"an unknown lesson", "", {fails(c, create(1, 999, 0), "CLASS_SUBJECT_NOT_FOUND")}, ""},
      {"no teacher comes before the school-hour test", "", {fails(c, create(1, 14, 699), "TEACHER_NOT_ASSIGNED")}, ""},
      {"a class without that class hour", "", {fails(c, create(1, 13, 0), "HOUR_NOT_IN_CLASS_HOURS", "hour")}, ""},
      {"the lesson is already there", place(10, {0}), {refused(c, create(1, 10, 0), kClassBusy10)}, "a:10@0 c: t: r:"},
      {"a lock on an empty hour", class_lock(1, 3),
       {refused(c, create(1, 10, 3),
                blocked(R"({"entity_id":1,"kind":"locked_empty","scope":"class"})"))},
       "a: c:1@3 t: r:"},
  });
}

// Asking for 15 places 12, 15 and 16 together, and the ids 1, 2, 3 show that they are inserted in
// ascending order whichever was asked for. It is all or nothing: when a member is blocked, the
// lesson asked for is not written either.
TEST(CreateScheduleAssignment, PlacesTheLessonWithItsCoMoveSetAscending) {
  const std::string c = "create_schedule_assignment";
  // New ids continue after the rows of the setup: with 16 already at 100 and 101 as rows 1 and 2,
  // lessons 12 and 15 become rows 3 and 4. In the refused case lesson 22 stands at hour 0 in class
  // 2 with teacher 4, so 12 fails on the class and 16 on the teacher, and both are reported.
  run_edit_cases({
      {"alone", "", {ok(c, create(1, 10, 0), placed(row(1, 10, 0)))}, "a:10@0 c: t: r:"},
      // Asked for 12; the rows are written 10, 12, 19, as their ids show.
      {"a set of three", kTrio,
       {ok(c, create(1, 15, 0), placed(row(1, 12, 0) + "," + row(2, 15, 0) + "," + row(3, 16, 0)))},
       "a:12@0 15@0 16@0 c: t: r:"},
      {"a member already at the hour stays as it is", kTrio + place(16, {0}),
       {ok(c, create(1, 15, 0), placed(row(2, 12, 0) + "," + row(3, 15, 0)))}, "a:12@0 15@0 16@0 c: t: r:"},
      {"a member with all its weekly hours placed does not move", kTrio + place(16, {100, 101}),
       {ok(c, create(1, 15, 0), placed(row(3, 12, 0) + "," + row(4, 15, 0)))}, "a:12@0 15@0 16@100 16@101 c: t: r:"},
      {"the lesson asked for goes in even with all its hours placed", place(25, {100, 101}),
       {ok(c, create(1, 25, 0), placed(row(3, 25, 0), R"({"kind":"pattern_days_exceeded","days":2,"max_days":1})"))}, ""},
      {"a blocked member refuses the whole placement", kTrio + place(22, {0}),
       {refused(c, create(1, 15, 0),
                blocked(R"({"class_id":2,"class_subject_id":12,"inner":{"class_id":2,"class_subject_id":22,"kind":"class_busy","subject_id":5},"kind":"group_member_blocked"},)"
                        R"({"class_id":1,"class_subject_id":16,"inner":{"class_id":2,"class_subject_id":22,"kind":"teacher_busy","subject_id":5,"teacher_id":4},"kind":"group_member_blocked"})"))},
       "a:22@0 c: t: r:"},
      {"warnings do not stop it and come back",
       "INSERT INTO schedule_blocked_hours (schedule_id, hour) VALUES (1, 0);",
       {ok(c, create(1, 10, 0),
           placed(row(1, 10, 0),
                  R"({"kind":"blocked_hour","scope":"global","class_id":null,"subject_id":null,"teacher_id":null,"soft":false})"))},
       "a:10@0 c: t: r:"},
      {"locks are not touched", teacher_lock(1, 0) + place(12, {0}) + lesson_group(1, {10, 12}),
       {ok(c, create(1, 10, 0))}, "a:10@0 12@0 c: t:1@0 r:"},
  });
}

// The items are placed in turn on a grid emptied first, each judged against the items before it.
// So [10,3] followed by [11,3] fails on the second item, with lesson 10 as the one in the way. A
// failure at any item must bring back the old placements.
TEST(ReplaceScheduleAssignments, ItemsAreCheckedOneAfterAnother) {
  const std::string r = "replace_schedule_assignments";
  const std::string before = place(10, {0}) + place(11, {1}) + class_lock(2, 7);
  // The state expected after each refusal: both old placements and the lock, with nothing of the
  // items that had passed before the failing one.
  const std::string kept = "a:10@0 11@1 c:2@7 t: r:";
  // Ids follow the order of the items and the answer follows the hours. The old rows had ids 1 and
  // 2, so 10, 11 and 12 get 3, 4 and 5, and the answer lists 11 at 0, 12 at 2 and 10 at 5. The
  // extra key `x` is ignored. The size limit is 16 lessons times 40 school hours, 640, so 641
  // items are refused.
  run_edit_cases({
      {"empty: every placement goes, the locks stay", before, {ok(r, replace(1, "[]"), "[]")}, "a: c:2@7 t: r:"},
      {"the answer lists every placed hour by hour, with new ids", before,
       {ok(r, replace(1, R"([{"class_subject_id":10,"hour":5},[11,0],{"class_subject_id":12,"hour":2,"x":1}])"),
           "[" + row(4, 11, 0) + "," + row(5, 12, 2) + "," + row(3, 10, 5) + "]")},
       "a:11@0 12@2 10@5 c:2@7 t: r:"},
      {"no co-placed lessons are added", kTrio, {ok(r, replace(1, "[[15,0]]"), "[" + row(1, 15, 0) + "]")},
       "a:15@0 c: t: r:"},
      {"two lessons of one class at one hour", before,
       {refused(r, replace(1, "[[10,3],[11,3]]"),
                kClassBusy10)},
       kept},
      {"two groups of one division may share an hour", before, {ok(r, replace(1, "[[15,3],[16,3]]"))},
       "a:15@3 16@3 c:2@7 t: r:"},
      {"the same item twice", before, {refused(r, replace(1, "[[10,3],[10,3]]"), kClassBusy10)}, kept},
      {"a failing item keeps the old grid whole", before,
       {fails(r, replace(1, "[[10,3],[11,700]]"), "HOUR_OUT_OF_RANGE", "hour"),
        fails(r, replace(1, "[[10,3],[999,4]]"), "CLASS_SUBJECT_NOT_FOUND"),
        fails(r, replace(1, "[[10,3],[14,4]]"), "TEACHER_NOT_ASSIGNED"),
        fails(r, replace(1, "[[10,3],[13,4]]"), "HOUR_NOT_IN_CLASS_HOURS", "hour"),
        fails(r, replace(1, "[[10,3],[12,8]]"), "HOUR_NOT_IN_SCHOOL_HOURS", "hour")},
       kept},
      {"warnings are dropped", "INSERT INTO schedule_blocked_hours (schedule_id, hour) VALUES (1, 0);",
       {ok(r, replace(1, "[[10,0]]"), "[" + row(1, 10, 0) + "]")}, ""},
      {"an unknown version is not found, even with no items", "",
       {fails(r, replace(9, "[]"), "NOT_FOUND"), fails(r, replace(9, "[[10,0]]"), "NOT_FOUND")}, ""},
      {"more items than lessons times school hours, before the lock", "",
       {fails(r, replace(1, repeated("[10,0]", 16 * 40 + 1)), "VALIDATION_FAILED", "items")}, ""},
  });
}

// A replace judges the locks by the grid it replaces: a lesson a lock held may come back
// to its hour; the hour stays closed to every other lesson while it is empty.
TEST(ReplaceScheduleAssignments, LockedLessonsComeBackToTheirHours) {
  const std::string r = "replace_schedule_assignments";
  // One lesson under each kind of lock, 10 for the class, 12 for the teacher and 18 for the
  // classroom, and a lock on teacher 3 at hour 6 over no lesson at all.
  const std::string held = place(10, {3}) + class_lock(1, 3) + place(12, {4}) + teacher_lock(1, 4) + place(18, {5}) +
                           classroom_lock(1, 5) + teacher_lock(3, 6);
  // Shared by the expected grids, since neither a successful nor a refused replace may change the
  // locks.
  const std::string locks = " c:1@3 t:1@4 3@6 r:1@5";
  const auto locked_empty = [](const char* scope, int id) {
    return blocked(R"({"entity_id":)" + std::to_string(id) + R"(,"kind":"locked_empty","scope":")" + scope + R"("})");
  };
  // What a lock held is remembered for the lesson and not for the hour. After 10 is back at hour
  // 3, lesson 11 still gets `locked_empty` besides `class_busy`. Lesson 19 is refused at 6 because
  // that lock held nothing in the old grid. In the last case the three lessons return one by one,
  // each as a lesson held by the lock on its own class.
  run_edit_cases({
      {"every held lesson back at its hour", held, {ok(r, replace(1, "[[10,3],[12,4],[18,5]]"))},
       "a:10@3 12@4 18@5" + locks},
      {"another lesson of the locked class", held, {refused(r, replace(1, "[[11,3]]"), locked_empty("class", 1))},
       "a:10@3 12@4 18@5" + locks},
      {"another lesson of the locked teacher", held, {refused(r, replace(1, "[[23,4]]"), locked_empty("teacher", 1))}, ""},
      {"another lesson in the locked classroom", held, {refused(r, replace(1, "[[10,5]]"),
                                                                 blocked(R"({"entity_id":1,"kind":"locked_empty","scope":"classroom"})"))},
       ""},
      {"a lock that held nothing holds nothing now", held, {refused(r, replace(1, "[[19,6]]"), locked_empty("teacher", 3))},
       ""},
      {"once the held lesson is back, another is busy there", held,
       {refused(r, replace(1, "[[10,3],[11,3]]"),
                blocked(R"({"class_id":1,"class_subject_id":10,"kind":"class_busy","subject_id":1},)"
                        R"({"entity_id":1,"kind":"locked_empty","scope":"class"})"))},
       ""},
      {"held members of a co-move set", kTrio + place(12, {3}) + place(15, {3}) + place(16, {3}) + class_lock(1, 3) + class_lock(2, 3),
       {ok(r, replace(1, "[[12,3],[15,3],[16,3]]"))}, "a:12@3 15@3 16@3 c:1@3 2@3 t: r:"},
  });
}

TEST(ListScheduleAssignments, RowsByHour) {
  GridSchool school;
  EXPECT_EQ(school.ok("list_schedule_assignments", R"({"scheduleId":1})"), "[]");
  // Listing an unknown version gives an empty list, unlike creating and replacing, which answer
  // NOT_FOUND.
  EXPECT_EQ(school.ok("list_schedule_assignments", R"({"scheduleId":9})"), "[]");
  // Inserted out of hour order: lesson 11 at hour 0 is the fourth row, so finding id 4 first shows
  // that the list is sorted by hour and not by id.
  school.sql(place(10, {300, 2}) + place(12, {2}) + place(11, {0}));
  const std::string answer = school.ok("list_schedule_assignments", R"({"scheduleId":1})");
  // Checks only the beginning, because two rows share hour 2 and their order among themselves is
  // left open.
  EXPECT_TRUE(answer.starts_with(R"([{"id":4,"schedule_id":1,"class_subject_id":11,"hour":0},{"id":)")) << answer;
  std::vector<std::int64_t> hours;
  for (const auto& row : Json::parse(answer)) hours.push_back(row["hour"]);
  EXPECT_EQ(hours, (std::vector<std::int64_t>{0, 2, 2, 300}));
  // A version number sent as a string is rejected and not converted.
  EXPECT_EQ(school.call("list_schedule_assignments", R"({"scheduleId":"1"})").kind, Answer::Rejected);
}

}  // namespace
}  // namespace orv::test
