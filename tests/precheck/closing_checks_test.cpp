// The closing checks: the teacher room check and the class closing checks, each on a run
// whose earlier phases are left out so that only the check under test speaks; and the
// run as a whole for the order in which they push.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "core/precheck/class_closing.h"
#include "core/precheck/closing_phase.h"
#include "core/precheck/run.h"
#include "core/precheck/teacher_supply.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using solver::SolverInput;
using test::Hours;
using test::make_class;
using test::make_input;
using test::make_lesson;
using test::pinned;
using Ids = std::vector<std::int64_t>;

// A run that has got as far as the closing phase with `earlier` in its list.
struct ClosingRun {
  SolverInput input;
  PrecheckRun run;
  explicit ClosingRun(SolverInput in, PrecheckIssues earlier = {})
      : input(std::move(in)), run{input, index_solver_input(input), std::move(earlier), {}, {}, {}, {}, {}, {}, {}} {
    run.candidate_hours_by_lesson = candidate_hours_by_lesson(run.index);
  }
};

using test::issue;

// Teacher 5: three one-hour lessons that can only use hours 0 and 1, and one lesson that
// has hours 2 to 4 to itself.
SolverInput three_on_two_hours() {
  const Hours two = {0, 1}, rest = {2, 3, 4};
  return make_input({make_class(1, two, {make_lesson(11, 101, 1, {1}, 5)}),
                     make_class(2, two, {make_lesson(21, 102, 1, {1}, 5)}),
                     make_class(3, two, {make_lesson(31, 103, 1, {1}, 5)}),
                     make_class(4, rest, {make_lesson(41, 104, 1, {1}, 5)})},
                    test::week(1, 5));
}

TEST(PrecheckTeacherRooms, ThreeLessonsOnTwoHours) {
  ClosingRun c(three_on_two_hours());
  check_teacher_rooms(c.run);
  ASSERT_EQ(c.run.issues.size(), 1u);
  EXPECT_EQ(c.run.issues[0], PrecheckIssue(TeacherLessonsNoRoom{
                                 .teacher_id = 5, .lessons = {{1, 101, 11}, {2, 102, 21}, {3, 103, 31}}, .required = 3, .available = 2}));
}

TEST(PrecheckTeacherRooms, StaysSilentAboutWhatIsNamed) {
  const std::vector<std::pair<const char*, PrecheckIssues>> named = {
      {"teacher capacity", {issue<TeacherCapacity>([](auto& i) { i.teacher_id = 5; })}},
      {"teacher pinned conflict", {issue<PinnedConflict>([](auto& i) { i.resource = PinnedResource::Teacher, i.entity_id = 5; })}},
      {"lesson of the bottleneck", {issue<LessonNoRoom>([](auto& i) { i.class_id = 2, i.subject_id = 102; })}},
      {"group of the bottleneck", {issue<LessonMinGapNoFit>([](auto& i) { i.subject_id = 103, i.class_ids = {3}; })}},
  };
  for (const auto& [what, earlier] : named) {
    ClosingRun c(three_on_two_hours(), earlier);
    check_teacher_rooms(c.run);
    EXPECT_EQ(c.run.issues.size(), 1u) << what;
  }
  // A lesson outside the bottleneck being named does not matter.
  ClosingRun outside(three_on_two_hours(), {issue<LessonNoRoom>([](auto& i) { i.class_id = 4, i.subject_id = 104; })});
  check_teacher_rooms(outside.run);
  EXPECT_EQ(outside.run.issues.size(), 2u);
  // Nor does a class pinned_conflict on the teacher's id.
  ClosingRun other(three_on_two_hours(), {issue<PinnedConflict>([](auto& i) { i.resource = PinnedResource::Class, i.entity_id = 5; })});
  check_teacher_rooms(other.run);
  EXPECT_EQ(other.run.issues.size(), 2u);
  // A flagged lesson of the bottleneck silences the teacher too.
  ClosingRun flagged(three_on_two_hours());
  flagged.run.flagged_lessons.insert(31);
  check_teacher_rooms(flagged.run);
  EXPECT_TRUE(flagged.run.issues.empty());
}

TEST(PrecheckTeacherRooms, UnitsOfALessonGroup) {
  // Two classes' lessons in one group need their hour once: no shortage.
  SolverInput in = three_on_two_hours();
  in.lesson_groups = {{101, {1, 2}, {}}};
  in.classes[1].lessons[0].lesson_id = 101;
  ClosingRun grouped(in);
  check_teacher_rooms(grouped.run);
  EXPECT_TRUE(grouped.run.issues.empty());
  // A unit whose lessons differ in duration keeps its teacher out of the check.
  in.classes[1].lessons[0].duration = 2;
  in.classes[1].lessons[0].pattern = {2};
  ClosingRun mixed(in);
  check_teacher_rooms(mixed.run);
  EXPECT_TRUE(mixed.run.issues.empty());
  // A lesson whose pattern does not add up takes no part.
  SolverInput loose = three_on_two_hours();
  loose.classes[2].lessons[0].pattern = {2};
  ClosingRun without(loose);
  check_teacher_rooms(without.run);
  EXPECT_TRUE(without.run.issues.empty());
}

TEST(PrecheckClassClosing, DayFill) {
  // Two days of two hours; a lesson of four single blocks fills one hour a day.
  ClosingRun short_days(make_input({make_class(1, test::week(2, 2), {make_lesson(11, 101, 4, {1, 1, 1, 1})})}, test::week(2, 2)));
  check_class_closing(short_days.run);
  ASSERT_EQ(short_days.run.issues.size(), 1u);
  EXPECT_EQ(short_days.run.issues[0],
            PrecheckIssue(ClassDayFill{.class_id = 1, .capacity = 4, .demand = 4, .slack = 0,
                                       .days = {{.day = 0, .hours = 2, .fillable = 1, .subject_ids = {101}},
                                                {.day = 1, .hours = 2, .fillable = 1, .subject_ids = {101}}}}));
  // A shortfall equal to the slack is no issue.
  ClosingRun equal(make_input({make_class(1, test::week(2, 2), {make_lesson(11, 101, 2, {1, 1})})}, test::week(2, 2)));
  check_class_closing(equal.run);
  EXPECT_TRUE(equal.run.issues.empty());
  // A class already named, or with a group lesson, gets nothing.
  for (PrecheckIssues earlier : {PrecheckIssues{issue<ClassCapacity>([](auto& i) { i.class_id = 1; })},
                                 PrecheckIssues{issue<LessonMinGapNoFit>([](auto& i) { i.subject_id = 9, i.class_ids = {1}; })},
                                 PrecheckIssues{issue<LessonMinGapDaysOverload>([](auto& i) { i.class_id = 1; })}}) {
    ClosingRun named(short_days.input, earlier);
    check_class_closing(named.run);
    EXPECT_EQ(named.run.issues.size(), 1u);
  }
  SolverInput grouped = short_days.input;
  grouped.classes[0].lessons[0] = test::grouped(grouped.classes[0].lessons[0], 1, 2);
  ClosingRun with_group(grouped);
  check_class_closing(with_group.run);
  EXPECT_TRUE(with_group.run.issues.empty());
}

TEST(PrecheckClassClosing, OddDayBlocks) {
  // Two days of three hours and only two-hour blocks: neither odd day gets an odd block.
  SolverInput in = make_input(
      {make_class(1, test::week(2, 3), {make_lesson(11, 101, 4, {2, 2}), make_lesson(12, 102, 2, {2}, 2)})}, test::week(2, 3));
  ClosingRun none_odd(in);
  check_class_closing(none_odd.run);
  ASSERT_EQ(none_odd.run.issues.size(), 1u);
  EXPECT_EQ(none_odd.run.issues[0],
            PrecheckIssue(ClassOddDayBlocks{.class_id = 1, .capacity = 6, .demand = 6, .slack = 0, .odd_days = {0, 1},
                                            .odd_day_hours = {3, 3}, .coverable = 0, .unreachable_days = {0, 1}}));
  // Split into single hours, the [2] lesson covers both odd days.
  in.classes[0].lessons[1].split_two_hour_blocks = true;
  ClosingRun split(in);
  check_class_closing(split.run);
  EXPECT_TRUE(split.run.issues.empty());
}

TEST(PrecheckClassClosing, LessonsWithoutRoom) {
  // One day of four hours: a [1, 1] lesson gets one hour of it; the lesson without a
  // usable pattern keeps the class from the day checks and out of the network.
  SolverInput in = make_input({make_class(1, test::week(1, 4),
                                          {make_lesson(11, 101, 2, {1, 1}), make_lesson(12, 102, 2, {2}, 2),
                                           make_lesson(13, 103, 1, {}, 3)})},
                              test::week(1, 4));
  ClosingRun c(in);
  check_class_closing(c.run);
  ASSERT_EQ(c.run.issues.size(), 1u);
  EXPECT_EQ(c.run.issues[0], PrecheckIssue(ClassLessonsNoRoom{.class_id = 1, .subject_ids = {101}, .required = 2, .available = 1}));
  // The whole class complete: the day fill reports it and the room check stays silent.
  in.classes[0].lessons.pop_back();
  ClosingRun complete(in);
  check_class_closing(complete.run);
  ASSERT_EQ(complete.run.issues.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<ClassDayFill>(complete.run.issues[0]));
}

TEST(PrecheckClosingPhase, SupplyShortageDaySets) {
  // Three one-hour days; teacher 1 teaches every lesson, so each hour gets one of them.
  const Hours days = {0, 100, 200};
  auto classes = [&](bool third) {
    std::vector<solver::SolverClass> out = {make_class(1, days, {make_lesson(11, 101, 3, {1, 1, 1})}),
                                            make_class(2, days, {make_lesson(21, 102, 3, {1, 1, 1})})};
    if (third) out.push_back(make_class(3, {100}, {make_lesson(31, 103, 1, {1})}));
    return out;
  };
  // Every day one short: the first day wins.
  ClosingRun equal(make_input(classes(false), days));
  check_teacher_supply(equal.run);
  ASSERT_EQ(equal.run.issues.size(), 1u);
  EXPECT_EQ(equal.run.issues[0], PrecheckIssue(TeacherSupplyShortage{{0}, false, {1, 2}, 2, 1}));
  // A third class on day 1 makes that day two short: the larger deficit wins.
  ClosingRun larger(make_input(classes(true), days));
  check_teacher_supply(larger.run);
  ASSERT_EQ(larger.run.issues.size(), 1u);
  EXPECT_EQ(larger.run.issues[0], PrecheckIssue(TeacherSupplyShortage{{1}, false, {1, 2, 3}, 3, 1}));
  // Any earlier issue keeps the check silent.
  ClosingRun named(make_input(classes(true), days), {issue<ClassCapacity>([](auto& i) { i.class_id = 9; })});
  check_teacher_supply(named.run);
  EXPECT_EQ(named.run.issues.size(), 1u);
}

TEST(PrecheckClosingPhase, SupplyDaySetsOfAFiveDayWeek) {
  const std::vector<Ids> sets = supply_day_sets({0, 1, 2, 3, 4});
  ASSERT_EQ(sets.size(), 25u);
  const std::vector<Ids> expected = {{0}, {1}, {2}, {3}, {4},
                                     {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4},
                                     {0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 2, 4}, {0, 3, 4},
                                     {1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}};
  EXPECT_EQ(sets, expected);
}

// A five-day week of one hour a day. A "pair class" has hours on
// two days and on hour 200 of day 2; one lesson can use either of its two days, the other
// two only hour 200. So no single day of it is short, but its two days together lack a
// lesson.
solver::SolverClass pair_class(std::int64_t id, std::int64_t day_a, std::int64_t day_b) {
  const std::int64_t first = id * 10;
  auto only = [](solver::SolverLesson l, Hours blocked) {
    l.blocked_lesson_hours = std::move(blocked);
    return l;
  };
  return make_class(id, {day_a * 100, day_b * 100, 200},
                    {only(make_lesson(first + 1, first + 1, 1, {1}, first + 1), {200}),
                     only(make_lesson(first + 2, first + 2, 1, {1}, first + 2), {day_a * 100, day_b * 100}),
                     only(make_lesson(first + 3, first + 3, 1, {1}, first + 3), {day_a * 100, day_b * 100})});
}

// A "triple class": hours on days 0, 1 and 3 and at hour 200; a two-hour lesson of single
// blocks can use the three days, two lessons only hour 200. Only the three days together
// lack an hour.
solver::SolverClass triple_class(std::int64_t id) {
  const std::int64_t first = id * 10;
  solver::SolverClass c = make_class(id, {0, 100, 200, 300},
                                     {make_lesson(first + 1, first + 1, 2, {1, 1}, first + 1),
                                      make_lesson(first + 2, first + 2, 1, {1}, first + 2),
                                      make_lesson(first + 3, first + 3, 1, {1}, first + 3)});
  c.lessons[0].blocked_lesson_hours = {200};
  c.lessons[1].blocked_lesson_hours = c.lessons[2].blocked_lesson_hours = {0, 100, 300};
  return c;
}

TEST(PrecheckClosingPhase, SupplyShortageWalksTheSizesInOrder) {
  const Hours week = {0, 100, 200, 300, 400};
  // Days 0 and 1 lack one hour; days 3 and 4, in three classes, lack three: among the pairs
  // the larger deficit wins, though it comes later. Days 0, 1 and 3 lack five, but no
  // triple is looked at once a pair is short.
  ClosingRun pairs(make_input({pair_class(1, 0, 1), pair_class(2, 3, 4), pair_class(3, 3, 4), pair_class(4, 3, 4),
                               triple_class(5), triple_class(6), triple_class(7), triple_class(8)},
                              week));
  check_teacher_supply(pairs.run);
  ASSERT_EQ(pairs.run.issues.size(), 1u);
  EXPECT_EQ(pairs.run.issues[0], PrecheckIssue(TeacherSupplyShortage{{3, 4}, false, {2, 3, 4, 5, 6, 7, 8}, 10, 7}));
  // Without the pair classes the triple is the smallest short set.
  ClosingRun triples(make_input({triple_class(5), triple_class(6)}, week));
  check_teacher_supply(triples.run);
  ASSERT_EQ(triples.run.issues.size(), 1u);
  EXPECT_EQ(triples.run.issues[0], PrecheckIssue(TeacherSupplyShortage{{0, 1, 3}, false, {5, 6}, 6, 4}));
  // Beside the pair class, a class that does not fill its week exactly is left out of the
  // day sets; its two lessons that share one hour are short only over the whole week,
  // which lists every day and the exact-fit classes.
  solver::SolverClass loose = make_class(9, {0, 100, 300}, {make_lesson(91, 191, 1, {1}, 7), make_lesson(92, 192, 1, {1}, 8)});
  for (auto& l : loose.lessons) l.blocked_lesson_hours = {100, 300};
  SolverInput in = make_input({pair_class(1, 0, 1), loose}, week);
  in.classes[0].lessons[2].blocked_lesson_hours.clear();  // the pair class is no longer short
  ClosingRun whole(in);
  check_teacher_supply(whole.run);
  ASSERT_EQ(whole.run.issues.size(), 1u);
  EXPECT_EQ(whole.run.issues[0], PrecheckIssue(TeacherSupplyShortage{{0, 1, 2, 3, 4}, true, {1}, 5, 4}));
  // Without any exact-fit class no day set is tried, and the whole week names no class.
  ClosingRun only_loose(make_input({loose}, week));
  check_teacher_supply(only_loose.run);
  ASSERT_EQ(only_loose.run.issues.size(), 1u);
  EXPECT_EQ(only_loose.run.issues[0], PrecheckIssue(TeacherSupplyShortage{{0, 1, 2, 3, 4}, true, {}, 2, 1}));
}

// The last check speaks only when nothing else has: the two teachers of class 1 can give
// day 0 one or three hours, never two.
TEST(PrecheckClosingPhase, DayTotalsOnlyInAnOtherwiseEmptyList) {
  auto school = [](bool with_full_class) {
    std::vector<solver::SolverClass> classes = {make_class(1, {0, 1, 100, 101}, {make_lesson(1, 101, 2, {2}, 2), make_lesson(2, 102, 2, {1, 1}, 1)})};
    classes[0].lessons[1].blocked_lesson_hours = {101};
    // Class 2 needs two hours and has one.
    if (with_full_class) classes.push_back(make_class(2, {1}, {make_lesson(3, 103, 2, {1, 1}, 3)}));
    return make_input(classes, test::week(2, 2));
  };
  const PrecheckIssues alone = run_precheck(school(false));
  EXPECT_EQ(alone, (PrecheckIssues{TeacherDayTotalsInfeasible{.days = {0}, .need = 2, .below = 1, .above = 3, .teacher_ids = {1, 2}}}));
  const PrecheckIssues beside = run_precheck(school(true));
  ASSERT_FALSE(beside.empty());
  for (const PrecheckIssue& i : beside) EXPECT_FALSE(std::holds_alternative<TeacherDayTotalsInfeasible>(i)) << precheck_issues_to_json(beside);
}

// Teacher 1's week fails its day rules: four single hours on days 0 and 1 whose middle
// hour is closed to them force two free hours where one is allowed. Beside them, on days
// 2 and 3, lessons of `teacher` that an earlier check names.
SolverInput tight_week_beside(std::vector<solver::SolverClass> named, std::int64_t teacher) {
  std::vector<solver::SolverLesson> singles;
  for (int i = 1; i <= 4; ++i) {
    singles.push_back(make_lesson(i, i, 1, {1}, 1));
    singles.back().blocked_lesson_hours = {1, 101};
  }
  std::vector<solver::SolverClass> classes = {make_class(1, {0, 1, 2, 100, 101, 102}, singles)};
  for (auto& c : named) {
    for (auto& l : c.lessons) l.teacher_id = teacher;
    classes.push_back(std::move(c));
  }
  SolverInput in = make_input(std::move(classes), test::week(4, 3));
  in.global_config = solver::SolverGlobalConfig{};
  in.global_config->teacher_weekly_max_free = 1;
  return in;
}

TEST(PrecheckClosingPhase, DayLoadsSkipTeachersOfNamedLessons) {
  const auto lesson = [](std::int64_t id, std::int64_t subject, std::int64_t duration, Hours pattern) {
    return make_lesson(id, subject, duration, std::move(pattern));
  };
  // Two blocks in a class of one day.
  const solver::SolverClass one_day = make_class(2, {200, 201}, {lesson(21, 201, 2, {1, 1})});
  // A [2] fixed at 201 whose neighbours are closed to it.
  auto locked = pinned(lesson(21, 201, 2, {2}), {201});
  locked.blocked_lesson_hours = {200};
  const solver::SolverClass lock = make_class(2, {200, 201, 300, 301}, {locked});
  // One lesson group over two classes that share no hour.
  const std::vector<solver::SolverClass> apart = {make_class(2, {200}, {lesson(21, 9, 1, {1})}),
                                                  make_class(3, {300}, {lesson(31, 9, 1, {1})})};
  const std::vector<solver::SolverLessonGroup> group = {{9, {2, 3}, {}}};
  struct Case {
    const char* what;
    std::vector<solver::SolverClass> named;
    std::vector<solver::SolverLessonGroup> groups;
    std::string_view kind;
  };
  const std::vector<Case> cases = {
      {"lesson days", {one_day}, {}, "lesson_days_infeasible"},
      {"lock block", {lock}, {}, "lesson_lock_block_no_fit"},
      {"group slot", apart, group, "group_no_common_slot"},
  };
  const auto kinds_and_day_load_teachers = [](const PrecheckIssues& issues) {
    std::set<std::string_view> kinds;
    Ids teachers;
    for (const PrecheckIssue& i : issues) {
      kinds.insert(kind_of(i));
      if (const auto* d = std::get_if<TeacherDayLoadInfeasible>(&i)) teachers.push_back(d->teacher_id);
    }
    return std::pair{kinds, teachers};
  };
  for (const Case& c : cases) {
    SolverInput in = tight_week_beside(c.named, 1);
    in.lesson_groups = c.groups;
    const PrecheckIssues issues = run_precheck(in);
    const auto [kinds, teachers] = kinds_and_day_load_teachers(issues);
    EXPECT_TRUE(kinds.contains(c.kind)) << c.what << ": " << precheck_issues_to_json(issues);
    EXPECT_EQ(teachers, Ids{}) << c.what << ": " << precheck_issues_to_json(issues);
    // Named lessons of another teacher leave teacher 1's finding standing.
    in = tight_week_beside(c.named, 2);
    in.lesson_groups = c.groups;
    const PrecheckIssues beside = run_precheck(in);
    const auto [beside_kinds, beside_teachers] = kinds_and_day_load_teachers(beside);
    EXPECT_TRUE(beside_kinds.contains(c.kind)) << c.what << ": " << precheck_issues_to_json(beside);
    EXPECT_EQ(beside_teachers, Ids{1}) << c.what << ": " << precheck_issues_to_json(beside);
  }
}

TEST(PrecheckClosingPhase, RunOrder) {
  // Through the whole run: the teacher room issue comes before the class closing issues.
  SolverInput in = three_on_two_hours();
  // Class 6: two lessons that can only use hour 100, beside a lesson without a pattern.
  auto only_first = [](solver::SolverLesson l) {
    l.blocked_lesson_hours = {101, 102};
    return l;
  };
  in.classes.push_back(make_class(6, {100, 101, 102},
                                  {only_first(make_lesson(61, 106, 1, {1}, 7)), only_first(make_lesson(62, 107, 1, {1}, 8)),
                                   make_lesson(63, 108, 1, {1}, 9), make_lesson(64, 109, 0, {}, 9)}));
  in.school_hours = {0, 1, 2, 3, 4, 100, 101, 102};
  const PrecheckIssues issues = run_precheck(in);
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<TeacherLessonsNoRoom>(issues[0]));
  EXPECT_EQ(issues[1], PrecheckIssue(ClassLessonsNoRoom{.class_id = 6, .subject_ids = {106, 107}, .required = 2, .available = 1}));
  // Class 7, first in the input, needs two hours of its one, on two days of its one: the
  // lesson checks and the day checks push first, and the list stays in the run's order
  // rather than by kind, class or teacher.
  in.classes.insert(in.classes.begin(), make_class(7, {4}, {make_lesson(71, 110, 2, {1, 1}, 9)}));
  std::vector<std::size_t> kinds;
  for (const PrecheckIssue& i : run_precheck(in)) kinds.push_back(i.index());
  const std::vector<std::size_t> in_run_order = {
      PrecheckIssue(ClassCapacity{}).index(), PrecheckIssue(LessonNoRoom{}).index(), PrecheckIssue(LessonDaysInfeasible{}).index(),
      PrecheckIssue(TeacherLessonsNoRoom{}).index(), PrecheckIssue(ClassLessonsNoRoom{}).index()};
  EXPECT_EQ(kinds, in_run_order);
}

}  // namespace
}  // namespace orv::precheck
