// The small passes that collect the pre-check's working sets: the hours a class can use,
// the classes without a free hour, and the classes and teachers that issues already name.
#include <gtest/gtest.h>

#include <set>

#include "core/precheck/class_closing.h"
#include "core/precheck/index.h"
#include "core/precheck/shared_ops.h"
#include "core/precheck/teacher_supply.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using test::Hours;
using test::make_class;
using test::make_lesson;

template <class Issue, class Set>
PrecheckIssue issue(Set set) {
  Issue i;
  set(i);
  return i;
}

TEST(PrecheckCollectionPasses, ClassAvailableHours) {
  const HourSet school = {0, 1, 2, 3};
  auto blocking = [](Hours blocked) {
    solver::SolverLesson l = make_lesson(1, 101, 1, {1});
    l.blocked_lesson_hours = std::move(blocked);
    return l;
  };
  struct Case {
    const char* what;
    solver::SolverClass cls;
    std::set<std::int64_t> hours;
  };
  const Case cases[] = {
      {"a class without lessons", make_class(1, {0, 1}, {}), {}},
      {"an hour outside the school hours, blocked by nobody", make_class(1, {0, 9}, {blocking({})}), {0}},
      {"an hour every lesson blocks", make_class(1, {0, 1, 2}, {blocking({1, 2}), blocking({1})}), {0, 2}},
      {"an hour listed twice counts once", make_class(1, {3, 3, 0}, {blocking({})}), {0, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(class_available_hours(school, c.cls), c.hours) << c.what;
}

TEST(PrecheckCollectionPasses, ExactFitClasses) {
  const HourSet school = {0, 1, 2, 3};
  struct Case {
    const char* what;
    solver::SolverClass cls;
    bool exact;
  };
  const Case cases[] = {
      {"lessons that fill every class hour", make_class(1, {0, 1, 2}, {make_lesson(1, 101, 2, {2}), make_lesson(2, 102, 1, {1})}), true},
      {"an hour listed twice counts twice", make_class(1, {0, 0}, {make_lesson(1, 101, 2, {1, 1})}), true},
      {"hours outside the school hours do not count", make_class(1, {0, 9}, {make_lesson(1, 101, 2, {1, 1})}), false},
      {"a free hour", make_class(1, {0, 1, 2}, {make_lesson(1, 101, 2, {2})}), false},
      {"a lesson of a group", make_class(1, {0, 1}, {test::grouped(make_lesson(1, 101, 2, {2}), 5, 1)}), false},
      {"a pattern that does not sum to the duration", make_class(1, {0, 1, 2, 3, 9}, {make_lesson(1, 101, 5, {2, 2})}), false},
      {"an empty pattern", make_class(1, {0}, {make_lesson(1, 101, 1, {})}), false},
      {"a class without lessons", make_class(1, {}, {}), false},
      {"no class hour among the school hours", make_class(1, {9}, {make_lesson(1, 101, 0, {0})}), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(exact_fit_class_ids({c.cls}, school).contains(1), c.exact) << c.what;
}

TEST(PrecheckCollectionPasses, ClassesNamedByIssues) {
  const PrecheckIssues issues = {
      issue<ClassDayFill>([](auto& i) { i.class_id = 1; }),
      issue<ClassDayParity>([](auto& i) { i.class_id = 2; }),
      issue<LessonMinGapDaysOverload>([](auto& i) { i.class_id = 3; }),
      issue<LessonMinGapDaysOverload>([](auto& i) { i.teacher_id = 40; }),  // no class
      issue<LessonMinGapNoFit>([](auto& i) { i.class_ids = {4, 5}; }),
      issue<LessonLockPatternMismatch>([](auto& i) { i.class_id = 6; }),
      issue<ClassOddDayBlocks>([](auto& i) { i.class_id = 70; }),      // the closing kinds name no class here
      issue<ClassLessonsNoRoom>([](auto& i) { i.class_id = 71; }),
      issue<SplitGroupDaysInfeasible>([](auto& i) { i.class_id = 72; }),
  };
  const std::unordered_set<std::int64_t> named = reported_class_ids(issues);
  EXPECT_EQ(std::set<std::int64_t>(named.begin(), named.end()), (std::set<std::int64_t>{1, 2, 3, 4, 5, 6}));
}

TEST(PrecheckCollectionPasses, TeachersNamedByIssues) {
  const PrecheckIssues issues = {
      issue<LessonMinGapDaysOverload>([](auto& i) { i.class_id = 3; }),  // no teacher
      issue<LessonMinGapDaysOverload>([](auto& i) { i.teacher_id = 1; }),
      issue<PinnedConflict>([](auto& i) { i.resource = PinnedResource::Classroom, i.entity_id = 50; }),
      issue<PinnedConflict>([](auto& i) { i.resource = PinnedResource::Class, i.entity_id = 51; }),
      issue<PinnedConflict>([](auto& i) { i.resource = PinnedResource::Teacher, i.entity_id = 2; }),
      issue<TeacherDayTotalsInfeasible>([](auto& i) { i.teacher_ids = {52, 53}; }),
      issue<TeacherLessonsNoRoom>([](auto& i) { i.teacher_id = 3; }),
      issue<SplitTeacherSameDayPinned>([](auto& i) { i.teacher_id = 4; }),
      issue<LessonBlockOverDailyMax>([](auto& i) { i.teacher_id = 5; }),
      issue<TeacherWeeklyFreePinned>([](auto& i) { i.teacher_id = 6; }),
      issue<HourTeacherShortage>([](auto&) {}),
  };
  const std::unordered_set<std::int64_t> named = teachers_in_issues(issues);
  EXPECT_EQ(std::set<std::int64_t>(named.begin(), named.end()), (std::set<std::int64_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace orv::precheck
