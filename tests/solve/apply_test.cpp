// Storing placed lessons: the double-booking rules of classes, groups, teachers and
// classrooms, school hours, block shapes, and what survives a refusal.
#include "core/solver/apply_output.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace orv::test {
namespace {

// On top of the solve school: groups A (1) and B (2) of one division of 9-A with a lesson
// each (3, 4), a lesson in a second division (6), and 9-B (2) whose Matematik (5) is
// co-taught with 9-A's by teacher 1 and whose Fizik (7) has 9-A's teacher 2.
constexpr std::string_view kOrganisedSchool = R"sql(
  INSERT INTO classes (id, name) VALUES (2, '9-B');
  INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES (3, 'Almanca', 'ALM', 1, '[1]'), (4, 'Fransızca', 'FRA', 1, '[1]');
  INSERT INTO class_divisions (id, class_id, name) VALUES (1, 1, 'Dil'), (2, 1, 'Spor');
  INSERT INTO class_groups (id, division_id, name) VALUES (1, 1, 'A'), (2, 1, 'B'), (3, 2, 'K');
  INSERT INTO teachers (id, name, code) VALUES (3, 'Cem', 'CE'), (4, 'Deniz', 'DE');
  INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES
    (3, 1, 3, 1), (4, 1, 4, 2), (5, 2, 1, NULL), (6, 1, 4, 3), (7, 2, 2, NULL);
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (3, 3), (4, 4), (1, 5), (4, 6), (2, 7);
  INSERT INTO lesson_groups (id, subject_id) VALUES (1, 1);
  INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 1), (1, 5);
  INSERT INTO classrooms (id, name, code) VALUES (1, 'Lab', 'LAB');
)sql";

// Builds one lesson as the engine would return it. A block is a first and a last hour, both
// included: {0, 0} is one hour and {0, 1} is two. Teacher and classroom stay empty unless a case
// is about them.
ScheduledLessonOutput lesson(std::int64_t cs, std::int64_t class_id, std::vector<std::vector<std::int64_t>> blocks,
                             std::optional<std::int64_t> teacher = std::nullopt,
                             std::optional<std::int64_t> room = std::nullopt) {
  ScheduledLessonOutput l;
  l.class_lesson_id = cs;
  l.class_id = class_id;
  l.teacher_id = teacher;
  l.classroom_id = room;
  // The field is optional, so an empty list is still a present value; the case that needs an
  // absent one resets it afterwards.
  l.lesson_hours = std::move(blocks);
  return l;
}

TEST(Apply, DoubleBookingsShapesAndSchoolHours) {
  struct Case {
    std::string name;
    std::vector<ScheduledLessonOutput> lessons;
    std::string result;  // a row count or the error code
  };
  // Counts are rows, one per lesson and hour: the co-taught pair covers hours 0 and 1 in two
  // classes, which gives 4. In the case with the engine's teacher, lesson 2 names teacher 1, who
  // also has lesson 5 at that hour; it passes because the stored link, teacher 2, decides. The
  // unknown subject 77 shows the order of checks: a bad block is refused first, the foreign key
  // fails only when a row is written, and without hours the lesson is skipped.
  const std::vector<Case> cases = {
      {"nothing: every placement goes", {}, "0"},
      {"a lesson without hours writes nothing", {lesson(1, 1, {}), [] { auto l = lesson(2, 1, {}); l.lesson_hours.reset(); return l; }()}, "0"},
      {"two groups of one division share an hour", {lesson(3, 1, {{0, 0}}), lesson(4, 1, {{0, 0}})}, "2"},
      {"one group twice", {lesson(3, 1, {{0, 0}}), lesson(3, 1, {{0, 0}})}, "SOLVER_INVALID_OUTPUT"},
      {"groups of two divisions", {lesson(3, 1, {{0, 0}}), lesson(6, 1, {{0, 0}})}, "SOLVER_INVALID_OUTPUT"},
      {"a whole-class lesson beside a group", {lesson(3, 1, {{0, 0}}), lesson(2, 1, {{0, 0}})},
       "SOLVER_INVALID_OUTPUT"},
      {"a co-taught teacher in two classes", {lesson(1, 1, {{0, 1}}), lesson(5, 2, {{0, 1}})}, "4"},
      {"a teacher in two lessons", {lesson(2, 1, {{1, 1}}), lesson(7, 2, {{1, 1}})},
       "SOLVER_INVALID_OUTPUT"},
      {"the engine's teacher is not asked when links exist", {lesson(2, 1, {{0, 0}}, 1), lesson(5, 2, {{0, 0}})},
       "2"},
      {"a classroom in two lessons", {lesson(2, 1, {{0, 0}}, std::nullopt, 1), lesson(5, 2, {{0, 0}}, std::nullopt, 1)},
       "SOLVER_INVALID_OUTPUT"},
      {"an hour outside the school week", {lesson(1, 1, {{8, 8}})}, "SOLVER_INVALID_OUTPUT"},
      {"a reversed block", {lesson(1, 1, {{7, 5}})}, "SOLVER_INVALID_OUTPUT"},
      {"a block of three numbers", {lesson(1, 1, {{3, 4, 5}})}, "SOLVER_INVALID_OUTPUT"},
      {"an unknown class subject", {lesson(77, 1, {{0, 0}})}, "FK_VIOLATION"},
      {"an unknown class subject without an hour", {lesson(77, 1, {}), lesson(1, 1, {{0, 0}})}, "1"},
      {"an unknown class subject with a reversed block only", {lesson(77, 1, {{7, 5}})}, "SOLVER_INVALID_OUTPUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own school, since an accepted apply replaces the placements that the next
    // case would start from.
    SolveSchool s;
    s.sql(kOrganisedSchool);
    // Gives the apply something to lose: without earlier rows, a refusal that had already deleted
    // them would look the same as one that changed nothing.
    s.place_earlier();
    auto r = solver::apply_scheduled_lessons(s.pool(), 1, c.lessons);
    EXPECT_EQ(r.ok() ? std::to_string(*r) : coded(r), c.result);
    if (!r.ok()) { EXPECT_EQ(s.placements(), kEarlier); }
    // The table holds exactly the returned number of rows, so the earlier placements are gone,
    // even when the new list is empty and the count is 0.
    if (r.ok()) { EXPECT_EQ(static_cast<std::int64_t>(s.placements().size()), *r); }
    // Storing lessons leaves the timetable a draft, whether the apply succeeds or is refused.
    EXPECT_EQ(s.status(), "draft");
  }
}

}  // namespace
}  // namespace orv::test
