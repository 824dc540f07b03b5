// Removing placed hours with the locks they leave behind, through the real dispatcher on
// a real database file: delete_schedule_assignment, delete_schedule_assignments and
// clear_off_hours_pins.
#include <gtest/gtest.h>

#include "grid/edit_fixture.h"

namespace orv::test {
namespace {

std::string one(int id) { return R"({"id":)" + std::to_string(id) + "}"; }
std::string ids(const std::string& list) { return R"({"ids":)" + list + "}"; }
std::string pins(int schedule, const std::string& items) {
  return R"({"scheduleId":)" + std::to_string(schedule) + R"(,"items":)" + items + "}";
}
std::string cleared(int assignments, int locks) {
  return R"({"assignments":)" + std::to_string(assignments) + R"(,"locks":)" + std::to_string(locks) + "}";
}


TEST(DeleteScheduleAssignment, RemovesTheHourWithItsSetAndReleasesItsLocks) {
  const std::string d = "delete_schedule_assignment";
  // In the expected state a stands for placed lessons, c, t and r for class, teacher and classroom
  // locks, written as id@hour and sorted by hour first, as in t:2@4 1@5. Row ids count up from 1
  // in the order of placing. In the third case 12, 15 and 16 at hour 0 are rows 1 to 3, so
  // deleting row 2 removes them together and leaves row 4, 16@1. A class lock goes when no other
  // lesson of the class is left at the hour; teacher and classroom locks go without that
  // condition.
  run_edit_cases({
      {"no such row", place(10, {0}) + class_lock(1, 0), {fails(d, one(9), "NOT_FOUND")}, "a:10@0 c:1@0 t: r:"},
      {"one hour of a double period", place(10, {0, 1}) + class_lock(1, 0) + class_lock(1, 1), {ok(d, one(1), "null")},
       "a:10@1 c:1@1 t: r:"},
      {"the set goes at that hour only", kTrio + place(12, {0}) + place(15, {0}) + place(16, {0, 1}),
       {ok(d, one(2), "null")}, "a:16@1 c: t: r:"},
      {"a member placed nowhere is skipped", kTrio + place(12, {0}) + place(15, {0}), {ok(d, one(1), "null")},
       "a: c: t: r:"},
      {"a class lock stays while another group of the class is there",
       place(15, {2}) + place(16, {2}) + class_lock(1, 2), {ok(d, one(1), "null")}, "a:16@2 c:1@2 t: r:"},
      {"and goes with the last one", place(15, {2}) + place(16, {2}) + class_lock(1, 2),
       {ok(d, one(1), "null"), ok(d, one(2), "null")}, "a: c: t: r:"},
      // 23 keeps teacher 1 at the hour; the lock of teacher 1 goes all the same.
      {"the lesson's teacher and classroom locks go, others stay",
       place(10, {4}) + place(23, {4}) + place(12, {4}) + class_lock(1, 4) + class_lock(2, 4) + teacher_lock(1, 4) +
           teacher_lock(2, 4) + classroom_lock(1, 4) + classroom_lock(2, 4) + teacher_lock(1, 5),
       {ok(d, one(1), "null")}, "a:12@4 23@4 c:1@4 2@4 t:2@4 1@5 r:2@4"},
  });
}

TEST(DeleteScheduleAssignments, CountsEveryRowOnce) {
  const std::string d = "delete_schedule_assignments";
  // Rows 1 and 2 share an hour and a group, so naming one removes both. Naming both still answers
  // 2, because a row already taken along is not counted again.
  const std::string pair = lesson_group(1, {10, 12}) + place(10, {0}) + place(12, {0});
  // Ids without a row are skipped without an error. In the last case row 1 belongs to version 1
  // and rows 2 and 3 to version 2: row 1 goes alone, as lesson 12 is not placed in its version,
  // and row 3 takes row 2 along, which makes 3.
  run_edit_cases({
      {"no ids", place(10, {0}), {ok(d, ids("[]"), "0")}, "a:10@0 c: t: r:"},
      {"only ids without rows", place(10, {0}), {ok(d, ids("[7,-3,9000000000]"), "0")}, "a:10@0 c: t: r:"},
      {"an id twice counts once", place(10, {0, 1}), {ok(d, ids("[1,1]"), "1")}, "a:10@1 c: t: r:"},
      {"both members named", pair, {ok(d, ids("[2,1]"), "2")}, "a: c: t: r:"},
      {"one member named takes the other along", pair, {ok(d, ids("[1]"), "2")}, "a: c: t: r:"},
      {"each version with its own sets",
       lesson_group(1, {10, 12}) + "INSERT INTO schedules (id, name) VALUES (2, 'Bahar');" + place(10, {0}) +
           "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (2, 10, 0), (2, 12, 0);"
           "INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (2, 2, 0);",
       {ok(d, ids("[1,3]"), "3"), ok("list_schedule_assignments", R"({"scheduleId":2})", "[]")}, "a: c: t: r:"},
  });
}

// More ids than SQLite takes parameters in one statement (250,000 in the system library).
TEST(DeleteScheduleAssignments, AnyNumberOfIds) {
  GridSchool school;
  school.sql(place(10, {0, 1, 2}) + place(11, {3}));
  std::string list = "[";
  // Rows 1 to 4 exist. The list runs from 260000 down to 2 and then names 2 once more, which also
  // ends it without a trailing comma. Rows 2, 3 and 4 go, the repeat adds nothing, and row 1 is
  // left as 10@0.
  for (int id = 260000; id >= 2; --id) list += std::to_string(id) + ",";
  list += "2]";
  EXPECT_EQ(school.ok("delete_schedule_assignments", ids(list)), "3");
  EXPECT_EQ(grid_state(school), "a:10@0 c: t: r:");
}

TEST(ClearOffHoursPins, SweepsOffHourLocksAndRemovesOffHourItems) {
  const std::string c = "clear_off_hours_pins";
  // Hour 7 is a school hour but no class hour of 9-A or 9-B; hour 8 is no school hour.
  const std::string off = "DELETE FROM class_hours WHERE hour = 7;";
  // The sweep takes class locks at school hours that are not hours of the class, and treats named
  // items as already gone: with 10 and 11 both named at hour 7 the lock goes and is counted, with
  // 11 unnamed it stays. The locks figure covers swept class locks, so a teacher lock released
  // along with a lesson does not add to it. A repeated item counts once.
  run_edit_cases({
      {"an unknown version, even without items", off, {fails(c, pins(9, "[]"), "NOT_FOUND")}, ""},
      {"no items: off-hour class locks without a lesson go",
       off + class_lock(1, 7) + class_lock(2, 7) + place(12, {7}) + class_lock(1, 8) + class_lock(1, 0) +
           teacher_lock(1, 7),
       {ok(c, pins(1, "[]"), cleared(0, 1))}, "a:12@7 c:1@0 2@7 1@8 t:1@7 r:"},
      {"items at a class hour, off the school week, or not placed stay",
       off + place(10, {0, 8}) + class_lock(1, 8),
       {ok(c, pins(1, "[[10,0],[10,8],[11,7],[999,7]]"), cleared(0, 0))}, "a:10@0 10@8 c:1@8 t: r:"},
      {"an off-hour item goes, with its teacher lock; the class lock stays for the unnamed lesson",
       off + place(10, {7}) + place(11, {7}) + class_lock(1, 7) + teacher_lock(1, 7),
       {ok(c, pins(1, "[[10,7]]"), cleared(1, 0))}, "a:11@7 c:1@7 t: r:"},
      {"a lock held only by the named lessons is swept and counted",
       off + place(10, {7}) + place(11, {7}) + class_lock(1, 7),
       {ok(c, pins(1, "[[11,7],[10,7],[10,7]]"), cleared(2, 1))}, "a: c: t: r:"},
      // 12 is not named: the sweep keeps 9-B's lock, the release of 12 takes it, uncounted.
      {"a co-moved member goes too, and its lock with it",
       off + lesson_group(1, {10, 12}) + place(10, {7}) + place(12, {7}) + class_lock(1, 7) + class_lock(2, 7),
       {ok(c, pins(1, "[[10,7]]"), cleared(2, 1))}, "a: c: t: r:"},
      {"a co-moved member goes at its own class hour as well",
       "DELETE FROM class_hours WHERE class_id = 1 AND hour = 7;" + lesson_group(1, {10, 12}) + place(10, {7}) +
           place(12, {7}) + class_lock(2, 7),
       {ok(c, pins(1, "[[10,7]]"), cleared(2, 0))}, "a: c: t: r:"},
      {"more distinct items than lessons times school hours", off,
       {fails(c, pins(1, [] {
                std::string items = "[";
                // 700 different hours for lesson 10 and the closing [11,0] make 701 distinct
                // items, so dropping repeats cannot bring the list under the limit.
                for (int h = 0; h < 700; ++h) items += "[10," + std::to_string(h) + "],";
                return items + "[11,0]]";
              }()), "VALIDATION_FAILED", "items")},
       ""},
  });
}

}  // namespace
}  // namespace orv::test
