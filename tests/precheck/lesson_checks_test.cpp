// The run and its lesson checks on inputs written in place: each case is an input and
// the whole issue list the run gives for it, as the interface receives it.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/precheck/index.h"
#include "core/precheck/input_helpers.h"
#include "core/precheck/run.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using test::grouped;
using test::Hours;
using test::make_class;
using test::make_input;
using test::make_lesson;
using solver::SolverInput;
using solver::SolverLesson;

// The issues of the lesson checks, in the run's order; the later phases have tests of
// their own.
std::string run_json(const SolverInput& in) {
  // Built once and shared by all calls. Issues of other kinds are dropped without a trace, so an
  // expected "[]" means only that none of these seven kinds was found. A misspelled name here
  // would hide its issues in the same way.
  static const std::set<std::string_view> kinds = {"no_lessons",         "lock_off_class_hours", "class_capacity",
                                                   "lesson_no_room",     "block_too_long",       "lesson_split_no_fit",
                                                   "class_day_parity"};
  PrecheckIssues kept;
  // The loop keeps the returned list alive until it ends, so its issues can be moved out. The kind
  // is read before the move, and the order of the run is kept.
  for (auto& issue : run_precheck(in))
    if (kinds.contains(kind_of(issue))) kept.push_back(std::move(issue));
  return precheck_issues_to_json(kept);
}

// Days of 7, 7, 6, 6 and 6 hours: 32, two of them odd.
Hours odd_week() {
  // An hour is day * 100 + period, so day 1 runs from 100 to 106 and day 2 from 200 to 205.
  Hours h;
  for (int d = 0; d < 5; ++d)
    for (int p = 0; p < (d < 2 ? 7 : 6); ++p) h.push_back(d * 100 + p);
  return h;
}

// A class of the odd week: `whole` whole-class hours in [2, 2] lessons (and one [2] for
// an odd pair), and `divisions` divisions of two groups with a [2] lesson each.
SolverInput divided_odd_week(int whole, int divisions) {
  // The class needs whole + 2 * divisions hours, since the two groups of a division run side by
  // side. That makes 20 + 12 = 32, 18 + 14 = 32 and 24 + 12 = 36 for the three cases that use
  // this.
  std::vector<SolverLesson> lessons;
  std::int64_t id = 1;
  // whole must be even: a remainder of 1 or 3 would still add a two-hour lesson. With 18 the loop
  // adds four lessons of 4 hours and then one of 2. Each lesson gets its own teacher, 100 + id, so
  // no shared teacher adds to the need.
  for (int h = whole; h > 0; h -= 4)
    lessons.push_back(h >= 4 ? make_lesson(id, id, 4, {2, 2}, 100 + id) : make_lesson(id, id, 2, {2}, 100 + id)), ++id;
  // A track takes one group from each division, so the number of tracks doubles with every
  // division: 6 give 64 and 7 give 128. Group ids such as 11, 12 and 21 stay distinct across
  // divisions.
  for (int d = 1; d <= divisions; ++d)
    for (int g = 1; g <= 2; ++g) lessons.push_back(grouped(make_lesson(id, id, 2, {2}, 100 + id), d, d * 10 + g)), ++id;
  return make_input({make_class(1, odd_week(), lessons)}, odd_week());
}

// The input is a function, so a case can set fields step by step, and it is built only when the
// loop reaches that case.
struct RunCase {
  const char* what;
  std::function<SolverInput()> input;
  std::string json;
};

TEST(PrecheckRun, LessonChecks) {
  // One of the lambdas below captures this by reference, so it has to live as long as the cases
  // do.
  const Hours day = {100, 101, 102, 103};
  const RunCase cases[] = {
      {"no class has a lesson, whatever else the input holds",
       [] {
         SolverInput in = make_input({make_class(1, {100}, {}), make_class(2, {}, {})}, {100});
         in.global_config = solver::SolverGlobalConfig{};
         in.lesson_groups = {{1, {1, 2}, {}}};
         return in;
       },
       R"([{"kind":"no_lessons"}])"},
      {"no class at all", [] { return make_input({}, {}); }, R"([{"kind":"no_lessons"}])"},
      {"a class without lessons beside one that fits",
       [&] { return make_input({make_class(1, {}, {}), make_class(2, day, {make_lesson(1, 1, 2, {2})})}, day); }, "[]"},
      {"fewer candidate hours than hours: no block check follows",
       [] { return make_input({make_class(1, {100, 101, 102}, {make_lesson(1, 7, 3, {3})})}, {100, 102}); },
       R"([{"kind":"class_capacity","class_id":1,"required":3,"available":2},{"kind":"lesson_no_room","class_id":1,"subject_id":7,"required":3,"available":2}])"},
      {"a block longer than every run",
       [] { return make_input({make_class(1, {100, 101, 103, 104}, {make_lesson(1, 7, 3, {3})})}, {100, 101, 103, 104}); },
       R"([{"kind":"block_too_long","class_id":1,"subject_id":7,"block":3,"max_run":2}])"},
      {"a splittable [2] on single hours of one day",
       [] {
         // Hours 201 and 203 are not adjacent, so the block cannot stand whole. Split into single
         // hours it needs two days, but both hours lie on day 2. The lesson gets the split issue
         // and not block_too_long.
         auto l = make_lesson(1, 7, 2, {2});
         l.split_two_hour_blocks = true;
         return make_input({make_class(1, {201, 203}, {l})}, {201, 203});
       },
       R"([{"kind":"lesson_split_no_fit","class_id":1,"subject_id":7,"day":2}])"},
      {"a splittable [2] on single hours of two days",
       [] {
         // The same block now has hours on days 1 and 2, so the two halves fit. The setting comes
         // from the global configuration here and from the lesson itself in the case before.
         SolverInput in = make_input({make_class(1, {101, 203}, {make_lesson(1, 7, 2, {2})})}, {101, 203});
         in.global_config = solver::SolverGlobalConfig{};
         in.global_config->split_two_hour_blocks = true;
         return in;
       },
       "[]"},
      {"an empty pattern gets no block check",
       [] { return make_input({make_class(1, {100, 102}, {make_lesson(1, 7, 2, {})})}, {100, 102}); }, "[]"},
      {"as many fixed hours as the duration: the lesson is not looked at",
       [] {
         // The fixed hours 100 and 102 do not form a block of 2, yet no issue is expected, because
         // nothing of the lesson is left to place.
         auto l = make_lesson(1, 7, 2, {2});
         l.assigned_lesson_hours = {100, 102};
         return make_input({make_class(1, {100, 102}, {l})}, {100, 102});
       },
       "[]"},
      {"the class's need and its culprit, beside the room of its lessons",
       [] {
         // Teacher 5 takes both groups, so they cannot run at once: 2 + 2 + 1 = 5 hours against 3.
         // Each lesson on its own fits the three hours, so no lesson_no_room appears beside the
         // class issue.
         auto a = grouped(make_lesson(1, 1, 2, {1, 1}, 5), 1, 1), b = grouped(make_lesson(2, 2, 2, {1, 1}, 5), 1, 2);
         return make_input({make_class(1, {100, 101, 102}, {a, b, make_lesson(3, 3, 1, {1}, 6)})}, {100, 101, 102});
       },
       R"([{"kind":"class_capacity","class_id":1,"required":5,"available":3,"culprit":{"teacher_id":5,"hours":4,"class_lesson_ids":[1,2]}}])"},
      {"hours blocked for every lesson are not available to the class",
       [] {
         // This is the class's only lesson, so an hour blocked for it is blocked for all lessons,
         // and the class is left with one hour.
         auto l = make_lesson(1, 1, 2, {1, 1});
         l.blocked_lesson_hours = {101};
         return make_input({make_class(1, {100, 101}, {l})}, {100, 101});
       },
       R"([{"kind":"class_capacity","class_id":1,"required":2,"available":1},{"kind":"lesson_no_room","class_id":1,"subject_id":1,"required":2,"available":1}])"},
      {"fixed hours outside the class, with their source",
       [] {
         // One issue collects the lessons of both classes. The second lesson leaves
         // assigned_from_placement alone and is reported as false.
         auto a = make_lesson(1, 1, 1, {1}), b = make_lesson(2, 2, 1, {1});
         a.assigned_off_grid_hours = {405, 406};
         a.assigned_from_placement = true;
         b.assigned_off_grid_hours = {407};
         return make_input({make_class(1, {100, 101}, {a}), make_class(2, {100, 101}, {b})}, {100, 101});
       },
       R"([{"kind":"lock_off_class_hours","items":[{"class_id":1,"subject_id":1,"class_lesson_id":1,"hours":[405,406],"from_placement":true},{"class_id":2,"subject_id":2,"class_lesson_id":2,"hours":[407],"from_placement":false}]}])"},
      {"days of odd length that no odd block fills",
       [] {
         // Eight lessons of 4 hours fill all 32 hours. Blocks of 2 cannot fill a day of 7, and
         // with a slack of 0 no hour may stay empty, so the two odd days cannot work out.
         std::vector<SolverLesson> lessons;
         for (std::int64_t i = 1; i <= 8; ++i) lessons.push_back(make_lesson(i, i, 4, {2, 2}, i));
         return make_input({make_class(1, odd_week(), lessons)}, odd_week());
       },
       R"([{"kind":"class_day_parity","class_id":1,"capacity":32,"demand":32,"odd_days":2,"odd_day_hours":[7,7],"odd_blocks":0,"slack":0}])"},
      {"64 tracks are still checked", [] { return divided_odd_week(20, 6); },
       R"([{"kind":"class_day_parity","class_id":1,"capacity":32,"demand":32,"odd_days":2,"odd_day_hours":[7,7],"odd_blocks":0,"slack":0}])"},
      {"128 tracks pass the class over", [] { return divided_odd_week(18, 7); }, "[]"},
      {"a track over the class week is passed over", [] { return divided_odd_week(24, 6); },
       R"([{"kind":"class_capacity","class_id":1,"required":36,"available":32}])"},
  };
  for (const auto& c : cases) {
    const SolverInput in = c.input();
    EXPECT_EQ(run_json(in), c.json) << c.what;
    // Running the same input twice must give the same text; state kept between runs or an unstable
    // order would show here.
    EXPECT_EQ(run_json(in), run_json(in)) << c.what;
  }
}

// Which class hours stay free for a lesson, seen through its candidate hours. Lesson 1
// (subject 1, teacher 5) is looked at; lesson 2 (subject 2, teacher 6) shares its class;
// class 2 holds lesson 4 (subject 1, teacher 5). Nothing is fixed unless a case says so.
TEST(PrecheckRun, FreeHours) {
  // Each change edits a fresh copy of the base input, in which all three hours are candidates.
  struct Case {
    const char* what;
    std::function<void(SolverInput&)> change;
    Hours candidates;
  } cases[] = {
      {"nothing fixed", [](SolverInput&) {}, {100, 101, 102}},
      {"another subject fixed in the class takes the hour",
       [](SolverInput& in) { in.classes[0].lessons[1].assigned_lesson_hours = {101}; }, {100, 102}},
      {"the same subject fixed in the class leaves it",
       [](SolverInput& in) {
         // lesson_id is the subject. Only the subject is changed, the teacher stays 6, so the kept
         // hour is due to the subject alone.
         in.classes[0].lessons[1].lesson_id = 1;
         in.classes[0].lessons[1].assigned_lesson_hours = {101};
       },
       {100, 101, 102}},
      {"a parallel group of the same division leaves it",
       [](SolverInput& in) {
         in.classes[0].lessons[0] = grouped(in.classes[0].lessons[0], 1, 1);
         in.classes[0].lessons[1] = grouped(in.classes[0].lessons[1], 1, 2);
         in.classes[0].lessons[1].assigned_lesson_hours = {101};
       },
       {100, 101, 102}},
      {"a group of another division takes it",
       [](SolverInput& in) {
         // Groups of different divisions are not parallel, so the fixed hour is lost just as with
         // another subject.
         in.classes[0].lessons[0] = grouped(in.classes[0].lessons[0], 1, 1);
         in.classes[0].lessons[1] = grouped(in.classes[0].lessons[1], 2, 2);
         in.classes[0].lessons[1].assigned_lesson_hours = {101};
       },
       {100, 102}},
      {"the teacher fixed in another class takes it",
       [](SolverInput& in) { in.classes[1].lessons[0].assigned_lesson_hours = {102}; }, {100, 101}},
      {"unless a lesson group holds both lessons",
       [](SolverInput& in) {
         // Without the lesson group this is the previous case, where teacher 5 is busy at 102.
         // Subject 1 taught jointly in classes 1 and 2 is one lesson, so its hour stays open.
         in.classes[1].lessons[0].assigned_lesson_hours = {102};
         in.lesson_groups = {{1, {1, 2}, {}}};
       },
       {100, 101, 102}},
      {"a soft blocked hour is free, a hard one is not",
       [](SolverInput& in) {
         in.classes[0].lessons[0].soft_blocked_lesson_hours = {100};
         in.classes[0].lessons[0].blocked_lesson_hours = {102};
       },
       {100, 101}},
      {"its own fixed hour is a candidate even when blocked or off the school hours",
       [](SolverInput& in) {
         // Hour 102 is blocked and 300 lies outside both the class and the school hours, yet both
         // are kept because they are already fixed.
         in.classes[0].lessons[0].assigned_lesson_hours = {102, 300};
         in.classes[0].lessons[0].blocked_lesson_hours = {102};
       },
       {100, 101, 102, 300}},
  };
  for (const auto& c : cases) {
    SolverInput in = make_input(
        {make_class(1, {100, 101, 102}, {make_lesson(1, 1, 2, {2}, 5), make_lesson(2, 2, 1, {1}, 6)}),
         make_class(2, {100, 101, 102}, {make_lesson(4, 1, 1, {1}, 5)})},
        {100, 101, 102});
    // The change has to come before the index is built, so that the index is made from the fixed
    // hours and groups of the case.
    c.change(in);
    const PrecheckIndex index = index_solver_input(in);
    EXPECT_EQ(candidate_hours(index, in.classes[0], in.classes[0].lessons[0]), c.candidates) << c.what;
  }
}

TEST(PrecheckRun, EffectiveSettings) {
  SolverInput in = make_input({}, {});
  in.global_config = solver::SolverGlobalConfig{};
  in.global_config->teacher_daily_max_lesson_hour = 5;
  in.global_config->split_class_same_teacher_lessons = true;
  // Teacher 3 has no entry on purpose, to tell a missing entry apart from an entry with unset
  // fields.
  in.teacher_config = {{1}, {2}};
  in.teacher_config[0].teacher_daily_max_lesson_hour = -1;
  in.teacher_config[1].split_class_same_teacher_lessons = false;
  EXPECT_EQ(teacher_daily_max_lesson_hour(in, 1), std::nullopt);  // -1: no limit, whatever the global value
  // Teacher 2 has an entry without a daily limit and teacher 3 has none at all; both fall back to
  // the global 5.
  EXPECT_EQ(teacher_daily_max_lesson_hour(in, 2), 5);
  EXPECT_EQ(teacher_daily_max_lesson_hour(in, 3), 5);
  EXPECT_TRUE(split_class_same_teacher_lessons(in, 1));  // unset on the teacher: the global value
  // An explicit false on the teacher wins over the global true, so unset and false must remain
  // different values.
  EXPECT_FALSE(split_class_same_teacher_lessons(in, 2));
  EXPECT_FALSE(split_class_lesson_groups(in));
  in.global_config->split_class_lesson_groups = true;
  EXPECT_TRUE(split_class_lesson_groups(in));

  // A subject entry that leaves split_two_hour_blocks unset inherits the global value.
  in.lesson_config = {{4, 2, std::nullopt}};
  in.global_config->split_two_hour_blocks = true;
  const SolverLesson l = make_lesson(1, 4, 2, {2});
  EXPECT_TRUE(effective_split_two_hour_blocks(in, l));
  // The lesson has subject 4, which this entry is for. Its explicit false now overrides the global
  // true that applied a moment ago.
  in.lesson_config[0].split_two_hour_blocks = false;
  EXPECT_FALSE(effective_split_two_hour_blocks(in, l));
}

}  // namespace
}  // namespace orv::precheck
