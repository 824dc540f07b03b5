// The builder's failures, its treatment of stored values, and a generated school.
#include <gtest/gtest.h>

#include <algorithm>

#include "bench/large_school.h"
#include "solver_input/fixture.h"

namespace orv::test {
namespace {

using solver::SolveScope;
using H = std::vector<std::int64_t>;

// The last argument of the builder decides what happens to lessons without a teacher: false
// refuses the whole build, true builds without them and reports their ids.
TEST_F(SolverInputTest, MissingVersionAndUntaughtLessons) {
  EXPECT_EQ(coded(solver::build_solver_input(pool(), 99, SolveScope::full(), true)), "NOT_FOUND");

  // Only class subject 2 gets a teacher, so 1 and 3 are the untaught ones.
  sql(R"sql(
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1), (2, 1, 2), (3, 2, 1);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 2);
  )sql");
  EXPECT_EQ(coded(solver::build_solver_input(pool(), 1, SolveScope::full(), false)), "MISSING_TEACHER_ASSIGNMENTS");
  auto built = build(SolveScope::full(), true);
  EXPECT_EQ(built.untaught_class_subject_ids, (H{1, 3}));
  // A lesson left out must be gone from the document and from the breakdown of blocked hours too,
  // while the taught lesson 2 stays.
  EXPECT_EQ(lesson_json(built.input, 1), "absent");
  EXPECT_NE(lesson_json(built.input, 2), "absent");
  EXPECT_EQ(built.blocked_breakdown.by_lesson.count(1), 0u);
}

// An empty school is no error. The lists are written as empty and the missing global settings as
// null, but the school hours are still there because they do not depend on classes.
TEST_F(SolverInputTest, SchoolWithoutClassesOrRules) {
  sql("DELETE FROM classes; DELETE FROM subjects;");
  EXPECT_EQ(solver::solver_input_to_json(build().input),
            R"({"classes":[],"lesson_groups":[],"school_hours":)" + seeded_school_hours() +
                R"(,"global_config":null,"teacher_config":[],"lesson_config":[]})");
}

// Stored settings have to keep the difference between a value that is not set and one that is 0 or
// false, since both occur in these rows.
TEST_F(SolverInputTest, SettingsRecordsAreCarriedAsStored) {
  // Teacher 2 is inserted before teacher 1, and subject 3 before subject 1. The expected text
  // keeps that order, so the records are not sorted by id.
  sql(R"sql(
    INSERT INTO schedule_global_configs (schedule_id, teacher_max_gap, teacher_daily_max_lesson_hour, pattern_min_gap,
      split_class_same_teacher_lessons, split_class_lesson_groups, split_two_hour_blocks, teacher_min_days,
      teacher_max_days, teacher_weekly_max_free, teacher_no_consecutive_days, teacher_daily_min_lesson_hour)
      VALUES (1, 2, 7, 1, 1, 0, 1, 2, 5, 12, 0, 3);
    INSERT INTO schedule_teacher_configs (schedule_id, teacher_id) VALUES (1, 2);
    INSERT INTO schedule_teacher_configs (schedule_id, teacher_id, teacher_max_gap, teacher_daily_max_lesson_hour,
      split_class_same_teacher_lessons, teacher_min_days, teacher_max_days, teacher_weekly_max_free,
      teacher_no_consecutive_days, teacher_daily_min_lesson_hour) VALUES (1, 1, 0, 6, 0, 1, 4, 0, 1, 2);
    INSERT INTO schedule_subject_configs (schedule_id, subject_id, pattern_min_gap, split_two_hour_blocks)
      VALUES (1, 3, NULL, 1), (1, 1, 2, NULL);
    INSERT INTO schedule_class_subject_configs (schedule_id, class_id, subject_id, pattern_min_gap) VALUES (1, 1, 2, 4);
  )sql");
  std::string text = solver::solver_input_to_json(build().input);
  // Teacher 2 has no values set: its first three fields are written as null and the remaining five
  // are left out. For teacher 1 the stored 0 stays 0 as a gap and becomes false as a switch. The
  // row for a single class and subject does not show up in lesson_config. A search is enough, as
  // classes and hours come earlier in the text.
  EXPECT_NE(text.find(R"("global_config":{"teacher_max_gap":2,"teacher_daily_max_lesson_hour":7,"pattern_min_gap":1,)"
                      R"("split_class_same_teacher_lessons":true,"split_class_lesson_groups":false,"split_two_hour_blocks":true,)"
                      R"("teacher_min_days":2,"teacher_max_days":5,"teacher_weekly_max_free":12,)"
                      R"("teacher_no_consecutive_days":false,"teacher_daily_min_lesson_hour":3},)"
                      R"("teacher_config":[{"teacher_id":2,"teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,)"
                      R"("split_class_same_teacher_lessons":null},{"teacher_id":1,"teacher_max_gap":0,)"
                      R"("teacher_daily_max_lesson_hour":6,"split_class_same_teacher_lessons":false,"teacher_min_days":1,)"
                      R"("teacher_max_days":4,"teacher_weekly_max_free":0,"teacher_no_consecutive_days":true,)"
                      R"("teacher_daily_min_lesson_hour":2}],"lesson_config":[{"lesson_id":3,"pattern_min_gap":null,)"
                      R"("split_two_hour_blocks":true},{"lesson_id":1,"pattern_min_gap":2,"split_two_hour_blocks":null}]})"),
            std::string::npos)
      << text;
}

// Looks at the same stored rows under two scopes, because a lesson's standing hours go into
// different lists depending on whether the solve may move it.
TEST_F(SolverInputTest, KeptHoursNoSplitHoursAndLabels) {
  // Lesson 1 sits outside a Class scope for 10-A with placements at 604 (no school hour),
  // 106 (a school hour but no class hour) and 205.
  sql(R"sql(
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1), (2, 1, 3);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (2, 2);
    INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 604), (1, 1, 106), (1, 1, 205);
    INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour) VALUES (1, 1, 3), (1, 1, 1), (1, NULL, 5), (1, NULL, 1);
    UPDATE subjects SET group_name = ' ' || char(9) WHERE id = 3;
  )sql");
  auto in = build(SolveScope::of_class(2)).input;
  // The pointer leads into the input held by "in", which therefore has to stay alive while it is
  // used.
  const auto* l = lesson(in, 1);
  ASSERT_NE(l, nullptr);
  // Of the three placements only 205 is a fixed hour. 106 is listed apart as off the class's grid,
  // and 604 appears in neither list. Nothing is current, since the lesson is not being solved.
  EXPECT_EQ(l->assigned_lesson_hours, (H{205}));
  EXPECT_EQ(l->assigned_off_grid_hours, (H{106}));
  EXPECT_TRUE(l->current_lesson_hours.empty());
  // The subject's own hours 3 and 1 are joined with 5 and 1, which are stored without a subject
  // and count for all. The result is sorted and the double 1 is kept once: 1, 3, 5.
  EXPECT_EQ(l->nosplit_lesson_hours, (H{1, 3, 5}));
  EXPECT_EQ(lesson(in, 2), nullptr);  // outside the scope and unplaced

  // With the full scope lesson 1 is part of the solve, so 205 moves to the current hours. Lesson 2
  // has no hours of its own for its subject and gets just the general ones, 1 and 5.
  auto full = build().input;
  EXPECT_EQ(lesson(full, 1)->current_lesson_hours, (H{205}));
  EXPECT_EQ(lesson(full, 2)->nosplit_lesson_hours, (H{1, 5}));
  EXPECT_FALSE(lesson(full, 2)->lesson_group.has_value());  // blank and tab only
  EXPECT_TRUE(lesson(full, 2)->pattern.empty());           // [2,"1"] is no pattern
}

// A lock must count for every teacher of a lesson and not just for the first one listed.
TEST_F(SolverInputTest, TeacherLockOfTheSecondTeacherClosesTheHour) {
  // Teacher 2 teaches lesson 1 (with teacher 1) and lesson 2 of 10-A, which stands at 203.
  sql(R"sql(
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1), (2, 2, 1);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (2, 1), (2, 2);
    INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 2, 203);
    INSERT INTO schedule_teacher_locks (schedule_id, teacher_id, hour) VALUES (1, 2, 203);
    INSERT INTO schedule_classroom_locks (schedule_id, classroom_id, hour) VALUES (1, 1, 0);
  )sql");
  auto in = build().input;
  // Teacher 2's lock alone closes 203 for lesson 1, though teacher 1 is free then. Lesson 2 shares
  // that teacher but already stands at 203, and its blocked list stays empty. The classroom lock
  // at hour 0 adds nothing to either lesson.
  EXPECT_EQ(lesson(in, 1)->blocked_lesson_hours, (H{203}));
  EXPECT_TRUE(lesson(in, 1)->assigned_lesson_hours.empty());
  EXPECT_TRUE(lesson(in, 2)->blocked_lesson_hours.empty());
}

// A generated school: the invariants every lesson entry keeps, and both written forms
// carrying the same document.
TEST(SolverInputSchool, GeneratedMediumSchool) {
  // Declared before the school so that the folder outlives the open database inside it.
  TempDir dir;
  auto school = bench::generate_school(dir.path() / "data", bench::SchoolSize::medium());
  ASSERT_TRUE(school.ok()) << to_diagnostic(school.error());
  // These lower bounds make sure the generated school has placements and groups, as the checks
  // below would prove little on an empty one.
  EXPECT_GT(school->weekly_hours, 550);
  EXPECT_GT(school->placements, 0);
  EXPECT_GT(school->group_lessons, 0);
  EXPECT_GT(school->lesson_groups, 0);
  for (auto scope : {SolveScope::full(), SolveScope::fill_unplaced()}) {
    auto built = solver::build_solver_input(*school->db.pool, school->schedule_id, scope, false);
    ASSERT_TRUE(built.ok()) << coded(built);
    std::size_t lessons = 0;
    for (const auto& c : built->input.classes)
      for (const auto& l : c.lessons) {
        // Counts the entries so that a full scope can be held against the generator's own number
        // of lessons further down.
        ++lessons;
        // Each list has to rise strictly. The search looks for a neighbour pair where the first is
        // greater or equal, so both 5,3 and a repeated 3,3 would be found.
        for (const H* list : {&l.assigned_lesson_hours, &l.blocked_lesson_hours, &l.soft_blocked_lesson_hours,
                              &l.current_lesson_hours, &l.nosplit_lesson_hours})
          EXPECT_TRUE(std::adjacent_find(list->begin(), list->end(), std::greater_equal<>()) == list->end());
        // No hour may be both fixed and blocked. The binary search relies on the blocked hours
        // being sorted, which the loop above has just checked.
        for (auto h : l.assigned_lesson_hours)
          EXPECT_FALSE(std::binary_search(l.blocked_lesson_hours.begin(), l.blocked_lesson_hours.end(), h));
        EXPECT_FALSE(l.teacher_ids.empty());
      }
    if (scope == SolveScope::full()) { EXPECT_EQ(static_cast<std::int64_t>(lessons), school->lessons); }
    const std::string plain = solver::solver_input_to_json(built->input);
    // Both forms are parsed before they are compared, so they must agree in content but may differ
    // in how the text is laid out.
    EXPECT_EQ(Json::parse(plain), Json::parse(solver::value_to_text(solver::to_value(built->input))));
  }
}

}  // namespace
}  // namespace orv::test
