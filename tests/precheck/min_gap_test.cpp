// The day fitting of a lesson's blocks and the minimum-gap checks built on it.
#include <gtest/gtest.h>

#include "core/precheck/lesson_day_fit.h"
#include "core/precheck/list_passes.h"
#include "core/precheck/min_gap.h"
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
using test::week;

// Checks the minimum-gap logic from the bottom up: first how a lesson's blocks can be spread over
// the days, then the list helpers, then the findings built on them. A fit is a table indexed by a
// set of days, written as a bit mask with Monday as bit 0, and each entry is the fewest hours the
// lesson must put on those days in any layout. Blocks of one lesson go on different days, and a
// gap of g asks for g days between neighbours, so n blocks need n + (n - 1) * g days. Several
// tests pass one cache through successive fits, so a result must depend on everything that differs
// between them.
constexpr std::size_t kMon = 1, kTue = 2, kThu = 8, kFri = 16;

// Fits the first lesson of the first class. An empty gap means that no gap rule applies, which is
// passed on both as a flag and as the missing value.
LessonDayFit fit_first(const SolverInput& in, std::optional<std::int64_t> gap, LessonFitCache& cache) {
  const HourContext context = build_hour_context(in);
  return fit_lesson_days(context, in.classes[0], in.classes[0].lessons[0], school_days_of(in.school_hours),
                         gap.has_value(), gap, cache);
}

TEST(PrecheckDayFit, WorkedExampleOfTheGapLayouts) {
  const SchoolDays days = school_days_of(week(5, 6));
  const std::vector<std::int64_t> all = {0, 1, 2, 3, 4};
  std::set<std::vector<std::int64_t>> layouts;
  // Three blocks with one day between them need 3 + 2 = 5 days, so they can only stand on days 0,
  // 2 and 4. What remains open is where the single hour goes, and the two equal blocks of 2 add no
  // further layouts because the set drops duplicates.
  enumerate_day_loads({{2, all}, {2, all}, {1, all}}, days, true, 1, layouts);
  EXPECT_EQ(layouts, (std::set<std::vector<std::int64_t>>{{2, 0, 2, 0, 1}, {2, 0, 1, 0, 2}, {1, 0, 2, 0, 2}}));

  SolverInput in = make_input({make_class(1, week(5, 6), {make_lesson(1, 5, 5, {2, 1, 2})})}, week(5, 6));
  LessonFitCache cache;
  const LessonDayFit fit = fit_first(in, 1, cache);
  // The pattern was given as 2, 1, 2 and comes back with the longest blocks first.
  EXPECT_EQ(fit.blocks, (std::vector<std::int64_t>{2, 2, 1}));
  ASSERT_TRUE(fit.min_day_hours_with_gap);
  EXPECT_EQ((*fit.min_day_hours_with_gap)[kMon], 1);
  // Monday and Friday together hold 2 + 1, 2 + 2 or 1 + 2 hours in the three layouts, so at least
  // 3. This is more than the sum of the separate minimums, 1 + 1, which is why the table is kept
  // per set of days and not per day.
  EXPECT_EQ((*fit.min_day_hours_with_gap)[kMon | kFri], 3);
  EXPECT_EQ((*fit.min_day_hours)[kMon], 0);  // without the gap Monday can stay empty
}

TEST(PrecheckDayFit, CandidatesFixedHoursAndTheCache) {
  // A [2] that may split: a block of two only on Tuesday, single hours on Tuesday and Thursday.
  auto split = make_lesson(1, 5, 2, {2});
  split.split_two_hour_blocks = true;
  SolverInput in = make_input({make_class(1, {100, 101, 300}, {split})}, week(5, 6));
  LessonFitCache cache;
  LessonDayFit fit = fit_first(in, std::nullopt, cache);
  EXPECT_EQ(fit.blocks, (std::vector<std::int64_t>{2}));
  // Only the unsplit block counts here: Thursday has one open hour and so cannot hold a block of
  // two.
  EXPECT_EQ(fit.block_days, 1u << 1);
  // Split, the lesson can put one hour on Tuesday and the other on Thursday; whole, it puts two on
  // Tuesday. The smaller value is 1.
  EXPECT_EQ((*fit.min_day_hours)[kTue], 1);
  EXPECT_EQ(fit.min_day_hours_with_gap, fit.min_day_hours);  // no rule, no gap

  in.classes[0].lessons[0].split_two_hour_blocks = false;
  in.lesson_config = {{5, std::nullopt, true}};
  // The cache still holds the result of the split lesson. A key that left out the split setting
  // would return that result and give 1 for Tuesday.
  fit = fit_first(in, std::nullopt, cache);
  EXPECT_EQ((*fit.min_day_hours)[kTue], 2) << "the lesson's own false wins over its subject's true";

  // Three blocks on two school days: no layout at all.
  SolverInput two_days = make_input({make_class(1, week(2, 6), {make_lesson(1, 5, 3, {1, 1, 1})})}, week(2, 6));
  fit = fit_first(two_days, 1, cache);
  EXPECT_FALSE(fit.min_day_hours);
  EXPECT_FALSE(fit.min_day_hours_with_gap);
  EXPECT_TRUE(fit.blocks.empty());

  // Gap 2 on five days and three blocks: layouts, but none with the gap.
  SolverInput gap2 = make_input({make_class(1, week(5, 6), {make_lesson(1, 5, 3, {1, 1, 1})})}, week(5, 6));
  // Three blocks with gap 2 need 3 + 2 * 2 = 7 days and the week has five, so the two tables can
  // be present independently of each other.
  fit = fit_first(gap2, 2, cache);
  EXPECT_TRUE(fit.min_day_hours);
  EXPECT_FALSE(fit.min_day_hours_with_gap);

  // Fixed hours: two on Monday and one on Thursday, whatever the pattern.
  auto fixed = make_lesson(1, 5, 4, {2, 2});
  fixed.assigned_lesson_hours = {0, 1, 300};
  // The pattern would ask for two blocks of 2, but fixed hours are counted where they stand: 2 on
  // Monday plus 1 on Thursday gives 3. The fourth hour is not fixed and adds to no minimum checked
  // here.
  fit = fit_first(make_input({make_class(1, week(5, 6), {fixed})}, week(5, 6)), 1, cache);
  EXPECT_EQ((*fit.min_day_hours)[kMon | kThu], 3);
  EXPECT_EQ((*fit.min_day_hours)[kTue], 0);
  EXPECT_TRUE(fit.blocks.empty());

  // Equal lessons of two classes share one computation.
  LessonFitCache shared;
  SolverInput twins = make_input({make_class(1, week(5, 6), {make_lesson(1, 5, 4, {2, 2})}),
                                  make_class(2, week(5, 6), {make_lesson(2, 5, 4, {2, 2}, 2)})},
                                 week(5, 6));
  const LessonTeacherIndex index = build_lesson_teacher_index(twins);
  // The twins differ in lesson id, class and teacher, none of which may be part of the cache key.
  // The first lesson fills the one entry and the second finds it.
  const auto fits = fit_all_lesson_days(index.lessons, {std::nullopt, std::nullopt}, build_hour_context(twins),
                                        school_days_of(twins.school_hours), shared);
  EXPECT_EQ(shared.hits, 1);
  EXPECT_EQ(shared.fits.size(), 1u);
  EXPECT_EQ(fits[0], fits[1]);
}

TEST(PrecheckDayFit, TeacherIndexJoinsLessonGroups) {
  auto a = make_lesson(1, 5, 1, {1}, 7), b = make_lesson(2, 5, 1, {1}, 7), c = make_lesson(3, 6, 1, {1}, 7);
  c.teacher_ids = {7, 8, 7};
  SolverInput in = make_input({make_class(1, week(1, 2), {a, c}), make_class(2, week(1, 2), {b})}, week(1, 2));
  // The second group names class 9, which the input does not have, so it joins nothing.
  in.lesson_groups = {{5, {1, 2}, {}}, {6, {9}, {}}};
  const LessonTeacherIndex index = build_lesson_teacher_index(in);
  // Lessons are numbered class by class, so the order is a, c, b. Lesson b takes the root of a,
  // and c stays its own root.
  EXPECT_EQ(index.group_roots, (std::vector<std::size_t>{0, 1, 0}));
  EXPECT_TRUE(index.group_shares_teacher);
  // A joined group counts once per teacher, under its root: b is not listed beside a. Teacher 7
  // appears twice in c but gets it only once.
  EXPECT_EQ(index.lessons_by_teacher.at(7), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(index.lessons_by_teacher.at(8), (std::vector<std::size_t>{1}));
}

TEST(PrecheckListPasses, Edges) {
  // A day is flagged when the entry before it is the previous day. Day 3 follows 1 in the list but
  // not in the week.
  EXPECT_EQ(consecutive_day_flags({0, 1, 3, 4}, 0, 4), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(day_numbers_of_mask(0b1001, 0, 5, {0, 1, 2, 3, 4}), (std::vector<std::int64_t>{0, 3}));
  // Repeated hours are kept, and one empty set does not shut out the hours of the other.
  EXPECT_EQ(filter_hours_by_two_sets({1, 2, 2, 3}, {}, {2, 3}), (std::vector<std::int64_t>{2, 2, 3}));
  EXPECT_TRUE(filter_hours_by_two_sets({1, 2}, {}, {}).empty());
  // Both bounds are inclusive: 102 to 104 is a run of 3 starting at 102.
  EXPECT_EQ(run_lengths_from_bounds({{102, 104}}), (std::vector<std::pair<std::int64_t, std::int64_t>>{{3, 102}}));
  // Three neighbours in the list are tried at a time: 1, 2, 4 leave one hole and 2, 4, 7 leave
  // three. With fewer entries than the window asks for, the last argument comes back, as in the
  // third call.
  EXPECT_EQ(fewest_window_gaps({1, 2, 4, 7}, 3, 0, 1, 99), 1);
  EXPECT_EQ(fewest_window_gaps({1, 5}, 1, 0, 1, 99), 0);
  EXPECT_EQ(fewest_window_gaps({1, 5}, 3, 0, 1, 99), 99);

  SolverInput in = make_input({make_class(1, week(2, 4), {make_lesson(1, 5, 5, {2, 2, 1})})}, week(2, 4));
  BlockStartCache cache;
  const auto starts = block_start_hours_by_length({2, 2, 1}, build_hour_context(in), in.classes[0],
                                                  in.classes[0].lessons[0], cache);
  // There is one entry for each block, repeats included, but the cache holds one for each distinct
  // length, here 2 and 1.
  EXPECT_EQ(starts.size(), 3u);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(starts[0].second, (std::vector<std::int64_t>{0, 1, 2, 100, 101, 102}));
}

SolverLesson with_gap(SolverLesson l, std::int64_t gap) {
  l.pattern_min_gap = gap;
  return l;
}

TEST(PrecheckMinGap, RulesNoFitAndMerging) {
  SolverInput in = make_input({make_class(1, week(5, 6), {make_lesson(1, 5, 3, {1, 1, 1})})}, week(5, 6));
  // Neither the lesson, its subject nor the whole input sets a gap yet.
  EXPECT_FALSE(min_gap_rule_for(in, 1, in.classes[0].lessons[0]));
  in.global_config = solver::SolverGlobalConfig{};
  in.global_config->pattern_min_gap = 0;
  MinGapFitResult r = check_min_gap_fit(in);
  EXPECT_TRUE(r.no_fit.empty() && r.overload.empty() && r.no_fit_lessons.empty()) << "no gap of 1 or more";

  in.lesson_config = {{5, std::nullopt, std::nullopt}};  // an entry without a gap falls through
  in.global_config->pattern_min_gap = 2;
  EXPECT_EQ(min_gap_rule_for(in, 1, in.classes[0].lessons[0])->second,
            (MinGapRule{MinGapSource::Global, 2, std::nullopt, std::nullopt}));
  // Lesson 3 is the counterexample: its two blocks with gap 2 need 2 + 2 = 4 days, which fit in
  // five. It shares subject 4 with lesson 4 but must not appear in that finding.
  in.classes.push_back(make_class(2, week(5, 6), {make_lesson(2, 5, 3, {1, 1, 1}, 2), make_lesson(3, 4, 2, {1, 1}, 3)}));
  in.classes.push_back(make_class(3, week(5, 6), {with_gap(make_lesson(4, 4, 3, {1, 1, 1}, 4), 2)}));
  r = check_min_gap_fit(in);
  ASSERT_EQ(r.no_fit.size(), 2u);
  // Key order: subject 4 (its own rule) before subject 5 (the global rule, two classes).
  EXPECT_EQ(precheck_issues_to_json({r.no_fit[0], r.no_fit[1]}),
            R"([{"kind":"lesson_min_gap_no_fit","subject_id":4,"class_ids":[3],"class_lesson_ids":[4],"pattern":[1,1,1],)"
            R"("rule":{"source":"class","min_gap":2,"subject_id":4,"class_id":3},"cause":"week","need_days":7,"week_days":5,"days":[0,1,2,3,4]},)"
            R"({"kind":"lesson_min_gap_no_fit","subject_id":5,"class_ids":[1,2],"class_lesson_ids":[1,2],"pattern":[1,1,1],)"
            R"("rule":{"source":"global","min_gap":2,"subject_id":null,"class_id":null},"cause":"week","need_days":7,"week_days":5,"days":[0,1,2,3,4]}])");
  EXPECT_EQ(r.no_fit_lessons, (std::unordered_set<std::int64_t>{1, 2, 4}));

  // A single block needs one day and is never reported for the week.
  SolverInput single = make_input({make_class(1, week(5, 6), {with_gap(make_lesson(1, 5, 2, {2}), 4)})}, week(5, 6));
  EXPECT_TRUE(check_min_gap_fit(single).no_fit.empty());
}

TEST(PrecheckMinGap, TeacherOverloadOnForcedDays) {
  // Two [3,3,3] lessons with gap 1 on five days must lie on Monday, Wednesday and Friday:
  // 18 hours where a daily maximum of 4 leaves 12, although without the gap they fit.
  SolverInput in = make_input({make_class(1, week(5, 6), {with_gap(make_lesson(1, 5, 9, {3, 3, 3}), 1)}),
                               make_class(2, week(5, 6), {with_gap(make_lesson(2, 5, 9, {3, 3, 3}), 1)})},
                              week(5, 6));
  in.global_config = solver::SolverGlobalConfig{};
  in.global_config->teacher_daily_max_lesson_hour = 4;
  // Each lesson alone would pass, since a block of 3 stays under the maximum of 4. The finding
  // appears only when both lessons are summed over the forced days: 2 * 9 hours against 3 * 4.
  const MinGapFitResult r = check_min_gap_fit(in);
  ASSERT_EQ(r.overload.size(), 1u);
  const LessonMinGapDaysOverload& o = r.overload[0];
  EXPECT_EQ(o.teacher_id, 1);
  EXPECT_EQ(o.days, (Ids{0, 2, 4}));
  EXPECT_EQ(o.required, 18);
  EXPECT_EQ(o.available, 12);
  EXPECT_EQ(o.daily_max, 4);
  EXPECT_TRUE(o.whole);
  EXPECT_EQ(o.pattern_blocks, 3);
  EXPECT_EQ(o.pattern_days, (Ids{0, 2, 4}));
  EXPECT_EQ(o.rule.source, MinGapSource::Mixed) << "two classes' own rules differ in class";
  EXPECT_EQ(o.rule.min_gap, 1);
  EXPECT_EQ(o.class_lesson_ids, (Ids{1, 2}));

  // Without a daily maximum the days hold them: nothing to report.
  in.global_config->teacher_daily_max_lesson_hour.reset();
  // Three days of six hours give 18, exactly what is required, so equality is not an overload.
  EXPECT_TRUE(check_min_gap_fit(in).overload.empty());
}

}  // namespace
}  // namespace orv::precheck
