// The placement check on contexts loaded from a real database file: every blocker and
// warning kind, whole-class against group lessons, lessons that move together, blocks
// against no-split hours and the daily maximum.
#include <gtest/gtest.h>

#include "grid/fixture.h"

namespace orv::test {
namespace {

// A row of either table in these tests: the loop builds a new GridSchool, applies `sql`, asks for
// a check of `lesson` at `hour` and compares the text that comes back with `expect`.
struct CheckCase {
  // Printed through SCOPED_TRACE when the comparison fails. All rows share one EXPECT line, so
  // without the name a failure would not tell which row it belongs to.
  std::string name;
  std::string sql;  // on top of the grid school
  std::int64_t lesson;
  std::int64_t hour;
  // Compared as whole text, so a row pins the order of the entries, the order of the keys inside
  // them and the absence of further entries. Renaming or reordering a JSON field of the check
  // therefore breaks most rows at once. For an unknown lesson there is no check to write, and the
  // same text holds the error code.
  std::string expect;  // the PlacementCheck as JSON, or the error code
};

// Both lists are empty, so a row that expects this rules out warnings as well as blockers.
constexpr const char* kFree = R"({"blockers":[],"warnings":[]})";

// Takes the entries already joined by commas, in the order the check must report them. The
// warnings list is fixed as empty, so each row built with this also states that a blocked
// placement brings no warnings along. The pending-member row at hour 100 relies on that: the hour
// is banned school-wide too, yet only the blocker is expected.
std::string blockers(const std::string& list) { return R"({"blockers":[)" + list + R"(],"warnings":[]})"; }
// The counterpart for placements that are allowed: the blockers list is fixed as empty, so an
// unexpected blocker fails the row just as a wrong warning does.
std::string warnings(const std::string& list) { return R"({"blockers":[],"warnings":[)" + list + "]}"; }

// Asking for lesson 10 makes 12 move with it, unless 12 is already at the hour. Because both have
// the same teacher, this pair also shows what is shared: 12 standing at the hour does not make
// teacher 1 busy for 10, and a lock on teacher 1 is reported once, not again for the member.
const std::string kMathGroup = lesson_group(1, {10, 12});  // 9-A and 9-B co-taught, both by teacher 1

// The entries follow a fixed order: the lesson's own blockers first, busy before locked, then
// those of each pending member wrapped in `group_member_blocked` with the real reason under
// `inner`. At hour 8, which is no school hour, lesson 10 and its member 12 each get their own
// entry. A member's problem blocks the lesson asked for, even when that lesson could go there
// alone.
TEST(PlacementCheck, BlockersOfEveryKind) {
  // Locks depend on what stands at the hour. With lesson 11 at the locked hour 3 of class 1,
  // asking for 10 gives both `class_busy` and `locked_empty`; with 10 itself there, only
  // `class_busy`. For a teacher lock over lesson 12, asking for 10 gives `teacher_busy` alone. The
  // last row has 12 and 22 both at hour 102 in class 2: since 12 is already there it is not
  // pending, so its clash with 22 is not looked at and 10 is free to go in.
  const std::vector<CheckCase> cases = {
      {"a free hour", "", 10, 0, kFree},
      {"unknown lesson", "", 999, 0, "CLASS_SUBJECT_NOT_FOUND"},
      {"not a school hour", "", 10, 8, blockers(R"({"kind":"hour_not_in_school_hours"})")},
      {"a class without class hours", "", 13, 0, blockers(R"({"kind":"hour_not_in_class_hours","class_id":3})")},
      {"no teacher, even at a free hour", "", 14, 0, blockers(R"({"kind":"teacher_not_assigned"})")},
      {"the class has another lesson", place(11, {0}), 10, 0,
       blockers(R"({"kind":"class_busy","class_id":1,"class_subject_id":11,"subject_id":2})")},
      {"the lesson itself is already there", place(10, {0}), 10, 0,
       blockers(R"({"kind":"class_busy","class_id":1,"class_subject_id":10,"subject_id":1})")},
      {"the teacher teaches elsewhere", place(12, {0}), 10, 0,
       blockers(R"({"kind":"teacher_busy","teacher_id":1,"class_subject_id":12,"class_id":2,"subject_id":1})")},
      {"the classroom is taken", place(18, {1}), 10, 1,
       blockers(R"({"kind":"classroom_busy","classroom_id":1,"class_subject_id":18,"class_id":2,"subject_id":2})")},
      {"two groups of one division share the hour", place(15, {2}), 16, 2, kFree},
      {"groups of two divisions clash", place(15, {2}), 17, 2,
       blockers(R"({"kind":"class_busy","class_id":1,"class_subject_id":15,"subject_id":3})")},
      {"a group lesson against a whole-class lesson", place(10, {2}), 15, 2,
       blockers(R"({"kind":"class_busy","class_id":1,"class_subject_id":10,"subject_id":1})")},
      {"a class lock on an empty hour", "INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (1, 1, 3);",
       10, 3, blockers(R"({"kind":"locked_empty","scope":"class","entity_id":1})")},
      {"a class lock pinning the lesson's own group",
       kMathGroup + place(10, {3}) + "INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (1, 1, 3);",
       10, 3, blockers(R"({"kind":"class_busy","class_id":1,"class_subject_id":10,"subject_id":1})")},
      {"a class lock on an hour of another lesson",
       place(11, {3}) + "INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (1, 1, 3);", 10, 3,
       blockers(R"({"kind":"class_busy","class_id":1,"class_subject_id":11,"subject_id":2},)"
                R"({"kind":"locked_empty","scope":"class","entity_id":1})")},
      {"a teacher lock where the teacher teaches: busy, not locked",
       place(12, {4}) + "INSERT INTO schedule_teacher_locks (schedule_id, teacher_id, hour) VALUES (1, 1, 4);", 10, 4,
       blockers(R"({"kind":"teacher_busy","teacher_id":1,"class_subject_id":12,"class_id":2,"subject_id":1})")},
      {"a teacher lock on an empty hour",
       "INSERT INTO schedule_teacher_locks (schedule_id, teacher_id, hour) VALUES (1, 1, 4);", 10, 4,
       blockers(R"({"kind":"locked_empty","scope":"teacher","entity_id":1})")},
      {"a classroom lock on an empty hour",
       "INSERT INTO schedule_classroom_locks (schedule_id, classroom_id, hour) VALUES (1, 1, 5);", 10, 5,
       blockers(R"({"kind":"locked_empty","scope":"classroom","entity_id":1})")},
      {"co-taught lessons share their teacher", kMathGroup + place(12, {5}), 10, 5, kFree},
      {"a pending member's class is busy; a blocked hour adds no warning",
       kMathGroup + place(22, {100}) + "INSERT INTO schedule_blocked_hours (schedule_id, hour) VALUES (1, 100);", 10,
       100,
       blockers(R"({"kind":"group_member_blocked","class_id":2,"class_subject_id":12,)"
                R"("inner":{"kind":"class_busy","class_id":2,"class_subject_id":22,"subject_id":5}})")},
      {"a pending member's class has no hours", lesson_group(1, {10, 13}), 10, 0,
       blockers(R"({"kind":"group_member_blocked","class_id":3,"class_subject_id":13,)"
                R"("inner":{"kind":"hour_not_in_class_hours","class_id":3}})")},
      {"not a school hour, for the lesson and its pending member", kMathGroup, 10, 8,
       blockers(R"({"kind":"hour_not_in_school_hours"},{"kind":"group_member_blocked","class_id":2,)"
                R"("class_subject_id":12,"inner":{"kind":"hour_not_in_school_hours"}})")},
      {"a member is not tested for the placed lesson's teacher",
       kMathGroup + "INSERT INTO schedule_teacher_locks (schedule_id, teacher_id, hour) VALUES (1, 1, 101);", 10, 101,
       blockers(R"({"kind":"locked_empty","scope":"teacher","entity_id":1})")},
      {"a member placed at the hour does not move again", kMathGroup + place(12, {102}) + place(22, {102}), 10, 102,
       kFree},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built inside the loop because the rows reuse the same lessons, hours and version 1. A
    // placement or lock left over from an earlier row would turn a free hour into a busy one.
    GridSchool school;
    // Has to run before the check, which answers from the stored rows. Several rows pass no SQL,
    // so this call must accept an empty text.
    school.sql(c.sql);
    // An EXPECT and not an ASSERT, so one failing row does not hide the results of the rows after
    // it.
    EXPECT_EQ(school.check(c.lesson, c.hour), c.expect);
  }
}

// Six hours of lesson 12 at 100 to 105 bring teacher 1 exactly to this limit. Lesson 10 at 106
// would make 7 hours, above 6, and warns. At 105 the teacher is already teaching the co-taught 12,
// so the day stays at 6 and nothing is reported. With the teacher's own maximum of 7 the same
// seventh hour is allowed, as the limit itself may be reached.
const std::string kDailyMax6 =
    "INSERT INTO schedule_global_configs (schedule_id, teacher_daily_max_lesson_hour) VALUES (1, 6);";

// A warning leaves the blockers empty: these placements are permitted but break a rule or a
// setting. Rules that match the lesson itself come first, in the order global, subject, teacher,
// and then what a pending member adds. The member adds only the rule of its own class, since
// school-wide rules and those of the shared teacher would otherwise appear twice. When a hard and
// a soft rule both match, only the hard one is listed.
TEST(PlacementCheck, WarningsOfEveryKind) {
  // Switches on both same-day settings together, so a row that expects one of the two warnings
  // also shows that the other does not join in. The rows that expect no warning turn off the
  // teacher's own setting or leave this SQL out.
  const std::string global_splits =
      "INSERT INTO schedule_global_configs (schedule_id, split_class_same_teacher_lessons, split_class_lesson_groups)"
      " VALUES (1, 1, 1);";
  // Pattern rows count the new hour as if it were placed. Lesson 19 at 0 and 100 covers two days
  // while its single block [2] allows one. Lesson 20 at 0, 1 and 2 makes a span of 3 over a
  // largest block of 2; of its no-split hours only 0 is reported, because 2 ends the span and the
  // school-wide 1 gives no entry beside the subject's own hours. Lesson 21 gets 2 hours on each of
  // two days, and blocks of 1 and 3 cannot be arranged into [2,2].
  const std::vector<CheckCase> cases = {
      {"a school-wide ban", "INSERT INTO schedule_blocked_hours (schedule_id, hour) VALUES (1, 0);", 10, 0,
       warnings(R"({"kind":"blocked_hour","scope":"global","class_id":null,"subject_id":null,"teacher_id":null,"soft":false})")},
      {"a hard rule hides a soft one",
       "INSERT INTO schedule_blocked_hours (schedule_id, class_id, hour, kind) VALUES (1, 1, 0, 0);"
       "INSERT INTO schedule_blocked_hours (schedule_id, hour, kind) VALUES (1, 0, 1);",
       10, 0,
       warnings(R"({"kind":"blocked_hour","scope":"class","class_id":1,"subject_id":null,"teacher_id":null,"soft":false})")},
      {"a soft rule alone, and a teacher rule",
       "INSERT INTO schedule_blocked_hours (schedule_id, subject_id, hour, kind) VALUES (1, 1, 0, 1);"
       "INSERT INTO schedule_blocked_hours (schedule_id, teacher_id, hour, kind) VALUES (1, 1, 0, 1);",
       10, 0,
       warnings(R"({"kind":"blocked_hour","scope":"subject","class_id":null,"subject_id":1,"teacher_id":null,"soft":true},)"
                R"({"kind":"blocked_hour","scope":"teacher","class_id":null,"subject_id":null,"teacher_id":1,"soft":true})")},
      {"a class-subject rule of another group does not apply",
       "INSERT INTO schedule_blocked_hours (schedule_id, class_id, subject_id, group_id, hour) VALUES (1, 1, 3, 2, 0);",
       15, 0, kFree},
      {"a class-subject rule of the lesson's group applies",
       "INSERT INTO schedule_blocked_hours (schedule_id, class_id, subject_id, group_id, hour) VALUES (1, 1, 3, 1, 0);",
       15, 0,
       warnings(R"({"kind":"blocked_hour","scope":"class_subject","class_id":1,"subject_id":3,"teacher_id":null,"soft":false})")},
      {"a pending member adds its class rules, not school-wide ones or the shared teacher's",
       kMathGroup +
           "INSERT INTO schedule_blocked_hours (schedule_id, hour) VALUES (1, 0);"
           "INSERT INTO schedule_blocked_hours (schedule_id, class_id, hour) VALUES (1, 2, 0);"
           "INSERT INTO schedule_blocked_hours (schedule_id, subject_id, hour) VALUES (1, 1, 0);"
           "INSERT INTO schedule_blocked_hours (schedule_id, teacher_id, hour) VALUES (1, 1, 0);",
       10, 0,
       warnings(R"({"kind":"blocked_hour","scope":"global","class_id":null,"subject_id":null,"teacher_id":null,"soft":false},)"
                R"({"kind":"blocked_hour","scope":"subject","class_id":null,"subject_id":1,"teacher_id":null,"soft":false},)"
                R"({"kind":"blocked_hour","scope":"teacher","class_id":null,"subject_id":null,"teacher_id":1,"soft":false},)"
                R"({"kind":"blocked_hour","scope":"class","class_id":2,"subject_id":null,"teacher_id":null,"soft":false})")},
      {"pattern [2] on two days with the split off", place(19, {0}), 19, 100,
       warnings(R"({"kind":"pattern_days_exceeded","days":2,"max_days":1})")},
      {"pattern [2] on two days, split by the global setting",
       place(19, {0}) + "INSERT INTO schedule_global_configs (schedule_id, split_two_hour_blocks) VALUES (1, 1);", 19,
       100, kFree},
      {"pattern [2] on two days, split by the subject setting",
       place(19, {0}) +
           "INSERT INTO schedule_subject_configs (schedule_id, subject_id, split_two_hour_blocks) VALUES (1, 3, 1);",
       19, 100, kFree},
      {"the class-subject setting overrides the global one",
       place(19, {0}) + "INSERT INTO schedule_global_configs (schedule_id, split_two_hour_blocks) VALUES (1, 1);"
                        "INSERT INTO schedule_class_subject_configs (schedule_id, class_id, subject_id, "
                        "split_two_hour_blocks) VALUES (1, 2, 3, 0);",
       19, 100, warnings(R"({"kind":"pattern_days_exceeded","days":2,"max_days":1})")},
      {"a day span over the largest block, across a no-split hour",
       place(20, {0, 2}) +
           "INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour) VALUES (1, NULL, 1);"
           "INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour) VALUES (1, 4, 0);"
           "INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour) VALUES (1, 4, 2);",
       20, 1,
       warnings(R"({"kind":"pattern_day_overflow","day_hours":3,"max_block":2},{"kind":"no_split_boundary","hour":0})")},
      {"a no-split hour at the block's last hour is no boundary",
       place(20, {0}) + "INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour) VALUES (1, NULL, 1);",
       20, 1, kFree},
      {"spans that fit no block arrangement", place(21, {0, 1, 101}), 21, 100,
       warnings(R"({"kind":"pattern_block_mismatch","pattern":[1,3],"spans":[2,2]})")},
      {"an empty pattern gives neither pattern nor no-split warnings",
       place(22, {0, 5}) + "INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour) VALUES (1, NULL, 2);",
       22, 3, kFree},
      {"the daily maximum at a free hour", kMathGroup + kDailyMax6 + place(12, {100, 101, 102, 103, 104, 105}), 10, 106,
       warnings(R"({"kind":"teacher_daily_max","teacher_id":1,"daily_max":6,"day_hours":7})")},
      {"no daily maximum at an hour the teacher already teaches",
       kMathGroup + kDailyMax6 + place(12, {100, 101, 102, 103, 104, 105}), 10, 105, kFree},
      {"a teacher override without a maximum follows the global one",
       kMathGroup + kDailyMax6 + place(12, {100, 101, 102, 103, 104, 105}) +
           "INSERT INTO schedule_teacher_configs (schedule_id, teacher_id) VALUES (1, 1);",
       10, 106, warnings(R"({"kind":"teacher_daily_max","teacher_id":1,"daily_max":6,"day_hours":7})")},
      {"a teacher's own maximum",
       kMathGroup + kDailyMax6 + place(12, {100, 101, 102, 103, 104, 105}) +
           "INSERT INTO schedule_teacher_configs (schedule_id, teacher_id, teacher_daily_max_lesson_hour) VALUES (1, 1, 7);",
       10, 106, kFree},
      {"the same teacher for another subject that day, once however many hours", global_splits + place(23, {200, 202}),
       10, 201, warnings(R"({"kind":"split_same_teacher","class_id":1,"teacher_id":1,"other_subject_id":6})")},
      {"a teacher whose own setting is off", global_splits + place(23, {200}) +
           "INSERT INTO schedule_teacher_configs (schedule_id, teacher_id, split_class_same_teacher_lessons) VALUES (1, 1, 0);",
       10, 201, kFree},
      {"another subject of the same group name that day", global_splits + place(24, {300}), 25, 301,
       warnings(R"({"kind":"split_group_name","class_id":1,"other_subject_id":4})")},
      {"group names without the global setting", place(24, {300}), 25, 301, kFree},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Again one school per row. Many rows insert a settings row for version 1, and two rows'
    // settings must not meet in one database.
    GridSchool school;
    school.sql(c.sql);
    EXPECT_EQ(school.check(c.lesson, c.hour), c.expect);
  }
}

}  // namespace
}  // namespace orv::test
