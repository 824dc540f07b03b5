// The lesson day, lock and fixed-hour checks, on inputs written in place: each case is an
// input and the issues of those kinds that the run gives for it, in order.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/precheck/run.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using solver::SolverInput;
using solver::SolverLesson;
using test::Hours;
using test::make_class;
using test::make_input;
using test::make_lesson;
using test::pinned;
using test::week;

// Runs the whole pre-check on small hand-built inputs and compares the issues as exact JSON text.
// run_cases builds each input, and phase_json runs run_precheck on it, keeps the issues whose kind
// is in this set and writes them out in order. A kind missing from the set is dropped silently, so
// a check tested here needs its kind listed. Hours are day times 100 plus period, with Monday as
// day 0: 201 is the second period of Wednesday. The tests go from day counts, locks and block
// lengths to fixed hours against teacher rules, then to same-day clashes and minimum gaps.
const std::set<std::string_view> kPhaseKinds = {
    "lesson_days_infeasible",       "split_teacher_days_infeasible", "split_group_days_infeasible",
    "lesson_lock_pattern_mismatch", "lesson_lock_block_no_fit",      "lesson_block_over_daily_max",
    "teacher_daily_max_pinned",     "teacher_max_days_pinned",       "teacher_no_consecutive_pinned",
    "split_teacher_same_day_pinned", "split_group_same_day_pinned",  "lesson_min_gap_pinned",
    "lesson_min_gap_no_fit",        "lesson_min_gap_days_overload"};

std::string phase_json(const SolverInput& in) {
  PrecheckIssues kept;
  // The order of the run is kept, so a case that expects two issues also fixes which comes first.
  // An expected "[]" means none of the listed kinds, not that the run found nothing.
  for (auto& issue : run_precheck(in))
    if (kPhaseKinds.contains(kind_of(issue))) kept.push_back(issue);
  return precheck_issues_to_json(kept);
}

// Sets the id alone and leaves the other rules at their defaults, so a case shows the effect of
// the rule it turns on.
solver::SolverTeacherConfig teacher_rule(std::int64_t id) {
  solver::SolverTeacherConfig c;
  c.teacher_id = id;
  return c;
}

// The input is a function, so it is built only when its case runs, and a case can call the helper
// lambdas of its test.
struct Case {
  const char* what;
  std::function<SolverInput()> input;
  std::string json;
};

void run_cases(const std::vector<Case>& cases) {
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch. The text is compared
  // byte for byte, so key order and spacing count.
  for (const Case& c : cases) EXPECT_EQ(phase_json(c.input()), c.json) << c.what;
}

// The first rule compares the number of blocks with the days that are open at all: [2,2,2] needs 3
// days and the class has 2. The second rule counts only days with an unbroken run long enough for
// the block, which is why its issue can appear when enough days are open.
TEST(PrecheckDayChecks, DaysLocksAndDailyMax) {
  run_cases({
      {"[2,2,2] on a class open two days: the first rule",
       [] { return make_input({make_class(1, week(2, 6), {make_lesson(1, 5, 6, {2, 2, 2})})}, week(5, 6)); },
       R"([{"kind":"lesson_days_infeasible","class_id":1,"subject_id":5,"required":3,"available":2,"block":1}])"},
      {"[2,2] with a run of two on one day only: the second rule",
       [] {
         // Three days are open for two blocks, so the first rule is met.
         auto l = make_lesson(1, 5, 4, {2, 2});
         // Taking out the middle hours leaves 200 and 202 on one day and 300 and 302 on the next,
         // no two of them adjacent. Only 100 and 101 still hold a block of two: 1 day for the 2
         // required.
         l.blocked_lesson_hours = {201, 301};
         return make_input({make_class(1, {100, 101, 200, 201, 202, 300, 301, 302}, {l})}, week(5, 6));
       },
       R"([{"kind":"lesson_days_infeasible","class_id":1,"subject_id":5,"required":2,"available":1,"block":2}])"},
      {"a lesson with a fixed hour gets no second-rule issue",
       [] {
         // The hours are those of the case before, so the fixed hour alone makes the difference.
         // It raises no lock issue either, because 100 and 101 can hold its block.
         auto l = pinned(make_lesson(1, 5, 4, {2, 2}), {100});
         l.blocked_lesson_hours = {201, 301};
         return make_input({make_class(1, {100, 101, 200, 201, 202, 300, 301, 302}, {l})}, week(5, 6));
       },
       "[]"},
      {"two [1,1] lessons of one teacher on three days, kept apart",
       [] {
         // Each lesson needs two days. Kept apart they need 2 + 2 = 4 different days, and the week
         // has 3.
         auto a = make_lesson(1, 5, 2, {1, 1}, 9), b = make_lesson(2, 6, 2, {1, 1}, 9);
         // The two lists of blocked hours leave each lesson exactly two days: days 1 and 2 for b,
         // days 0 and 1 for a. Neither lesson fails by itself, and the 3 available days are those
         // of both together.
         b.blocked_lesson_hours = {0, 1};
         a.blocked_lesson_hours = {200, 201};
         SolverInput in = make_input({make_class(1, week(3, 2), {a, b})}, week(3, 2));
         // The global settings are absent until assigned, so they have to be created before the
         // flag can be set through them.
         in.global_config = solver::SolverGlobalConfig{};
         in.global_config->split_class_same_teacher_lessons = true;
         return in;
       },
       R"([{"kind":"split_teacher_days_infeasible","class_id":1,"teacher_id":9,"subject_ids":[5,6],"required":4,"available":3}])"},
      {"[2,1] fixed on Monday, Tuesday and Wednesday",
       [] { return make_input({make_class(1, week(5, 4), {pinned(make_lesson(1, 5, 3, {2, 1}), {0, 100, 200})})}, week(5, 4)); },
       R"([{"kind":"lesson_lock_pattern_mismatch","class_id":1,"subject_id":5,"day":2,"span":1,"days_pinned":3,"blocks":2,"pattern":[2,1],"from_placement":false}])"},
      {"a fixed hour between two blocked hours holds no block of two",
       [] {
         // A block of two over 102 is either 101-102 or 102-103, and the blocked hours rule out
         // both. The issue names the earlier one, 101.
         auto l = pinned(make_lesson(1, 5, 2, {2}), {102});
         l.blocked_lesson_hours = {101, 103};
         return make_input({make_class(1, week(5, 5), {l})}, week(5, 5));
       },
       R"([{"kind":"lesson_lock_block_no_fit","class_id":1,"subject_id":5,"hour":102,"span":1,"block":2,"blocked_hour":101,"nosplit":false}])"},
      {"a fixed first hour across a no-split boundary",
       [] {
         // 100 is the first period of its day, so 100-101 is the one pair that could hold it.
         auto l = pinned(make_lesson(1, 5, 2, {2}), {100});
         // A no-split hour marks a boundary after itself that a block may not cross. The issue
         // therefore names the fixed hour 100 as the blocking hour and sets nosplit.
         l.nosplit_lesson_hours = {100};
         return make_input({make_class(1, week(5, 5), {l})}, week(5, 5));
       },
       R"([{"kind":"lesson_lock_block_no_fit","class_id":1,"subject_id":5,"hour":100,"span":1,"block":2,"blocked_hour":100,"nosplit":true}])"},
      {"a fully fixed lesson gets the pattern test only",
       [] {
         auto l = pinned(make_lesson(1, 5, 1, {2}), {102});
         l.blocked_lesson_hours = {101, 103};
         return make_input({make_class(1, week(5, 5), {l})}, week(5, 5));
       },
       "[]"},
      {"a joint lesson failing the lock checks is reported for the first class",
       [] {
         // Three fixed days against two blocks is a mismatch, reported at the third day, day 2.
         // Both classes carry the same fixed hours, as a joint lesson does.
         auto a = pinned(make_lesson(1, 5, 3, {2, 1}), {0, 100, 200});
         auto b = pinned(make_lesson(2, 5, 3, {2, 1}), {0, 100, 200});
         SolverInput in = make_input({make_class(1, week(5, 4), {a}), make_class(2, week(5, 4), {b})}, week(5, 4));
         // The group joins subject 5 of classes 1 and 2. Its last list, the lesson ids, is empty,
         // so subject and class decide membership.
         in.lesson_groups = {{5, {1, 2}, {}}};
         return in;
       },
       R"([{"kind":"lesson_lock_pattern_mismatch","class_id":1,"subject_id":5,"day":2,"span":1,"days_pinned":3,"blocks":2,"pattern":[2,1],"from_placement":false}])"},
      {"[3] against teachers with daily maxima 4 and 2",
       [] {
         // With several teachers the block is tested against each one's maximum: 3 fits the 4 of
         // teacher 7 but not the 2 of teacher 8, so only teacher 8 is reported.
         auto l = make_lesson(1, 5, 3, {3});
         l.teacher_ids = {7, 8};
         SolverInput in = make_input({make_class(1, week(5, 6), {l})}, week(5, 6));
         auto t7 = teacher_rule(7), t8 = teacher_rule(8);
         t7.teacher_daily_max_lesson_hour = 4, t8.teacher_daily_max_lesson_hour = 2;
         in.teacher_config = {t7, t8};
         return in;
       },
       R"([{"kind":"lesson_block_over_daily_max","class_id":1,"subject_id":5,"teacher_id":8,"block":3,"daily_max":2}])"},
      {"a [2] that may split fits a daily maximum of 1",
       [] {
         auto l = make_lesson(1, 5, 2, {2});
         // The lesson may then be held as [1,1], whose longest block is 1 and fits the maximum.
         l.split_two_hour_blocks = true;
         SolverInput in = make_input({make_class(1, week(5, 6), {l})}, week(5, 6));
         auto t = teacher_rule(1);
         t.teacher_daily_max_lesson_hour = 1;
         in.teacher_config = {t};
         return in;
       },
       "[]"},
  });
}

// Zero differs between the rules. As a daily maximum it is a real limit, so one fixed hour gives
// two issues, one for the block of 1 and one for the fixed hour; only a negative value switches
// the limit off. As a maximum of days, zero reports nothing.
TEST(PrecheckPinnedChecks, TeacherAndClassRules) {
  // Seven open days let a case use Sunday, day 6. The rule is set on teacher 1, who is also the
  // teacher of a lesson made without naming one.
  auto with_teacher = [](std::function<void(solver::SolverTeacherConfig&)> set, std::vector<SolverLesson> lessons) {
    SolverInput in = make_input({make_class(1, week(7, 4), std::move(lessons))}, week(7, 4));
    auto t = teacher_rule(1);
    set(t);
    in.teacher_config = {t};
    return in;
  };
  run_cases({
      {"a daily maximum of 0 and one fixed hour",
       [&] { return with_teacher([](auto& t) { t.teacher_daily_max_lesson_hour = 0; }, {pinned(make_lesson(1, 5, 1, {1}), {0})}); },
       R"([{"kind":"lesson_block_over_daily_max","class_id":1,"subject_id":5,"teacher_id":1,"block":1,"daily_max":0},)"
       R"({"kind":"teacher_daily_max_pinned","teacher_id":1,"day":0,"daily_max":0,"pinned":1,"from_placement":false}])"},
      {"a negative daily maximum means none",
       [&] { return with_teacher([](auto& t) { t.teacher_daily_max_lesson_hour = -1; }, {pinned(make_lesson(1, 5, 1, {1}), {0})}); },
       "[]"},
      {"two lessons fixed at one hour count once",
       [&] {
         // Hour 0 is fixed in both lessons, so the teacher has the distinct hours 0 and 1 on that
         // day: pinned is 2, not 3. The first lesson's block of 2 breaks the maximum of 1 as well,
         // and that issue comes first.
         auto b = pinned(make_lesson(2, 6, 1, {1}), {0});
         // The other lesson is not from a placement; one such lesson among those counted is enough
         // to make from_placement true.
         b.assigned_from_placement = true;
         return with_teacher([](auto& t) { t.teacher_daily_max_lesson_hour = 1; },
                             {pinned(make_lesson(1, 5, 2, {2}), {0, 1}), b});
       },
       R"([{"kind":"lesson_block_over_daily_max","class_id":1,"subject_id":5,"teacher_id":1,"block":2,"daily_max":1},)"
       R"({"kind":"teacher_daily_max_pinned","teacher_id":1,"day":0,"daily_max":1,"pinned":2,"from_placement":true}])"},
      {"Monday to Wednesday without consecutive days: one issue",
       [&] {
         // Days 0 and 1 clash, and so do 1 and 2, but the teacher gets one issue, with the
         // earliest pair.
         return with_teacher([](auto& t) { t.teacher_no_consecutive_days = true; },
                             {pinned(make_lesson(1, 5, 3, {1, 1, 1}), {0, 100, 200})});
       },
       R"([{"kind":"teacher_no_consecutive_pinned","teacher_id":1,"day_a":0,"day_b":1,"from_placement":false}])"},
      {"Sunday and Monday are not consecutive",
       [&] {
         // Days 0 and 6 are the two ends of the week, and the rule does not wrap around from one
         // to the other.
         return with_teacher([](auto& t) { t.teacher_no_consecutive_days = true; },
                             {pinned(make_lesson(1, 5, 2, {1, 1}), {0, 600})});
       },
       "[]"},
      {"max days 0 reports nothing; 1 against two days does",
       [&] {
         // Teacher 1 is fixed on days 0 and 3 with a maximum of 0 and must not show up in the
         // result.
         SolverInput in = with_teacher([](auto& t) { t.teacher_max_days = 0; }, {pinned(make_lesson(1, 5, 2, {1, 1}), {0, 300})});
         // Teacher 2 gets the same two days, so the two teachers differ only in their maximum.
         in.classes[0].lessons.push_back(pinned(make_lesson(2, 6, 2, {1, 1}, 2), {0, 300}));
         auto t2 = teacher_rule(2);
         t2.teacher_max_days = 1;
         // with_teacher has already filled the list with teacher 1, so the second rule is appended
         // rather than assigned.
         in.teacher_config.push_back(t2);
         return in;
       },
       R"([{"kind":"teacher_max_days_pinned","teacher_id":2,"max_days":1,"pinned_days":2,"from_placement":false}])"},
  });
}

TEST(PrecheckPinnedChecks, SameDayAndMinimumGap) {
  // Puts the lessons in one class and turns on the setting that keeps different subjects of one
  // teacher on different days.
  auto split_teacher = [](std::vector<SolverLesson> lessons) {
    SolverInput in = make_input({make_class(1, week(5, 6), std::move(lessons))}, week(5, 6));
    in.global_config = solver::SolverGlobalConfig{};
    in.global_config->split_class_same_teacher_lessons = true;
    return in;
  };
  // The gap counts the free days between two blocks, so days 0 and 2 satisfy a gap of 1 but not of
  // 2. Three blocks with a gap of 2 span 3 + 2 * 2 = 7 days, the need_days of the last case,
  // against a week of 5. The lesson is taken by value, so the result can be used directly in an
  // initializer.
  auto gap = [](SolverLesson l, std::int64_t g) {
    l.pattern_min_gap = g;
    return l;
  };
  run_cases({
      {"two subjects of one teacher fixed on one day clash, once per class",
       [&] {
         // The subjects meet on day 0 and again on day 3; only day 0 is reported.
         return split_teacher({pinned(make_lesson(1, 5, 2, {1, 1}), {0, 300}), pinned(make_lesson(2, 6, 2, {1, 1}), {1, 301})});
       },
       R"([{"kind":"split_teacher_same_day_pinned","class_id":1,"teacher_id":1,"day":0,"subject_a":5,"subject_b":6,"from_placement":false}])"},
      {"the same subject does not clash",
       [&] { return split_teacher({pinned(make_lesson(1, 5, 1, {1}), {0}), pinned(make_lesson(2, 5, 1, {1}), {1})}); }, "[]"},
      {"two groups of one division do not clash",
       [&] {
         // Groups 11 and 12 both belong to division 1, so they split the class between them and
         // may have the teacher on the same day.
         return split_teacher({pinned(test::grouped(make_lesson(1, 5, 1, {1}), 1, 11), {0}),
                               pinned(test::grouped(make_lesson(2, 6, 1, {1}), 1, 12), {1})});
       },
       "[]"},
      {"a lesson without a group clashes with a grouped one",
       [&] {
         // The lesson without a group is for the whole class, so it also meets the pupils of group
         // 11.
         return split_teacher({pinned(test::grouped(make_lesson(1, 5, 1, {1}), 1, 11), {0}), pinned(make_lesson(2, 6, 1, {1}), {1})});
       },
       R"([{"kind":"split_teacher_same_day_pinned","class_id":1,"teacher_id":1,"day":0,"subject_a":5,"subject_b":6,"from_placement":false}])"},
      {"fixed on days 0 and 2 with a gap of 2",
       [&] { return make_input({make_class(1, week(5, 6), {gap(pinned(make_lesson(1, 5, 2, {1, 1}), {0, 200}), 2)})}, week(5, 6)); },
       R"([{"kind":"lesson_min_gap_pinned","class_id":1,"subject_id":5,"min_gap":2,"day_a":0,"day_b":2,"from_placement":false}])"},
      {"the same with a gap of 1",
       [&] { return make_input({make_class(1, week(5, 6), {gap(pinned(make_lesson(1, 5, 2, {1, 1}), {0, 200}), 1)})}, week(5, 6)); },
       "[]"},
      {"a single block fixed on two days is the lock check's finding",
       [&] { return make_input({make_class(1, week(5, 6), {gap(pinned(make_lesson(1, 5, 3, {3}), {0, 200}), 2)})}, week(5, 6)); },
       R"([{"kind":"lesson_lock_pattern_mismatch","class_id":1,"subject_id":5,"day":2,"span":1,"days_pinned":2,"blocks":1,"pattern":[3],"from_placement":false}])"},
      {"a [2] that may split, fixed on two close days",
       [&] {
         // Days 0 and 1 have no free day between them, which breaks a gap of 1.
         auto l = gap(pinned(make_lesson(1, 5, 2, {2}), {0, 100}), 1);
         // The split gives two blocks for the two fixed days, so the lock check has nothing to
         // report and the gap check decides. The [3] of the case before cannot split and ends at
         // the lock check.
         l.split_two_hour_blocks = true;
         return make_input({make_class(1, week(5, 6), {l})}, week(5, 6));
       },
       R"([{"kind":"lesson_min_gap_pinned","class_id":1,"subject_id":5,"min_gap":1,"day_a":0,"day_b":1,"from_placement":false}])"},
      {"three classes of one lesson group: one issue, for the first",
       [&] {
         std::vector<solver::SolverClass> classes;
         // Each class has its own lesson id and teacher, so the lesson group is what links the
         // three.
         for (int c = 1; c <= 3; ++c)
           classes.push_back(make_class(c, week(5, 6), {gap(pinned(make_lesson(c, 5, 2, {1, 1}, c), {0, 100}), 1)}));
         SolverInput in = make_input(classes, week(5, 6));
         in.lesson_groups = {{5, {1, 2, 3}, {}}};
         return in;
       },
       R"([{"kind":"lesson_min_gap_pinned","class_id":1,"subject_id":5,"min_gap":1,"day_a":0,"day_b":1,"from_placement":false}])"},
      {"a fixed lesson whose gap needs more than the week gets no-fit instead",
       [&] { return make_input({make_class(1, week(5, 6), {gap(pinned(make_lesson(1, 5, 3, {1, 1, 1}), {0, 100}), 2)})}, week(5, 6)); },
       R"([{"kind":"lesson_min_gap_no_fit","subject_id":5,"class_ids":[1],"class_lesson_ids":[1],"pattern":[1,1,1],"rule":{"source":"class","min_gap":2,"subject_id":5,"class_id":1},"cause":"week","need_days":7,"week_days":5,"days":[]}])"},
  });
}

}  // namespace
}  // namespace orv::precheck
