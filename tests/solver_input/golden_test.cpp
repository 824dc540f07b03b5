// Whole documents built from small schools, checked byte for byte.
#include <gtest/gtest.h>

#include "solver_input/fixture.h"

namespace orv::test {
namespace {

using solver::SolveScope;

// Two rows override their subject. Row 3 gives 3 hours as '[3]' and is taken as it stands. Row 4
// gives 3 hours with the text '3', which is not a list, and comes out with the subject's pattern
// [2,2] and duration 4. A blank group name such as Kimya's becomes null, while the leading space
// in " Sayısal" is kept.
TEST_F(SolverInputTest, LessonsWithOneAndTwoTeachersOverridesAndPatterns) {
  // The link rows are numbered so that their order differs from the order of the people and rooms:
  // lesson 2 gets teacher 2 by row 11 and teacher 1 by row 12, and classroom 2 by row 20 before
  // classroom 1 by row 21.
  sql(R"sql(
    INSERT INTO class_subjects (id, class_id, subject_id, weekly_hours, pattern) VALUES
      (1, 1, 1, NULL, NULL), (2, 1, 2, NULL, NULL), (3, 1, 3, 3, '[3]'), (4, 2, 1, 3, '3');
    INSERT INTO teacher_class_subjects (id, teacher_id, class_subject_id) VALUES
      (10, 1, 1), (11, 2, 2), (12, 1, 2), (13, 3, 3), (14, 3, 4);
    INSERT INTO classroom_class_subjects (id, classroom_id, class_subject_id) VALUES (20, 2, 2), (21, 1, 2), (22, 1, 3);
  )sql");
  // Classes come in text order of their names, so "10-A" stands before "9-A" although its id is
  // higher. Lesson 2 lists [2,1] for both teachers and classrooms, following the link rows, and
  // the first of each also fills teacher_id and classroom_id. The class hours were inserted
  // unsorted and come out ascending.
  EXPECT_EQ(solver::solver_input_to_json(build().input),
            R"({"classes":[{"class_id":2,"class_name":"10-A","lesson_hours":[],"lessons":[)"
            R"({"class_lesson_id":4,"lesson_id":1,"lesson_name":"Matematik","duration":4,"teacher_id":3,"classroom_id":null,)"
            R"("pattern":[2,2],"blocked_lesson_hours":[],"nosplit_lesson_hours":[],"assigned_lesson_hours":[],"lesson_group":null}]},)"
            R"({"class_id":1,"class_name":"9-A","lesson_hours":[3,101,102,104,203,205,305],"lessons":[)"
            R"({"class_lesson_id":1,"lesson_id":1,"lesson_name":"Matematik","duration":4,"teacher_id":1,"classroom_id":null,)"
            R"("pattern":[2,2],"blocked_lesson_hours":[],"nosplit_lesson_hours":[],"assigned_lesson_hours":[],"lesson_group":null},)"
            R"({"class_lesson_id":2,"lesson_id":2,"lesson_name":"Fizik \"ileri\" \\ 1","duration":2,"teacher_id":2,"classroom_id":2,)"
            R"("teacher_ids":[2,1],"classroom_ids":[2,1],"pattern":[2],"blocked_lesson_hours":[],"nosplit_lesson_hours":[],)"
            R"("assigned_lesson_hours":[],"lesson_group":" Sayısal"},)"
            R"({"class_lesson_id":3,"lesson_id":3,"lesson_name":"Kimya","duration":3,"teacher_id":3,"classroom_id":1,)"
            R"("pattern":[3],"blocked_lesson_hours":[],"nosplit_lesson_hours":[],"assigned_lesson_hours":[],"lesson_group":null}]}],)"
            R"("lesson_groups":[],"school_hours":)" + seeded_school_hours() +
            R"(,"global_config":null,"teacher_config":[],"lesson_config":[]})");
}

// A locked hour is assigned to the lesson standing there and blocked for other lessons of the
// class, except those linked to it. So lesson 1 is assigned 101 and not blocked at 203, where its
// partner stands; lesson 2 is the mirror image; lesson 3, outside the link, is blocked at both.
// Hour 102 is locked but empty, so it is blocked for all three.
TEST_F(SolverInputTest, GroupLessonsOfADivisionWithAParallelLinkAndLocks) {
  // Groups 1 and 2 of one division learn Matematik and Fizik at the same hours (link 1);
  // the whole class has Matematik too. Class locks at 101 and 203, where one linked
  // lesson stands each, and at 102, where nothing stands.
  sql(R"sql(
    INSERT INTO class_divisions (id, class_id, name) VALUES (1, 1, 'Dil');
    INSERT INTO class_groups (id, division_id, name) VALUES (1, 1, 'A'), (2, 1, 'B');
    INSERT INTO class_parallel_links (id, division_id) VALUES (1, 1);
    INSERT INTO class_subjects (id, class_id, subject_id, group_id, parallel_link_id) VALUES
      (1, 1, 1, 1, 1), (2, 1, 2, 2, 1), (3, 1, 1, NULL, NULL);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (2, 2), (3, 3);
    INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 101), (1, 2, 203), (1, 3, 104);
    INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (1, 1, 101), (1, 1, 203), (1, 1, 102);
    INSERT INTO schedule_global_configs (schedule_id) VALUES (1);
    INSERT INTO schedule_class_subject_configs (schedule_id, class_id, subject_id, group_id, pattern_min_gap, split_two_hour_blocks)
      VALUES (1, 1, 1, NULL, 2, 1), (1, 1, 1, 1, 1, NULL);
  )sql");
  // Settings fall back field by field. Lesson 1 takes gap 1 from its group's row, whose split
  // value is NULL, and so takes true from the whole-class row. Lesson 3 takes 2 and true from the
  // whole-class row. A global row holding just its schedule id yields an object with nulls and
  // false, not the null that stands for no row.
  EXPECT_EQ(solver::solver_input_to_json(build().input),
            R"({"classes":[{"class_id":2,"class_name":"10-A","lesson_hours":[],"lessons":[]},)"
            R"({"class_id":1,"class_name":"9-A","lesson_hours":[3,101,102,104,203,205,305],"lessons":[)"
            R"({"class_lesson_id":1,"lesson_id":1,"lesson_name":"Matematik","duration":4,"teacher_id":1,"classroom_id":null,)"
            R"("division_id":1,"student_group_id":1,"sync_id":1,"pattern":[2,2],"blocked_lesson_hours":[102],)"
            R"("nosplit_lesson_hours":[],"assigned_lesson_hours":[101],"lesson_group":null,"pattern_min_gap":1,)"
            R"("split_two_hour_blocks":true},)"
            R"({"class_lesson_id":2,"lesson_id":2,"lesson_name":"Fizik \"ileri\" \\ 1","duration":2,"teacher_id":2,)"
            R"("classroom_id":null,"division_id":1,"student_group_id":2,"sync_id":1,"pattern":[2],"blocked_lesson_hours":[102],)"
            R"("nosplit_lesson_hours":[],"assigned_lesson_hours":[203],"lesson_group":" Sayısal"},)"
            R"({"class_lesson_id":3,"lesson_id":1,"lesson_name":"Matematik","duration":4,"teacher_id":3,"classroom_id":null,)"
            R"("pattern":[2,2],"blocked_lesson_hours":[101,102,203],"nosplit_lesson_hours":[],"assigned_lesson_hours":[],)"
            R"("lesson_group":null,"pattern_min_gap":2,"split_two_hour_blocks":true}]}],)"
            R"("lesson_groups":[],"school_hours":)" + seeded_school_hours() +
            R"(,"global_config":{"teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,"pattern_min_gap":null,)"
            R"("split_class_same_teacher_lessons":false,"split_class_lesson_groups":false,"split_two_hour_blocks":false},)"
            R"("teacher_config":[],"lesson_config":[]})");
  // The result is kept in a variable because lesson() returns a pointer into it.
  auto built = build();
  // Lesson 3 stands at 104 without a lock, so the hour counts as its current place and not as an
  // assigned one. The document does not carry current hours, so the struct is checked.
  EXPECT_EQ(lesson(built.input, 3)->current_lesson_hours, (std::vector<std::int64_t>{104}));
}

// A group's "lesson_id" is its subject's id, not its own: group 1 teaches subject 2 and is written
// first. Its members were inserted in reverse, yet the classes come out ascending. Group 2 has no
// members and still appears, with an empty list.
TEST_F(SolverInputTest, CoTaughtGroupAcrossClasses) {
  sql(R"sql(
    INSERT INTO classes (id, name) VALUES (3, '9-B');
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 2), (2, 3, 2), (3, 2, 1);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (2, 2), (3, 3);
    INSERT INTO lesson_groups (id, subject_id, name) VALUES (1, 2, 'Ortak'), (2, 1, 'Boş');
    INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 2), (1, 1);
  )sql");
  // Each call builds the input anew, so the second call sees the rows inserted in between.
  auto groups_json = [&] {
    std::string out;
    // The separator is added first, and += returns the same string, to which append_json then adds
    // the group. The loop binds to a member of the returned temporary, which keeps the whole
    // result alive until the loop ends.
    for (const auto& g : build().input.lesson_groups) solver::append_json(out += out.empty() ? "" : ",", g);
    return out;
  };
  EXPECT_EQ(groups_json(), R"({"lesson_id":2,"classes":[1,3]},{"lesson_id":1,"classes":[]})");

  // 9-A learns the subject a second time, in a group: the classes alone no longer say
  // which of its lessons the group means.
  sql(R"sql(
    INSERT INTO class_divisions (id, class_id, name) VALUES (1, 1, 'Dil');
    INSERT INTO class_groups (id, division_id, name) VALUES (1, 1, 'A');
    INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (4, 1, 2, 1);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (3, 4);
  )sql");
  // Class 1 now has lessons 1 and 4 of subject 2, so the group names its lessons, [1,2]. Lesson 4
  // is no member and stays out.
  EXPECT_EQ(groups_json(), R"({"lesson_id":2,"classes":[1,3],"class_lesson_ids":[1,2]},{"lesson_id":1,"classes":[]})");
}

// In the rule rows kind 0 bans an hour and kind 1 makes it soft. For lesson 1 the bans are 0 from
// the school and again from the class, 3 from the subject, 303 from the class and subject, 405
// from the class and 500 from its teacher; the repeated 0 is written once.
TEST_F(SolverInputTest, BlockedHoursOfEveryScopeBannedAndSoft) {
  // 1: Matematik for the whole class (teacher 1), placed and locked at 101;
  // 2: Fizik for group 1 (teacher 2); 3: Fizik for the whole class (teacher 3).
  sql(R"sql(
    INSERT INTO class_divisions (id, class_id, name) VALUES (1, 1, 'Dil');
    INSERT INTO class_groups (id, division_id, name) VALUES (1, 1, 'A');
    INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (1, 1, 1, NULL), (2, 1, 2, 1), (3, 1, 2, NULL);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (2, 2), (3, 3);
    INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 101);
    INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (1, 1, 101);
    INSERT INTO schedule_blocked_hours (schedule_id, class_id, subject_id, teacher_id, group_id, hour, kind) VALUES
      (1, NULL, NULL, NULL, NULL, 0, 0), (1, NULL, NULL, NULL, NULL, 1, 1),
      (1, 1, NULL, NULL, NULL, 0, 0), (1, 1, NULL, NULL, NULL, 405, 0), (1, 1, NULL, NULL, NULL, 2, 1),
      (1, NULL, 1, NULL, NULL, 3, 0), (1, NULL, 1, NULL, NULL, 405, 1), (1, NULL, 1, NULL, NULL, 101, 1),
      (1, 1, 1, NULL, NULL, 303, 0), (1, 1, 1, NULL, NULL, 304, 1),
      (1, 1, 2, NULL, NULL, 306, 0),
      (1, 1, 2, NULL, 1, 302, 0), (1, 1, 2, NULL, 1, 301, 1),
      (1, NULL, NULL, 1, NULL, 500, 0), (1, NULL, NULL, 1, NULL, 501, 1), (1, NULL, NULL, 2, NULL, 502, 0);
  )sql");
  // The variable must outlive the reference taken from it and the pointers that lesson() returns
  // below.
  auto built = build();
  const auto& in = built.input;
  using H = std::vector<std::int64_t>;
  EXPECT_EQ(lesson_json(in, 1),
            R"({"class_lesson_id":1,"lesson_id":1,"lesson_name":"Matematik","duration":4,"teacher_id":1,"classroom_id":null,)"
            R"("pattern":[2,2],"blocked_lesson_hours":[0,3,303,405,500],"nosplit_lesson_hours":[],)"
            R"("assigned_lesson_hours":[101],"lesson_group":null})");
  EXPECT_EQ(lesson(in, 1)->soft_blocked_lesson_hours, (H{1, 2, 304, 501}));  // 405 banned, 101 kept
  // 101 is no rule here: it is the class lock under lesson 1, which closes the hour to this
  // lesson. 306 is set for the class and subject without a group and so reaches the group lesson
  // too, beside the group's own 302.
  EXPECT_EQ(lesson(in, 2)->blocked_lesson_hours, (H{0, 101, 302, 306, 405, 502}));
  EXPECT_EQ(lesson(in, 2)->soft_blocked_lesson_hours, (H{1, 2, 301}));
  EXPECT_EQ(lesson(in, 3)->blocked_lesson_hours, (H{0, 101, 306, 405}));  // no group rule
  EXPECT_EQ(lesson(in, 3)->soft_blocked_lesson_hours, (H{1, 2}));

  // The breakdown splits the banned hours by where they come from. School, subject, group and lock
  // hours go under the lesson, while class and teacher rules stand apart: lesson 1 has no 405 or
  // 500 in its own list.
  const auto& b = built.blocked_breakdown;
  EXPECT_EQ(b.by_lesson.at(1), (H{0, 3, 303}));
  EXPECT_EQ(b.by_lesson.at(2), (H{0, 101, 302, 306}));
  EXPECT_EQ(b.by_lesson.at(3), (H{0, 101, 306}));
  EXPECT_EQ(b.by_class.size(), 1u);
  EXPECT_EQ(b.by_class.at(1), (H{0, 405}));
  // Teacher 3 has no rule and gets no entry, not an empty one.
  EXPECT_EQ(b.by_teacher.size(), 2u);
  EXPECT_EQ(b.by_teacher.at(1), (H{500}));
  EXPECT_EQ(b.by_teacher.at(2), (H{502}));
}

// A lesson inside the scope is free to move, and its placement is given as current hours. A placed
// lesson outside the scope keeps its hours as assigned ones. An unplaced lesson outside the scope
// is left out altogether.
TEST_F(SolverInputTest, EachSolveScopeKeepsWhatItMayNotChange) {
  // 1: 9-A Matematik, teachers 1 and 2, classroom 1, placed at 101 and 305;
  // 2: 9-B Matematik, teacher 3, unplaced; 3: 9-A Fizik, teacher 3, placed at 102.
  sql(R"sql(
    INSERT INTO classes (id, name) VALUES (3, '9-B');
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1), (2, 3, 1), (3, 1, 2);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (2, 1), (3, 2), (3, 3);
    INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 1);
    INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 101), (1, 1, 305), (1, 3, 102);
  )sql");
  // Per lesson: "id:assigned/current", with "!" when the kept hours come from the placement.
  auto summary = [&](SolveScope scope) {
    std::string s;
    auto in = build(scope).input;
    // Lessons follow the order of the classes, so both lessons of 9-A come before lesson 2 of 9-B.
    for (const auto& c : in.classes)
      for (const auto& l : c.lessons) {
        auto hours = [](const std::vector<std::int64_t>& v) {
          std::string t;
          for (auto h : v) t += (t.empty() ? "" : ",") + std::to_string(h);
          return t;
        };
        s += std::to_string(l.class_lesson_id) + ":" + hours(l.assigned_lesson_hours) + "/" +
             hours(l.current_lesson_hours) + (l.assigned_from_placement ? "!" : "") + " ";
      }
    return s;
  };
  EXPECT_EQ(summary(SolveScope::full()), "1:/101,305 3:/102 2:/ ");
  // Teacher 2 is the second teacher of lesson 1, and that is enough to free it. Lesson 2 is
  // unplaced and belongs to teacher 3, so it disappears.
  EXPECT_EQ(summary(SolveScope::teacher(2)), "1:/101,305 3:102/! ");
  EXPECT_EQ(summary(SolveScope::of_class(3)), "1:101,305/! 3:102/! 2:/ ");
  EXPECT_EQ(summary(SolveScope::classroom(1)), "1:/101,305 3:102/! ");
  // Filling keeps each placed lesson where it is and leaves just lesson 2 open.
  EXPECT_EQ(summary(SolveScope::fill_unplaced()), "1:101,305/! 3:102/! 2:/ ");

  // Kept hours are written under the same key as locked ones, and the mark that they came from the
  // placement is not part of the text.
  EXPECT_EQ(lesson_json(build(SolveScope::of_class(3)).input, 1),
            R"({"class_lesson_id":1,"lesson_id":1,"lesson_name":"Matematik","duration":4,"teacher_id":1,"classroom_id":1,)"
            R"("teacher_ids":[1,2],"pattern":[2,2],"blocked_lesson_hours":[],"nosplit_lesson_hours":[],)"
            R"("assigned_lesson_hours":[101,305],"lesson_group":null})");
}

}  // namespace
}  // namespace orv::test
