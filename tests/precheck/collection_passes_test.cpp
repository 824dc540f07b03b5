// The small passes that collect the pre-check's working sets: the hours a class can use,
// the classes without a free hour, the class hours of the flexibility rows, the classes and
// teachers that issues already name, and the lists the minimum-gap and day load checks take.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/precheck/class_closing.h"
#include "core/precheck/flexibility.h"
#include "core/precheck/index.h"
#include "core/precheck/list_passes.h"
#include "core/precheck/shared_ops.h"
#include "core/precheck/teacher_supply.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using test::Hours;
using test::make_class;
using test::make_lesson;

using test::issue;

// An hour is usable when it is a school hour, the class lists it and some lesson of the class
// leaves it unblocked. With lessons blocking {1, 2} and {1}, hour 1 is gone but hour 2 stays, as
// the second lesson can still take it. A class without lessons gets no hours, though its 0 and 1
// are school hours.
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

// Lesson 1 (teacher 1) is pinned at 0; lesson 2 (teacher 2) is pinned at 1; hour 9 is not a
// school hour. Each case excludes some hours and reads the class row's fixed and free hours.
TEST(PrecheckCollectionPasses, ClassHourFilter) {
  using test::pinned;
  const solver::SolverInput input = test::make_input(
      {make_class(1, {0, 1, 2, 9, 2}, {pinned(make_lesson(1, 101, 1, {1}, 1), {0}), pinned(make_lesson(2, 102, 1, {1}, 2), {1})})},
      {0, 1, 2});
  const PrecheckIndex index = index_solver_input(input);
  struct Case {
    const char* what;
    ExcludedHours excluded;
    Hours fixed, free;
  };
  // The first map excludes hours by lesson id, the second by teacher id; the third member stays
  // empty here. In the second case both lessons exclude hour 0, so lesson 1's pin there is neither
  // fixed nor free. In the last case both teachers exclude 0, 1 and 2: hour 2 drops out, but the
  // pins at 0 and 1 stay.
  const Case cases[] = {
      {"nothing excluded: pins are fixed, every school hour is free", {}, {0, 1}, {0, 1, 2}},
      {"a pin whose own lesson excludes it counts only when another lesson pins it",
       {{{1, {0}}, {2, {0}}}, {}, {}}, {1}, {1, 2}},
      {"an hour some teacher excludes stays free through the other lesson", {{}, {{1, {2}}}, {}}, {0, 1}, {0, 1, 2}},
      {"an hour every lesson's teacher excludes is not free", {{}, {{1, {2}}, {2, {2}}}, {}}, {0, 1}, {0, 1}},
      {"a pinned hour passes whatever the teachers exclude", {{}, {{1, {0, 1, 2}}, {2, {0, 1, 2}}}, {}}, {0, 1}, {0, 1}},
  };
  for (const Case& c : cases) {
    const std::vector<FlexibilityRow> rows = collect_class_flexibility(index, c.excluded);
    ASSERT_EQ(rows.size(), 1u) << c.what;
    // A row keeps its pinned hours apart from its other free hours, so the lists are joined first:
    // {2} and {0, 1} give {0, 1, 2}. An hour held twice, such as the 2 that the class lists twice,
    // would fail the comparison.
    Hours free = rows[0].own_hours;
    free.insert(free.end(), rows[0].fixed_hours.begin(), rows[0].fixed_hours.end());
    std::sort(free.begin(), free.end());
    EXPECT_EQ(rows[0].fixed_hours, c.fixed) << c.what;
    EXPECT_EQ(free, c.free) << c.what;
  }
}

TEST(PrecheckCollectionPasses, ExactFitClasses) {
  const HourSet school = {0, 1, 2, 3};
  struct Case {
    const char* what;
    solver::SolverClass cls;
    bool exact;
  };
  // The lesson durations must add up to the class hours that are school hours, repeats included.
  // In the {2, 2} case the pattern's sum of 4 equals the four school hours, yet the duration is 5,
  // so the class does not fit. The last case has no usable hour for a demand of 0, and that
  // equality is no fit either.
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

TEST(PrecheckCollectionPasses, SpacedDays) {
  struct Case {
    std::int64_t first, a, b, gap;
    Hours days;
  };
  // Position i stands for day first + i * (gap + 1), with i running from a up to but not including
  // b. For first 2, a 1, b 3 and gap 2 the step is 3, so i = 1 and 2 give days 5 and 8. When b is
  // not above a, the list is empty.
  const Case cases[] = {
      {1, 0, 3, 1, {1, 3, 5}}, {1, 2, 2, 1, {}}, {1, 3, 2, 1, {}}, {0, 0, 2, 0, {0, 1}}, {2, 1, 3, 2, {5, 8}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(spaced_days(c.first, c.a, c.b, c.gap), c.days) << c.first << " " << c.a << ".." << c.b << " gap " << c.gap;
}

TEST(PrecheckCollectionPasses, GapRaisedLessons) {
  const DaySubsetTable low = {0, 1}, high = {0, 2};
  struct Case {
    const char* what;
    LessonDayFit fit;
    bool raised;
  };
  // The tables are read at subset index 1, where low holds 1 and high holds 2, and the gap value
  // must be strictly greater. Without a gap table the plain value is compared with itself, so
  // nothing is raised; without a plain table even low's 1 is enough.
  const Case cases[] = {
      {"the gap table exceeds the plain table", {{}, low, high, 0}, true},
      {"equal tables", {{}, high, high, 0}, false},
      {"the gap table below the plain table", {{}, high, low, 0}, false},
      {"no gap table falls back to the plain table", {{}, high, std::nullopt, 0}, false},
      {"a gap table alone exceeds the missing plain table", {{}, std::nullopt, low, 0}, true},
      {"no table at all", {{}, std::nullopt, std::nullopt, 0}, false},
  };
  for (const Case& c : cases) {
    const std::vector<LessonDayFit> fits = {c.fit, {{}, low, high, 0}};
    EXPECT_EQ(gap_raised_lessons({0}, fits, 1), c.raised ? std::vector<std::size_t>{0} : std::vector<std::size_t>{})
        << c.what;
  }
  // Lesson 1 has equal tables and drops out of the walk {2, 1, 0, 2}, while the others keep their
  // order. At subset index 0 both tables hold 0, so no lesson is raised.
  const std::vector<LessonDayFit> fits = {{{}, low, high, 0}, {{}, high, high, 0}, {{}, low, high, 0}};
  EXPECT_EQ(gap_raised_lessons({2, 1, 0, 2}, fits, 1), (std::vector<std::size_t>{2, 0, 2})) << "walk order and repeats";
  EXPECT_EQ(gap_raised_lessons({0, 2}, fits, 0), std::vector<std::size_t>{}) << "the subset index is the one compared";
}

TEST(PrecheckCollectionPasses, GroupComponentLessons) {
  const solver::SolverClass cls = make_class(1, {}, {make_lesson(10, 1, 1, {1}), make_lesson(11, 1, 1, {1}),
                                                     make_lesson(12, 1, 1, {1}), make_lesson(13, 1, 1, {1})});
  LessonTeacherIndex index;
  // The index stores addresses of the class and its lessons, so cls must outlive it and the loop
  // has to bind by reference: the address of a copy would dangle after each pass.
  for (const auto& l : cls.lessons) index.lessons.push_back({&cls, &l});
  index.group_roots = {0, 1, 0, 1};
  struct Case {
    std::size_t begin, end, k;
    Hours ids;
  };
  // The range is half open and k serves just to pick the root, so k may lie outside it: for 1..3
  // and k = 0, lessons 11 and 12 are looked at and 12 shares lesson 10's root 0.
  const Case cases[] = {{0, 4, 0, {10, 12}}, {0, 4, 3, {11, 13}}, {1, 3, 0, {12}}, {2, 2, 0, {}}, {0, 2, 2, {10}}};
  for (const Case& c : cases)
    EXPECT_EQ(group_component_lessons(index, c.begin, c.end, c.k), c.ids) << c.begin << ".." << c.end << " of " << c.k;
}

// Two rows of three cells, two values a cell; `none` stands for a cell never reached.
TEST(PrecheckCollectionPasses, RowMinima) {
  // Larger than the real cells, so an unreached value loses every minimum against one, and a row
  // with nothing reached returns it.
  constexpr std::int64_t none = (std::int64_t{1} << 61) - 1;
  const std::vector<std::int64_t> cells = {9, 5, 7, none, 4, 8,   // row 0
                                           none, none, 3, 6, -2, 1};  // row 1
  struct Case {
    std::int64_t a, b, lo, hi;
    Hours minima;
  };
  // Rows a..b and columns lo..hi include both ends. Column 0 holds 9 and 5 in row 0, which gives
  // 5, and two unreached values in row 1. An empty column range still yields one entry per row,
  // while an empty row range yields an empty list. A start of -3 is cut to column 0.
  const Case cases[] = {
      {0, 1, 0, 2, {4, -2}}, {0, 1, 0, 0, {5, none}}, {0, 1, 1, 1, {7, 3}},  {0, 1, 2, 1, {none, none}},
      {1, 1, 0, 1, {3}},     {1, 0, 0, 2, {}},        {0, 0, -3, 0, {5}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(row_minima(cells, 3, c.a, c.b, c.lo, c.hi, none), c.minima)
        << "rows " << c.a << ".." << c.b << " columns " << c.lo << ".." << c.hi;
}

TEST(PrecheckCollectionPasses, ClassesNamedByIssues) {
  // Ids 1 to 6 must be collected, 40 and 70 to 72 must not. LessonMinGapDaysOverload can name a
  // class or a teacher, so the one that carries just teacher 40 adds nothing.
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
  // PinnedConflict keeps its id in entity_id whatever the resource, so 50 and 51 must not be taken
  // for teachers. The teacher_ids list with 52 and 53 is left out as well, although it does name
  // teachers.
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
