// What a class and a teacher really need, and the smallest set of lessons without room.
#include <gtest/gtest.h>

#include "core/precheck/hour_accounting.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using test::grouped;
using test::Hours;
using test::make_class;
using test::make_input;
using test::make_lesson;

// The expected numbers show how parallel groups are counted. In the first case the whole-class
// lesson gives 2 hours, and the two groups of division 1 run side by side, so only the longer one
// counts: 2 + 6 = 8. A teacher or classroom shared by both groups forces them one after the other,
// so 4 + 6 = 10 and 4 + 5 = 9, and the culprit names that resource.
TEST(PrecheckHourAccounting, DividedClassNeed) {
  struct Case {
    const char* what;
    std::vector<solver::SolverLesson> lessons;
    std::int64_t required;
    std::optional<ClassCapacityCulprit> culprit;
  } cases[] = {
      {"groups side by side, other teachers",
       {make_lesson(1, 1, 2, {2}, 9), grouped(make_lesson(2, 2, 4, {4}, 1), 1, 1), grouped(make_lesson(3, 3, 6, {6}, 2), 1, 2)},
       2 + 6, std::nullopt},
      {"one teacher for both groups",
       {grouped(make_lesson(2, 2, 4, {4}, 1), 1, 1), grouped(make_lesson(3, 3, 6, {6}, 1), 1, 2)},
       10, ClassCapacityCulprit{1, std::nullopt, 10, {2, 3}}},
      {"one classroom for both groups",
       {[] { auto l = grouped(make_lesson(2, 2, 4, {4}, 1), 1, 1); l.classroom_id = 8; return l; }(),
        [] { auto l = grouped(make_lesson(3, 3, 5, {5}, 2), 1, 2); l.classroom_id = 8; return l; }()},
       9, ClassCapacityCulprit{std::nullopt, 8, 9, {2, 3}}},
      {"two divisions add up", {grouped(make_lesson(2, 2, 4, {4}, 1), 1, 1), grouped(make_lesson(3, 3, 3, {3}, 2), 2, 5)},
       7, std::nullopt},
      {"a group without a division counts nowhere", {[] {
         // Only the group is set here and division_id stays unset, so the lesson's 4 hours must
         // not reach the total.
         auto l = make_lesson(2, 2, 4, {4}, 1);
         l.student_group_id = 3;
         return l;
       }()},
       0, std::nullopt},
  };
  for (auto& c : cases) {
    // Neither the class nor the school has hours, so the expected need comes from the lessons
    // alone.
    solver::SolverInput in = make_input({make_class(1, {}, c.lessons)}, {});
    const ClassDemand d = class_week_demand(in, in.classes[0]);
    EXPECT_EQ(d.required, c.required) << c.what;
    EXPECT_EQ(d.culprit, c.culprit) << c.what;
  }
}

TEST(PrecheckHourAccounting, JointLessonCountsOncePerTeacher) {
  std::vector<solver::SolverClass> classes;
  // Class id and class_lesson_id are both c, so the two cannot be told apart in the pairs expected
  // below.
  for (std::int64_t c = 1; c <= 3; ++c) classes.push_back(make_class(c, {100, 101}, {make_lesson(c, 4, 2, {2}, 7)}));
  solver::SolverInput in = make_input(std::move(classes), {100, 101});
  in.lesson_groups = {{4, {1, 2, 3}, {}}};
  const JointRepeats repeats = build_input_lookup_maps(in);
  // Class 1's lesson is absent because one member of the group has to carry the load. Adding up
  // all three would give 6 instead of 2.
  EXPECT_EQ(repeats.teachers, (IdPairSet{{2, 7}, {3, 7}}));
  const PrecheckIndex index = index_solver_input(in);
  const auto hours = build_resource_hours(in.classes, index, repeats.teachers);
  ASSERT_EQ(hours.size(), 1u);
  EXPECT_EQ(hours.at(7).load, 2);
  EXPECT_EQ(hours.at(7).hours, (HourSet{100, 101}));
}

TEST(PrecheckHourAccounting, SmallestSetWithoutRoom) {
  const auto a = make_lesson(1, 11, 3, {1, 1, 1}), b = make_lesson(2, 12, 3, {3}), c = make_lesson(3, 13, 2, {2});
  // Entries point at the lessons, which must therefore outlive them.
  const std::vector<LessonEntry> entries = {
      {&a, 3, {1, 2, 3}}, {&b, 3, {1, 2, 3}}, {&c, 2, {4, 5}}};
  // Subjects 11 and 12 need 3 + 3 hours but share hours 1 to 3. Subject 13 fits its own two hours,
  // so only the whole-set call includes it: 8 against 5.
  EXPECT_EQ(smallest_lesson_set_without_room(entries), (LessonSetWithoutRoom{{11, 12}, 6, 3}));
  EXPECT_EQ(lesson_set_without_room(entries), (LessonSetWithoutRoom{{11, 12, 13}, 8, 5}));
  EXPECT_EQ(smallest_lesson_set_without_room({entries[0]}), std::nullopt);
  EXPECT_EQ(smallest_lesson_set_without_room({entries[0], entries[2]}), std::nullopt);

  // Divided groups stand as one lesson per division: the one with most blocks.
  const auto g1 = grouped(make_lesson(4, 14, 3, {3}), 1, 1), g2 = grouped(make_lesson(5, 15, 3, {1, 1, 1}), 1, 2);
  // Subject 13 alone already needs 2 hours with one available, yet the expected answer is the
  // pair: 3 + 2 hours against three.
  const std::vector<LessonEntry> divided = {{&g1, 3, {1, 2, 3}}, {&g2, 3, {1, 2, 3}}, {&c, 2, {3}}};
  EXPECT_EQ(smallest_lesson_set_without_room(divided), (LessonSetWithoutRoom{{13, 15}, 5, 3}));

  // Thirteen entries are tested once as a whole.
  std::vector<solver::SolverLesson> many;
  for (int i = 0; i < 13; ++i) many.push_back(make_lesson(10 + i, 20 + i, 1, {1}));
  std::vector<LessonEntry> thirteen;
  // The pointers are taken only after many is complete, since a growing vector may move its
  // elements.
  for (const auto& l : many) thirteen.push_back({&l, 1, {1}});
  const auto whole = smallest_lesson_set_without_room(thirteen);
  ASSERT_TRUE(whole);
  // Any two of these lessons already lack room, so a set of 13 proves that no smaller set was
  // looked for.
  EXPECT_EQ(whole->subject_ids.size(), 13u);
  EXPECT_EQ(whole->required, 13);
  EXPECT_EQ(whole->available, 1);
}

}  // namespace
}  // namespace orv::precheck
