// Grid snapshots and their restore through the real dispatcher on a real database file:
// get_schedule_grid_snapshot and restore_schedule_grid, and their round trip with
// replace_schedule_assignments.
#include <gtest/gtest.h>

#include "grid/edit_fixture.h"

namespace orv::test {
namespace {

// Both commands name the version as scheduleId. The read command needs nothing else, while
// restore() below nests the lists and the status under "snapshot".
std::string snapshot_of(int schedule) { return R"({"scheduleId":)" + std::to_string(schedule) + "}"; }
// The four lists are spliced in as raw JSON text, so a case can pass an odd or off-week list as it
// stands. The status gets its quotes here, so callers pass the bare word.
std::string restore(int schedule, const std::string& a, const std::string& c, const std::string& t,
                    const std::string& r, const std::string& status) {
  return R"({"scheduleId":)" + std::to_string(schedule) + R"(,"snapshot":{"assignments":)" + a +
         R"(,"class_locks":)" + c + R"(,"teacher_locks":)" + t + R"(,"classroom_locks":)" + r + R"(,"status":")" +
         status + R"("}})";
}
// The answer of a restore: "locks" is one sum over the class, teacher and classroom locks, not a
// count per list.
std::string counts(int assignments, int locks) {
  return R"({"assignments":)" + std::to_string(assignments) + R"(,"locks":)" + std::to_string(locks) + "}";
}

// Pairs (id, hour) for ids 1.. and every hour of the week, as a flat JSON list.
std::string many_pairs(int count) {
  // The pairs never repeat, which matters because a restore counts a repeated pair once. Index 699
  // gives (1,699) and index 700 gives (2,0).
  std::string list = "[";
  for (int i = 0; i < count; ++i) list += (i ? "," : "") + std::to_string(1 + i / 700) + "," + std::to_string(i % 700);
  return list + "]";
}

// The rows go in out of order, lesson 11 at hour 3 before lesson 10 at hour 0, so a correct answer
// has to come from sorting. Classroom lock 1@9 lies outside the school week, whose first day has
// hours 0 to 7.
const std::string kGrid = place(11, {3}) + place(10, {0}) + place(12, {0}) + class_lock(2, 0) + class_lock(1, 3) +
                          teacher_lock(2, 3) + teacher_lock(1, 0) + classroom_lock(1, 9) +
                          "UPDATE schedules SET status = 'solved' WHERE id = 1;";
// Hour sorts before id, hence class 2@0 ahead of class 1@3. This text has no status; that is read
// through the snapshot command.
const std::string kGridState = "a:10@0 12@0 11@3 c:2@0 1@3 t:1@0 2@3 r:1@9";

TEST(GridSnapshot, ReadsEveryListByHourThenId) {
  run_edit_cases({
      {"a grid", kGrid,
       {ok("get_schedule_grid_snapshot", snapshot_of(1),
           R"({"assignments":[10,0,12,0,11,3],"class_locks":[2,0,1,3],"teacher_locks":[1,0,2,3],"classroom_locks":[1,9],"status":"solved"})"),
        fails("get_schedule_grid_snapshot", snapshot_of(2), "NOT_FOUND")},
       ""},
  });
}

// Several requests carry two faults, and the code that comes back shows which check runs first:
// [1,700,2] is both odd and off the week and answers for its length. The two size cases sit one
// pair above the limit: 16 lessons x 40 school hours + 1 = 641, and 4 teachers x 700 hours + 1 =
// 2801. That last pair names teacher 5, who does not exist, yet the size is refused first.
TEST(RestoreScheduleGrid, RefusalsInTheirOrderChangeNothing) {
  const std::string r = "restore_schedule_grid";
  // The steps of one case share a school, so the grid compared at the end has been through each
  // refusal of that case.
  run_edit_cases({
      {"status words are exact, and come first", kGrid,
       {fails(r, restore(1, "[]", "[]", "[]", "[]", "Draft"), "VALIDATION_FAILED", "status"),
        fails(r, restore(1, "[1]", "[]", "[]", "[]", ""), "VALIDATION_FAILED", "status")},
       kGridState},
      {"an odd list before any hour", kGrid,
       {fails(r, restore(1, "[10,8]", "[1,3,2]", "[]", "[]", "draft"), "VALIDATION_FAILED", "class_locks"),
        fails(r, restore(1, "[1,700,2]", "[]", "[]", "[]", "draft"), "VALIDATION_FAILED", "assignments"),
        fails(r, restore(9, "[]", "[]", "[]", "[4]", "draft"), "VALIDATION_FAILED", "classroom_locks")},
       kGridState},
      {"hours outside the week", kGrid,
       {fails(r, restore(1, "[10,700]", "[]", "[]", "[]", "draft"), "HOUR_OUT_OF_RANGE", "hour"),
        fails(r, restore(1, "[]", "[]", "[1,-1]", "[]", "draft"), "HOUR_OUT_OF_RANGE", "hour")},
       kGridState},
      {"an unknown version only after the lists", kGrid,
       {fails(r, restore(9, "[10,0]", "[]", "[]", "[]", "draft"), "NOT_FOUND")}, kGridState},
      {"a placed lesson off the school week", kGrid,
       {fails(r, restore(1, "[10,0,10,8]", "[]", "[]", "[]", "draft"), "HOUR_NOT_IN_SCHOOL_HOURS", "hour")}, kGridState},
      {"a lesson deleted since", kGrid,
       {fails(r, restore(1, "[10,0,998,1]", "[]", "[]", "[]", "draft"), "FK_VIOLATION")}, kGridState},
      {"a teacher deleted since", kGrid,
       {fails(r, restore(1, "[10,0]", "[]", "[77,1]", "[]", "draft"), "FK_VIOLATION")}, kGridState},
      {"more placements than lessons times school hours, before the lock", kGrid,
       {fails(r, restore(1, many_pairs(16 * 40 + 1), "[]", "[]", "[]", "draft"), "VALIDATION_FAILED", "assignments")},
       kGridState},
      {"more teacher locks than teachers times the week's hours", kGrid,
       {fails(r, restore(1, "[]", "[]", many_pairs(4 * 700 + 1), "[]", "draft"), "VALIDATION_FAILED", "teacher_locks")},
       kGridState},
  });
}

// Class lock 1@8 is accepted although hour 8 is no school hour; a placement at that hour is
// refused in the test above. The three locks counted are one of each kind after the repeats are
// dropped.
TEST(RestoreScheduleGrid, WritesExactlyTheSnapshot) {
  const std::string r = "restore_schedule_grid";
  run_edit_cases({
      {"an empty snapshot empties the grid", kGrid,
       {ok(r, restore(1, "[]", "[]", "[]", "[]", "draft"), counts(0, 0)),
        ok("get_schedule_grid_snapshot", snapshot_of(1),
           R"({"assignments":[],"class_locks":[],"teacher_locks":[],"classroom_locks":[],"status":"draft"})")},
       "a: c: t: r:"},
      {"pairs given twice are written and counted once; locks may sit off the school week", kGrid,
       {ok(r, restore(1, "[25,1,10,0,25,1]", "[1,8,1,8]", "[3,699]", "[2,0,2,0]", "archived"), counts(2, 3))},
       "a:10@0 25@1 c:1@8 t:3@699 r:2@0"},
  });
}

// A snapshot, a replace with its placements as items and a restore of the snapshot all
// give back the same grid, locks included.
TEST(RestoreScheduleGrid, SnapshotReplaceAndRestoreRoundTrip) {
  GridSchool school;
  // Lessons 12 and 15 form a lesson group and share hour 3, so the replace has to accept them side
  // by side. Some locks cover occupied cells, such as class 1 at hour 3, while teacher lock 4@6
  // covers an empty one.
  school.sql(lesson_group(1, {12, 15}) + place(12, {3}) + place(15, {3}) + place(10, {0, 1}) + place(23, {5}) +
             place(18, {5}) + class_lock(1, 3) + class_lock(2, 3) + teacher_lock(1, 0) + classroom_lock(1, 5) +
             teacher_lock(4, 6));
  // Kept as exact text, because it serves both as the expected answer and as the body of the
  // restore.
  const std::string before = school.ok("get_schedule_grid_snapshot", snapshot_of(1));
  Json snapshot = Json::parse(before);
  std::string items = "[";
  const Json& pairs = snapshot["assignments"];
  // The snapshot's list is flat, id then hour, while the replace takes nested pairs: 10,0,10,1
  // becomes [10,0],[10,1].
  for (std::size_t i = 0; i < pairs.size(); i += 2)
    items += (i ? ",[" : "[") + pairs[i].dump() + "," + pairs[i + 1].dump() + "]";
  items += "]";
  // The items carry placements only, so an equal snapshot afterwards also requires that the
  // replace left locks and status alone.
  school.ok("replace_schedule_assignments", R"({"scheduleId":1,"items":)" + items + "}");
  EXPECT_EQ(school.ok("get_schedule_grid_snapshot", snapshot_of(1)), before);

  // Class and classroom locks stay in place, so the restore meets rows that already exist as well
  // as rows that are gone.
  school.sql("DELETE FROM schedule_assignments; DELETE FROM schedule_teacher_locks; UPDATE schedules SET status = 'solved';");
  // Six placements, and five locks: two for classes, two for teachers, one for a classroom.
  EXPECT_EQ(school.ok("restore_schedule_grid", R"({"scheduleId":1,"snapshot":)" + before + "}"), counts(6, 5));
  EXPECT_EQ(school.ok("get_schedule_grid_snapshot", snapshot_of(1)), before);
}

}  // namespace
}  // namespace orv::test
