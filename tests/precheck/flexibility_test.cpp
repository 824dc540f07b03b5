// The teacher hour filter of the flexibility rows on small inputs written in place: how
// pins of other lessons and blocks of co-teachers take hours away.
#include <gtest/gtest.h>

#include "core/precheck/flexibility.h"
#include "precheck/input.h"

namespace orv::test {
namespace {

using precheck::FlexPass;

struct FilterCase {
  const char* what;
  solver::SolverInput input;
  solver::BlockedHourBreakdown blocked;
  std::int64_t class_index, lesson_index, teacher;
  FlexPass pass;
  Hours expected;
};

solver::SolverLesson pinned(solver::SolverLesson l, Hours hours) {
  l.assigned_lesson_hours = std::move(hours);
  return l;
}

solver::SolverLesson co_taught(solver::SolverLesson l, Hours teachers) {
  l.teacher_ids = std::move(teachers);
  l.teacher_id = l.teacher_ids.front();
  return l;
}

// Teacher 1 is pinned at 0 in class 1 (subject 5) and teaches subject 5 in class 2 too.
solver::SolverInput teacher_pinned_elsewhere(bool grouped) {
  auto in = make_input({make_class(1, {0, 1}, {pinned(make_lesson(1, 5, 1, {1}), {0})}),
                        make_class(2, {0, 1}, {make_lesson(2, 5, 1, {1})})},
                       {0, 1});
  if (grouped) in.lesson_groups = {solver::SolverLessonGroup{5, {1, 2}, {}}};
  return in;
}

// In class 1, lesson 1 (subject 1, division 7, group `pinned_group`) is pinned at 0 by
// teacher 2; lesson 2 (subject 2, division 7, group 2) is taught by teacher 1.
solver::SolverInput class_pinned_by(std::int64_t pinned_group) {
  return make_input({make_class(1, {0, 1},
                                {pinned(grouped(make_lesson(1, 1, 1, {1}, 2), 7, pinned_group), {0}),
                                 grouped(make_lesson(2, 2, 1, {1}, 1), 7, 2)})},
                    {0, 1});
}

TEST(FlexibilityRows, TeacherHourFilter) {
  solver::BlockedHourBreakdown co_teacher_blocks;
  co_teacher_blocks.by_teacher = {{2, {0, 1}}};
  const auto co_teaching =
      make_input({make_class(1, {0, 1, 2}, {pinned(co_taught(make_lesson(1, 1, 1, {1}), {1, 2}), {0})})}, {0, 1, 2});
  FilterCase cases[] = {
      {"pinned in another class, no lesson groups", teacher_pinned_elsewhere(false), {}, 1, 0, 1, FlexPass::Free, {1}},
      {"pinned in another class of the same lesson group", teacher_pinned_elsewhere(true), {}, 1, 0, 1, FlexPass::Free,
       {0, 1}},
      {"the pinned lesson itself keeps its hour", teacher_pinned_elsewhere(false), {}, 0, 0, 1, FlexPass::Fixed, {0}},
      {"another group of the same division is pinned", class_pinned_by(1), {}, 0, 1, 1, FlexPass::Free, {0, 1}},
      {"the same group of the division is pinned", class_pinned_by(2), {}, 0, 1, 1, FlexPass::Free, {1}},
      {"a co-teacher's block takes the hour unless pinned", co_teaching, co_teacher_blocks, 0, 0, 1, FlexPass::Free,
       {0, 2}},
      {"the row teacher's own blocks do not", co_teaching, co_teacher_blocks, 0, 0, 2, FlexPass::Free, {0, 1, 2}},
  };
  for (auto& c : cases) {
    const auto index = precheck::index_solver_input(c.input);
    const auto excluded = precheck::excluded_hours(c.input, c.blocked);
    const auto& cls = c.input.classes[c.class_index];
    const auto& lesson = cls.lessons[c.lesson_index];
    const precheck::TeacherLesson entry{&cls, &lesson, solver::lesson_teacher_ids(lesson)};
    EXPECT_EQ(precheck::flexibility_lesson_hours(index, entry, excluded, c.teacher, c.pass), c.expected) << c.what;
  }
}

// A class hour that every lesson of the class excludes is in neither list; a class
// row ignores pins of other lessons, a teacher row does not.
TEST(FlexibilityRows, ClassRows) {
  solver::BlockedHourBreakdown blocked;
  blocked.by_lesson = {{1, {2}}, {2, {2}}};
  const auto in = make_input({make_class(1, {0, 1, 2}, {pinned(make_lesson(1, 1, 1, {1}, 1), {0}),
                                                         make_lesson(2, 2, 1, {1}, 2)}),
                              make_class(2, {0}, {})},
                             {0, 1, 2});
  const auto report = precheck::compute_schedule_flexibility(in, blocked);
  ASSERT_EQ(report.classes.size(), 1u);
  EXPECT_EQ(report.classes[0], (precheck::FlexibilityRow{1, 2, 3, {0}, {1}}));
  ASSERT_EQ(report.teachers.size(), 2u);
  EXPECT_EQ(report.teachers[1], (precheck::FlexibilityRow{2, 1, 2, {}, {1}}));
}

}  // namespace
}  // namespace orv::test
