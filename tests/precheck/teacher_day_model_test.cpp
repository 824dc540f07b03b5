// The teacher day model and the search over weeks of day loads.
#include <gtest/gtest.h>

#include "core/precheck/day_load_check.h"
#include "core/precheck/day_totals_check.h"
#include "core/precheck/run.h"
#include "core/precheck/teacher_day_model.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using solver::SolverInput;
using solver::SolverLesson;
using test::make_class;
using test::make_input;
using test::make_lesson;
using test::week;

LoadMask loads(std::initializer_list<int> ls) {
  LoadMask m = 0;
  for (int l : ls) m |= LoadMask{1} << l;
  return m;
}

SolverInput one_teacher(std::vector<SolverLesson> lessons, int days, int periods) {
  return make_input({make_class(1, week(days, periods), std::move(lessons))}, week(days, periods));
}

TEST(PrecheckTeacherDayModel, BuildEdges) {
  EXPECT_FALSE(build_teacher_day_model(make_input({make_class(1, {}, {make_lesson(1, 1, 1, {1})})}, {})));

  // A daily maximum of 0 leaves only the empty day.
  SolverInput zero = one_teacher({make_lesson(1, 1, 2, {1, 1})}, 2, 4);
  zero.global_config = solver::SolverGlobalConfig{};
  zero.global_config->teacher_daily_max_lesson_hour = 0;
  auto model = build_teacher_day_model(zero);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->teachers[0].day_loads, (std::vector<LoadMask>{1, 1}));
  EXPECT_EQ(model->teachers[0].daily_max, 0);

  // A daily maximum that binds on no day is absent, though it caps.
  zero.global_config->teacher_daily_max_lesson_hour = 4;
  model = build_teacher_day_model(zero);
  EXPECT_FALSE(model->teachers[0].daily_max);

  // A [2] that may split gives loads 1 and 2 wherever a block can start.
  auto split = make_lesson(1, 1, 2, {2});
  split.split_two_hour_blocks = true;
  model = build_teacher_day_model(one_teacher({split}, 2, 4));
  EXPECT_EQ(model->teachers[0].day_loads[0], loads({0, 1, 2}));

  // Free costs: 0 on a day of two school hours; a gap between available hours counts.
  auto gappy = make_lesson(1, 1, 2, {1, 1});
  gappy.blocked_lesson_hours = {101};
  SolverInput in = make_input({make_class(1, {0, 1, 100, 101, 102}, {gappy})}, {0, 1, 100, 101, 102});
  model = build_teacher_day_model(in);
  EXPECT_EQ(model->teachers[0].day_free_costs[0], (std::vector<std::int64_t>{0, 0, 0}));
  EXPECT_EQ(model->teachers[0].day_free_costs[1], (std::vector<std::int64_t>{0, 0, 1}));
  EXPECT_EQ(model->follows_previous_day, (std::vector<bool>{false, true}));

  // A fixed run that matches no block, the lesson not wholly fixed: all placements, and
  // nothing when none holds the run.
  auto odd = make_lesson(1, 1, 4, {2, 2});
  odd.assigned_lesson_hours = {0, 1, 2};
  model = build_teacher_day_model(one_teacher({odd}, 2, 4));
  EXPECT_EQ(model->teachers[0].day_loads[1], loads({0})) << "a run of 3 fits in no block of 2";
  EXPECT_EQ(model->teachers[0].day_pinned, (std::vector<std::int64_t>{3, 0}));
}

TEST(PrecheckTeacherDayModel, SearchLimitsAndBudget) {
  SolverInput in = one_teacher({make_lesson(1, 1, 2, {1, 1})}, 3, 2);
  auto model = build_teacher_day_model(in);
  ASSERT_TRUE(model);
  const TeacherDayProfile& p = model->teachers[0];
  const DayLoadSearch all = search_day_loads(*model, p, {}, 100);
  ASSERT_TRUE(all.solutions);
  // Two hours over three days, one block per day: (0,1,1), (1,0,1), (1,1,0).
  EXPECT_EQ(*all.solutions, (std::vector<std::uint8_t>{0, 1, 1, 1, 0, 1, 1, 1, 0}));
  EXPECT_FALSE(search_day_loads(*model, p, {}, 0).solutions) << "limit 0: any week is too many";
  DayLoadRules apart;
  apart.no_consecutive = true;
  TeacherDayProfile strict = p;
  strict.no_consecutive_days = true;
  EXPECT_EQ(*search_day_loads(*model, strict, apart, 100).solutions, (std::vector<std::uint8_t>{1, 0, 1}));
  strict.required = 3;
  EXPECT_EQ(search_day_loads(*model, strict, apart, 100).solutions, std::vector<std::uint8_t>{}) << "no such week";

  // Seven days of twelve hours, many single hours, and day rules that no week meets (all
  // seven days wanted, six allowed), which only the leaves find out: the budget ends the
  // search, which then gives no result.
  std::vector<SolverLesson> lessons;
  for (int i = 1; i <= 42; ++i) lessons.push_back(make_lesson(i, i, 1, {1}));
  SolverInput wide = one_teacher(lessons, 7, 12);
  wide.global_config = solver::SolverGlobalConfig{};
  wide.global_config->teacher_daily_min_lesson_hour = 2;
  wide.global_config->teacher_min_days = 7;
  wide.global_config->teacher_max_days = 6;
  model = build_teacher_day_model(wide);
  ASSERT_TRUE(model);
  DayLoadRules every{true, true, true, true, true};
  const DayLoadSearch capped = search_day_loads(*model, model->teachers[0], every, 200'000);
  EXPECT_TRUE(capped.budget_exhausted);
  EXPECT_FALSE(capped.solutions);
  EXPECT_LE(capped.visited, kDayLoadSearchBudget + 1);
}

}  // namespace
}  // namespace orv::precheck

namespace orv::precheck {
namespace {

std::string day_load_json(const SolverInput& in) {
  const auto model = build_teacher_day_model(in);
  if (!model) return "no model";
  PrecheckIssues out;
  for (const auto& p : model->teachers) {
    if (auto pinned = check_daily_min_pinned(p, model->days)) out.emplace_back(*pinned);
    else if (auto issue = build_day_load_issue(*model, p)) out.emplace_back(*issue);
  }
  return precheck_issues_to_json(out);
}

TEST(PrecheckDayLoadCheck, Causes) {
  using test::make_class;
  using test::make_input;
  using test::make_lesson;
  using test::week;
  // Three blocks on two days, no rules: the blocks alone cannot give 3 hours.
  EXPECT_EQ(day_load_json(make_input({make_class(1, week(2, 4), {make_lesson(1, 1, 3, {1, 1, 1})})}, week(2, 4))),
            R"([{"kind":"teacher_day_load_infeasible","teacher_id":1,"required":3,"cause":"blocks","available":2,)"
            R"("days":[{"day":0,"max_load":1},{"day":1,"max_load":1}],"daily_max":null,"min_days":null,"max_days":null,)"
            R"("no_consecutive":false,"daily_min":null,"max_free":null,"forced_free":null,"free_days":[]}])");

  // Four hours in two blocks cannot cover five working days.
  SolverInput in = make_input({make_class(1, week(5, 4), {make_lesson(1, 1, 4, {2, 2})})}, week(5, 4));
  in.global_config = solver::SolverGlobalConfig{};
  in.global_config->teacher_min_days = 5;
  const std::string json = day_load_json(in);
  EXPECT_NE(json.find(R"("cause":"work_days","available":null)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("min_days":5,"max_days":null)"), std::string::npos) << json;

  // Four single hours on two days whose middle hour is closed to them: two free hours are
  // forced where one is allowed.
  std::vector<SolverLesson> singles;
  for (int i = 1; i <= 4; ++i) {
    singles.push_back(make_lesson(i, i, 1, {1}));
    singles.back().blocked_lesson_hours = {1, 101};
  }
  const test::Hours two_days = {0, 1, 2, 100, 101, 102};
  in = make_input({make_class(1, two_days, singles)}, two_days);
  in.global_config = solver::SolverGlobalConfig{};
  in.global_config->teacher_weekly_max_free = 1;
  const std::string free_json = day_load_json(in);
  EXPECT_NE(free_json.find(R"("cause":"weekly_free","available":null)"), std::string::npos) << free_json;
  EXPECT_NE(free_json.find(R"("max_free":1,"forced_free":2,"free_days":[{"day":0,"free":1},{"day":1,"free":1}])"),
            std::string::npos)
      << free_json;

  // A day with fixed hours that can never reach the daily minimum, first such day only.
  auto l = make_lesson(1, 1, 2, {1, 1});
  l.assigned_lesson_hours = {0, 100};
  in = make_input({make_class(1, week(3, 4), {l})}, week(3, 4));
  in.global_config = solver::SolverGlobalConfig{};
  in.global_config->teacher_daily_min_lesson_hour = 2;
  EXPECT_EQ(day_load_json(in),
            R"([{"kind":"teacher_daily_min_pinned","teacher_id":1,"day":0,"daily_min":2,"pinned":1,"available":1,"from_placement":false}])");
}

// Lessons that can only stand on one day hold their hours there whatever the other days
// could take: teacher 1, who may have no free hour, has two single hours in classes open
// only at hours 1 and 3 of day 0, so day 0 forces one free hour.
TEST(PrecheckDayLoadCheck, LessonsBoundToOneDayStayThere) {
  const auto school = [](test::Hours single_hours, bool with_double) {
    std::vector<solver::SolverClass> classes = {make_class(1, single_hours, {make_lesson(1, 101, 1, {1})}),
                                                make_class(2, single_hours, {make_lesson(2, 102, 1, {1})})};
    if (with_double) classes.push_back(make_class(3, {100, 101, 102, 103, 200, 201, 202, 203}, {make_lesson(3, 103, 2, {2})}));
    SolverInput in = make_input(classes, week(3, 4));
    solver::SolverTeacherConfig none_free;
    none_free.teacher_id = 1;
    none_free.teacher_weekly_max_free = 0;
    in.teacher_config = {none_free};
    return in;
  };
  const auto issue = [](std::int64_t required, const char* days) {
    return std::string(R"([{"kind":"teacher_day_load_infeasible","teacher_id":1,"required":)") + std::to_string(required) +
           R"(,"cause":"weekly_free","available":null,"days":)" + days +
           R"(,"daily_max":null,"min_days":null,"max_days":null,"no_consecutive":false,"daily_min":null,"max_free":0,)"
           R"("forced_free":1,"free_days":[{"day":0,"free":1}]}])";
  };
  struct Case {
    const char* what;
    SolverInput input;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"day 0 alone", school({1, 3}, false), issue(2, R"([{"day":0,"max_load":2}])")},
      {"beside a double that days 1 and 2 could take", school({1, 3}, true),
       issue(4, R"([{"day":0,"max_load":2},{"day":1,"max_load":2},{"day":2,"max_load":2}])")},
      {"singles that may also move to day 1", school({1, 3, 102}, true), "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(precheck_issues_to_json(run_precheck(c.input)), c.json) << c.what;
}

// Two lessons bound to day 0 whose blocks do not both fit there: the day still holds the
// one that fits, so the finding says how much of the week can be given and where.
TEST(PrecheckDayLoadCheck, LessonsBoundToOneDayThatCannotAllFit) {
  const test::Hours hours = {1, 2, 3, 101, 103, 105};
  SolverInput in = make_input({make_class(1, hours, {make_lesson(1, 101, 3, {3})}),
                               make_class(2, hours, {make_lesson(2, 102, 3, {3})})},
                              week(2, 6));
  auto model = build_teacher_day_model(in);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->teachers[0].day_loads, (std::vector<LoadMask>{loads({3}), loads({0})}));
  EXPECT_EQ(precheck_issues_to_json(run_precheck(in)),
            R"([{"kind":"teacher_day_load_infeasible","teacher_id":1,"required":6,"cause":"blocks","available":3,)"
            R"("days":[{"day":0,"max_load":3}],"daily_max":null,"min_days":null,"max_days":null,"no_consecutive":false,)"
            R"("daily_min":null,"max_free":null,"forced_free":null,"free_days":[]}])");
}

}  // namespace
}  // namespace orv::precheck


namespace orv::precheck {
namespace {

TEST(PrecheckDayTotals, MondayNeedNoTeachersCanMeet) {
  using test::make_class;
  using test::make_input;
  using test::make_lesson;
  // Monday needs 4 hours; two teachers give 0 or 3 there, the third none.
  auto third = make_lesson(3, 3, 4, {2, 2}, 3);
  third.blocked_lesson_hours = {0, 1, 2, 3};
  const test::Hours hours = {0, 1, 2, 3, 100, 101, 102, 200, 201, 202};
  SolverInput in = make_input({make_class(1, hours, {make_lesson(1, 1, 3, {3}, 1), make_lesson(2, 2, 3, {3}, 2), third})}, hours);
  auto model = build_teacher_day_model(in);
  ASSERT_TRUE(model);
  const auto issue = check_teacher_day_totals(in, *model);
  ASSERT_TRUE(issue);
  EXPECT_EQ(precheck_issues_to_json({*issue}),
            R"([{"kind":"teacher_day_totals_infeasible","days":[0],"need":4,"below":3,"above":6,"teacher_ids":[1,2]}])");

  // A lesson with two teachers: nothing is checked.
  in.classes[0].lessons[0].teacher_ids = {1, 4};
  model = build_teacher_day_model(in);
  EXPECT_FALSE(check_teacher_day_totals(in, *model));
  // A teacher with more than 200,000 allowed weeks switches the check off.
  {
    std::vector<SolverLesson> many;
    for (int i = 1; i <= 84; ++i) many.push_back(make_lesson(i, i, 1, {1}, i <= 42 ? 1 : 2));
    SolverInput wide = make_input({make_class(1, test::week(7, 12), many)}, test::week(7, 12));
    auto wide_model = build_teacher_day_model(wide);
    ASSERT_TRUE(wide_model);
    EXPECT_FALSE(search_day_loads(*wide_model, wide_model->teachers[0], {}, 200'000).solutions);
    EXPECT_FALSE(check_teacher_day_totals(wide, *wide_model));
  }
  // A class whose lessons have fewer hours than the class: nothing either.
  in.classes[0].lessons[0].teacher_ids.clear();
  in.classes[0].lesson_hours.push_back(203);
  in.school_hours.push_back(203);
  model = build_teacher_day_model(in);
  EXPECT_FALSE(check_teacher_day_totals(in, *model));
}

}  // namespace
}  // namespace orv::precheck
