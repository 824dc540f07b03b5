// The teacher load checks: each case is an input and the teacher issues the run gives.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/precheck/run.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using solver::SolverInput;
using solver::SolverLesson;
using solver::SolverTeacherConfig;
using test::Hours;
using test::make_class;
using test::make_input;
using test::make_lesson;
using test::week;

// Runs the whole precheck on small one-teacher schools and compares the teacher load findings with
// exact JSON. teacher_school puts the lessons into separate classes and applies a case's settings;
// load_json runs the check and keeps the kinds listed here, in the order they were found. An
// expected [] therefore means no finding of these kinds, while findings about lessons or classes
// may still exist. A load kind left out of this set would be dropped silently, and no case could
// see it. Hours are numbered day * 100 + period, both from 0.
const std::set<std::string_view> kLoadKinds = {
    "teacher_daily_min_over_max", "teacher_daily_min_load", "teacher_capacity",      "teacher_daily_max",
    "teacher_max_days_infeasible", "teacher_min_days_infeasible", "teacher_min_days_pinned",
    "teacher_no_consecutive_days_infeasible", "teacher_max_gap_pinned", "teacher_weekly_free_pinned",
    "teacher_daily_min_pinned", "teacher_day_load_infeasible", "teacher_day_totals_infeasible"};

std::string load_json(const SolverInput& in) {
  PrecheckIssues kept;
  // The returned list lives until the loop ends, so its issues can be moved out. The kind is read
  // before the move.
  for (auto& issue : run_precheck(in))
    if (kLoadKinds.contains(kind_of(issue))) kept.push_back(std::move(issue));
  return precheck_issues_to_json(kept);
}

// One teacher (id 1) with `lessons` spread over classes of their own, each class open at
// `hours`, and the teacher's settings.
SolverInput teacher_school(std::vector<SolverLesson> lessons, Hours hours,
                           const std::function<void(SolverTeacherConfig&)>& set = {}) {
  std::vector<solver::SolverClass> classes;
  std::int64_t id = 1;
  // A class per lesson, with class ids from 1, keeps the lessons from competing for a class's
  // hours, so what runs short is the teacher's time.
  for (auto& l : lessons) classes.push_back(make_class(id++, hours, {std::move(l)}));
  // The school week is 7 days of 10 hours, 70 in all; the class hours narrow it for the case.
  SolverInput in = make_input(std::move(classes), week(7, 10));
  SolverTeacherConfig t;
  t.teacher_id = 1;
  // The default is an empty function, and calling one throws std::bad_function_call.
  if (set) set(t);
  in.teacher_config = {t};
  return in;
}

// `n` one-hour lessons of distinct subjects.
std::vector<SolverLesson> singles(int n) {
  std::vector<SolverLesson> out;
  // Each lesson is one block of one hour, so the load is n hours and can spread over up to n days.
  for (int i = 1; i <= n; ++i) out.push_back(make_lesson(i, i, 1, {1}));
  return out;
}

// Opens the first counts[d] periods of day d: {2, 2} gives 0, 1, 100, 101. A count of 0 leaves its
// day out without renumbering the later ones.
Hours day_counts(std::vector<int> counts) {
  Hours h;
  for (std::size_t d = 0; d < counts.size(); ++d)
    for (int p = 0; p < counts[d]; ++p) h.push_back(static_cast<std::int64_t>(d) * 100 + p);
  return h;
}

// The input is a function, so it is built only when its case runs. The JSON must match as a whole,
// key order included.
struct Case {
  const char* what;
  std::function<SolverInput()> input;
  std::string json;
};

// The limits follow from the open hours. Under a daily maximum of 4, days of 6, 6 and 2 hold 4 + 4
// + 2 = 10. The best two of 6, 5, 5 and 2 hold 6 + 5 = 11. Without consecutive days, five days of
// 5 give at most days 0, 2 and 4, so 15. Two blocks reach at most two days. Two single hours at 1
// and 3 leave hour 2 free, which already breaks a weekly limit of 0.
TEST(PrecheckTeacherLoads, RulesAndSkips) {
  const Case cases[] = {
      {"a daily minimum of 1 is no rule, even against a global 3",
       [] {
         SolverInput in = teacher_school({make_lesson(1, 1, 2, {1, 1})}, week(5, 6),
                                         [](auto& t) { t.teacher_daily_min_lesson_hour = 1; });
         in.global_config = solver::SolverGlobalConfig{};
         // The load is 2 hours, so this 3 would give teacher_daily_min_load if it applied; the
         // teacher's own 1 takes its place.
         in.global_config->teacher_daily_min_lesson_hour = 3;
         return in;
       },
       "[]"},
      {"daily minimum 4 over daily maximum 3 ends the teacher's checks",
       [] {
         // Twelve hours on one open hour would also exceed the capacity, so the single finding
         // shows that the other checks are skipped.
         return teacher_school(singles(12), {0}, [](auto& t) {
           t.teacher_daily_min_lesson_hour = 4, t.teacher_daily_max_lesson_hour = 3;
         });
       },
       R"([{"kind":"teacher_daily_min_over_max","teacher_id":1,"daily_min":4,"daily_max":3}])"},
      {"a daily minimum above the whole load",
       [] { return teacher_school({make_lesson(1, 1, 2, {1, 1})}, week(5, 6), [](auto& t) { t.teacher_daily_min_lesson_hour = 3; }); },
       R"([{"kind":"teacher_daily_min_load","teacher_id":1,"daily_min":3,"required":2}])"},
      {"10 hours on 9 available ones, and nothing else",
       [] {
         auto l = make_lesson(1, 1, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
         // One day of at most 2 hours could not hold the 10 either, yet only the capacity is
         // reported.
         return teacher_school({l}, day_counts({9}), [](auto& t) { t.teacher_max_days = 1, t.teacher_daily_max_lesson_hour = 2; });
       },
       R"([{"kind":"teacher_capacity","teacher_id":1,"required":10,"available":9,"pinned":0}])"},
      {"4 of 10 hours fixed, 5 open hours for the other 6",
       [] {
         auto a = make_lesson(1, 1, 4, {1, 1, 1, 1});
         a.assigned_lesson_hours = {0, 1, 2, 3};
         auto b = make_lesson(2, 2, 6, {1, 1, 1, 1, 1, 1});
         // Hours 4 to 8 stay open to b, 5 for its 6. The 4 fixed hours of a are left out of
         // required and given as pinned.
         b.blocked_lesson_hours = {0, 1, 2, 3, 9};
         return teacher_school({a, b}, day_counts({10}));
       },
       R"([{"kind":"teacher_capacity","teacher_id":1,"required":6,"available":5,"pinned":4}])"},
      {"days of 6, 6 and 2 hours under a daily maximum of 4 hold 10 of 11",
       [] { return teacher_school(singles(11), day_counts({6, 6, 2}), [](auto& t) { t.teacher_daily_max_lesson_hour = 4; }); },
       R"([{"kind":"teacher_daily_max","teacher_id":1,"daily_max":4,"required":11,"available":10}])"},
      {"days of 6, 5, 5 and 2 on at most two days hold 11",
       [] { return teacher_school(singles(12), day_counts({6, 5, 5, 2}), [](auto& t) { t.teacher_max_days = 2; }); },
       R"([{"kind":"teacher_max_days_infeasible","teacher_id":1,"max_days":2,"required":12,"available":11}])"},
      {"three days wanted of two blocks",
       [] { return teacher_school({make_lesson(1, 1, 4, {2, 2})}, week(5, 6), [](auto& t) { t.teacher_min_days = 3; }); },
       R"([{"kind":"teacher_min_days_infeasible","teacher_id":1,"min_days":3,"spreadable":2}])"},
      {"no consecutive days on five days of 5: 15 of 16",
       [] { return teacher_school(singles(16), day_counts({5, 5, 5, 5, 5}), [](auto& t) { t.teacher_no_consecutive_days = true; }); },
       R"([{"kind":"teacher_no_consecutive_days_infeasible","teacher_id":1,"required":16,"available":15}])"},
      {"fixed hours far apart open a gap",
       [] {
         auto a = make_lesson(1, 1, 1, {1}), b = make_lesson(2, 2, 1, {1}), c = make_lesson(3, 3, 1, {1});
         a.assigned_lesson_hours = {0};
         b.assigned_lesson_hours = {9};
         // Hours 1 to 8 lie empty between the fixed ones. The movable c can at best split them
         // into 3 and 4, for instance at hour 4, so a gap of 4 remains against a limit of 2.
         return teacher_school({a, b, c}, week(5, 10), [](auto& t) { t.teacher_max_gap = 2; });
       },
       R"([{"kind":"teacher_max_gap_pinned","teacher_id":1,"day":0,"max_gap":2,"gap":4,"from_placement":false}])"},
      {"a maximum gap of 4 is not checked",
       [] {
         auto a = make_lesson(1, 1, 1, {1}), b = make_lesson(2, 2, 1, {1}), c = make_lesson(3, 3, 1, {1});
         a.assigned_lesson_hours = {0};
         b.assigned_lesson_hours = {9};
         // The hours are those of the case before, whose best gap of 4 is not reported under this
         // limit.
         return teacher_school({a, b, c}, week(5, 10), [](auto& t) { t.teacher_max_gap = 4; });
       },
       "[]"},
      {"holes between fixed hours exceed the weekly free hours",
       [] {
         auto a = make_lesson(1, 1, 1, {1}), b = make_lesson(2, 2, 1, {1});
         a.assigned_lesson_hours = {0};
         b.assigned_lesson_hours = {9};
         // The flag is set on b alone, and that is enough for the finding to carry from_placement.
         b.assigned_from_placement = true;
         // No third lesson can fill hours 1 to 8, so all 8 count as forced against the 3 allowed.
         return teacher_school({a, b}, week(5, 10), [](auto& t) { t.teacher_weekly_max_free = 3; });
       },
       R"([{"kind":"teacher_weekly_free_pinned","teacher_id":1,"max_free":3,"forced":8,"from_placement":true}])"},
      {"a weekly maximum of free hours as large as the week is no rule",
       [] {
         auto a = make_lesson(1, 1, 1, {1}), b = make_lesson(2, 2, 1, {1});
         a.assigned_lesson_hours = {0};
         b.assigned_lesson_hours = {9};
         // 70 is the whole week of 7 * 10 hours, so the same 8 holes go unreported.
         return teacher_school({a, b}, week(5, 10), [](auto& t) { t.teacher_weekly_max_free = 70; });
       },
       "[]"},
      {"a teacher no earlier issue names gets the day load check",
       [] { return teacher_school(singles(2), {1, 3}, [](auto& t) { t.teacher_weekly_max_free = 0; }); },
       R"([{"kind":"teacher_day_load_infeasible","teacher_id":1,"required":2,"cause":"weekly_free","available":null,)"
       R"("days":[{"day":0,"max_load":2}],"daily_max":null,"min_days":null,"max_days":null,)"
       R"("no_consecutive":false,"daily_min":null,"max_free":0,"forced_free":1,"free_days":[{"day":0,"free":1}]}])"},
      // Three blocks on two days: the lesson's own finding (lesson_days_infeasible) says it.
      {"a teacher whose lesson an earlier issue names gets none",
       [] { return teacher_school({make_lesson(1, 1, 3, {1, 1, 1})}, week(2, 4)); }, "[]"},
      {"a joint lesson counts once for its teacher",
       [] {
         SolverInput in = teacher_school({make_lesson(1, 1, 3, {2, 1}), make_lesson(2, 1, 3, {2, 1})}, day_counts({2, 2}));
         // Counted apart, the two lessons need 6 hours where the teacher has 4; joined by this
         // group they need 3 and fit.
         in.lesson_groups = {{1, {1, 2}, {}}};
         return in;
       },
       "[]"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the printed text names the case that
  // failed.
  for (const Case& c : cases) EXPECT_EQ(load_json(c.input()), c.json) << c.what;
}

}  // namespace
}  // namespace orv::precheck
